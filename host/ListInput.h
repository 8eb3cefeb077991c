#pragma once

// Check lists, read line by line through a buffer of the program's own, so
// that it knows when the next read may have to wait for input: it can show
// what is done first. The system's side is in HostSystem.h.

#include <cstddef>
#include <functional>
#include <string>

struct ListInput {
    int Fd = -1;
    bool FromStdin = false;
    char Buffer[64 * 1024];
    std::size_t At = 0, End = 0;
    bool Failed = false; // a read failed; Error holds its errno
    int Error = 0;
};

// Opens the named list, or standard input for "-", in binary mode; false
// with errno set when the list does not open.
bool OpenList(const std::string& Name, ListInput& In);
void CloseList(ListInput& In);
// One line without its '\n'; false at the end of the list or on a read
// error. BeforeWait runs before any read that may wait for input.
bool ReadListLine(ListInput& In, std::string& Line, const std::function<void()>& BeforeWait);
