#include "ListInput.h"

#include "HostSystem.h"

#include <cerrno>

bool OpenList(const std::string& Name, ListInput& In) {
    In.FromStdin = Name == "-";
    In.Fd = In.FromStdin ? StandardInputInBinary() : OpenListFile(Name);
    In.At = In.End = 0;
    In.Failed = false;
    return In.Fd >= 0 || In.FromStdin;
}

void CloseList(ListInput& In) {
    if (!In.FromStdin && In.Fd >= 0) CloseListFile(In.Fd);
    In.Fd = -1;
}

namespace {

// Refills the buffer; false at the end of the list or on a read error.
bool Refill(ListInput& In, const std::function<void()>& BeforeWait) {
    if (!ListInputReady(In.Fd)) BeforeWait();
    for (;;) {
        const long Count = ReadListBytes(In.Fd, In.Buffer, sizeof In.Buffer);
        if (Count > 0) {
            In.At = 0;
            In.End = std::size_t(Count);
            return true;
        }
        if (Count == 0) return false;
        // A read interrupted by a signal is simply tried again.
        if (errno != EINTR) {
            In.Failed = true;
            In.Error = errno;
            return false;
        }
    }
}

} // namespace

bool ReadListLine(ListInput& In, std::string& Line, const std::function<void()>& BeforeWait) {
    Line.clear();
    for (;;) {
        // A last line without '\n' still counts: "ab" and then the end gives true, "ab" and then a
        // failed read gives false.
        if (In.At == In.End && !Refill(In, BeforeWait)) return !Line.empty() && !In.Failed;
        const char* Start = In.Buffer + In.At;
        const char* Stop = In.Buffer + In.End;
        const char* Newline = Start;
        while (Newline < Stop && *Newline != '\n') ++Newline;
        Line.append(Start, Newline);
        In.At = std::size_t(Newline - In.Buffer);
        if (Newline < Stop) {
            ++In.At;
            return true;
        }
    }
}
