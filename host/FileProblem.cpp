/*
 * Turns what the system layer tells of a file into a reason for a message. WhyNotRegular judges by
 * status alone, while WhyNotHashed goes on to read a byte when the status explains nothing.
 */
#include "FileProblem.h"

#include "AnsiNames.h"
#include "HostSystem.h"

#include <cerrno>
#include <cstring>

namespace {

FileProblem NotRegular(FileKind Kind) {
    if (Kind == FileKind::Directory) return {EISDIR, std::strerror(EISDIR)};
    return {0, "not a regular file"};
}

} // namespace

std::optional<FileProblem> WhyNotRegular(const std::string& Name) {
    if (const FileStatus Status = StatusOf(Name); !Status.Error && Status.Kind != FileKind::Regular)
        return NotRegular(Status.Kind);
    return std::nullopt;
}

FileProblem WhyNotHashed(const std::string& Name) {
    if (CannotBeNamed(Name)) return {0, CannotBeNamedReason};
    const FileStatus Status = StatusOf(Name);
    if (Status.Error) return {Status.Error, std::strerror(Status.Error)};
    if (Status.Kind != FileKind::Regular) return NotRegular(Status.Kind);
    // Reached only for a regular file. A negative result is a negated errno; 1 means a byte was
    // there, which tells a file that merely reports size 0 from an empty one.
    const int Read = ReadOneByte(Name);
    if (Read < 0) return {-Read, std::strerror(-Read)};
    if (Status.Size == 0) return {0, Read == 1 ? SizeZeroReason : EmptyFileReason};
    return {0, "cannot hash"};
}
