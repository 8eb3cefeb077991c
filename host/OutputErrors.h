#pragma once

// What a failed write to standard output means, one unit per system.

// True when the reader of the output went away (as "| head -1" does): there
// is nobody left to tell. Called right after the write failed, with its errno.
bool ReaderWentAway(int Error);
