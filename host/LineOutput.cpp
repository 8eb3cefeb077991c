#include "LineOutput.h"

#include "HostSystem.h"

#include <cerrno>

namespace {

void Write(LineOutput& Out, std::string_view Bytes) {
    if (Bytes.empty() || WriteStandardOutput(Bytes.data(), Bytes.size())) return;
    if (!Out.Failed) Out.Error = errno;
    Out.Failed = true;
}

} // namespace

void StartLineOutput(LineOutput& Out) {
    Out.EachLine = IsTerminal(1);
    Out.Pending.reserve(WholeWriteBytes);
}

void AddLine(LineOutput& Out, std::string_view Line, std::string_view End) {
    const std::size_t Before = Out.Pending.size();
    AppendAsWritten(Out.Pending, Line);
    AppendAsWritten(Out.Pending, End);
    // What was gathered before goes first when this line does not fit with it.
    if (Before > 0 && Out.Pending.size() > WholeWriteBytes) {
        Write(Out, std::string_view(Out.Pending).substr(0, Before));
        Out.Pending.erase(0, Before);
    }
    if (Out.EachLine || Out.Pending.size() >= WholeWriteBytes) FlushLines(Out);
}

bool FlushLines(LineOutput& Out) {
    Write(Out, Out.Pending);
    Out.Pending.clear();
    return !Out.Failed;
}
