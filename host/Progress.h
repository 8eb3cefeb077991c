#pragma once

// A line on standard error that tells how far long work has got: the files
// done out of those known, the bytes of the finished files and the rate.
// Drawn only where standard error is a terminal, so that no other output
// changes, and cut to its width; cleared before anything else may reach the
// screen, at the end, and on an interrupt.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

struct Progress {
    bool On = false;
    bool SharesScreen = false; // standard output may reach the screen: a terminal, or a pipe's reader
    std::size_t Done = 0, Known = 0;
    std::uint64_t Bytes = 0;
    std::chrono::steady_clock::time_point Start;
    std::chrono::steady_clock::time_point LastChange; // the line drawn or cleared, or other output let through
    std::size_t Drawn = 0;                            // the width of the line on the screen; 0 when none is
};

// On when Wanted and standard error is a terminal.
void StartProgress(Progress& P, bool Wanted);
void AddKnown(Progress& P, std::size_t Files);
// A file is finished; Name's size counts when it was hashed.
void FileDone(Progress& P, const std::string& Name, bool Hashed);
// Bytes of standard input, counted as its copy is made; and, once it is
// hashed or refused, standard input finished.
void InputRead(Progress& P, std::uint64_t Bytes);
void InputDone(Progress& P);
void ClearProgress(Progress& P);
// The line, as "3/40 files, 1.2 GB, 210.5 MB/s".
std::string ProgressText(std::size_t Done, std::size_t Known, std::uint64_t Bytes, double Seconds);
