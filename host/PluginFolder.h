#pragma once

// The plug-in folder: beside the program, or where an install puts the
// plug-ins, and its files named as plug-ins.

#include <string>
#include <string_view>
#include <vector>

// The start of every plug-in's file name; LibrarySuffix ends it.
extern const char PluginFilePrefix[];

// Whether two file names name one file: in any case where the system's names
// have none (Windows).
bool SameFileName(std::string_view A, std::string_view B);

// Finds the plug-in folder, with its final separator, and the names of its
// files named as plug-ins: beside the program when plug-ins are there (a
// build tree), else where an install puts them, found from the program's own
// folder. False, with the reason in Unreadable, when neither can be read.
bool FindPluginFolder(std::string& Folder, std::vector<std::string>& Names, std::string& Unreadable);
