/*
 * Recognises a closed pipe or socket by EPIPE alone.
 */
#include "OutputErrors.h"

#include <cerrno>

bool ReaderWentAway(int Error) { return Error == EPIPE; }
