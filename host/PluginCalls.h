#pragma once

// The host's calls into one plug-in, guarded: each is given a buffer with
// room past its end, a write into which is caught, and what it answers is
// checked before anything uses it.

#include "PluginLoader.h"

#include <string>

// A plug-in, once its Init has said its name and the length of its digest text.
struct IdentifiedPlugin {
    std::string Path;
    std::string Name;
    int DigestLength = 0;
    LoadedPlugin Loaded;
};

// Loads the plug-in at Path and asks its Init; false, with a message that
// names the file in Error, when it is no regular file, does not load, or says
// what no host can use: a digest length out of range, or a name that no line
// can carry.
bool IdentifyPlugin(const std::string& Path, IdentifiedPlugin& Identified, std::string& Error);
// What With gives for the file: true with its digest; false with Fault empty
// when the file was not hashed, or with why its answer is not a digest (of
// another length than it said, not hex, or longer than the room it had).
bool DigestOf(const IdentifiedPlugin& With, const std::string& File, std::string& Digest, std::string& Fault);
