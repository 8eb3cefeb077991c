#pragma once

// Standard output in whole lines. Lines are gathered into writes of at most
// WholeWriteBytes, which a pipe takes whole: runs that share one pipe (as
// "xargs -P" gives them) never cut each other's lines. A longer line is
// written alone; to a terminal, each line as it comes.

#include <string>
#include <string_view>

struct LineOutput {
    std::string Pending; // whole lines, as the system writes them
    bool EachLine = false;
    int Error = 0; // the errno of the first write that failed
    bool Failed = false;
};

void StartLineOutput(LineOutput& Out);
// A line, and End after it (a newline, a NUL, or none when Line has its own).
void AddLine(LineOutput& Out, std::string_view Line, std::string_view End);
// Writes what is gathered; false when a write has failed, now or before.
bool FlushLines(LineOutput& Out);
