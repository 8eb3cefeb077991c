#include "PluginCalls.h"

#include "AnsiNames.h"
#include "FileProblem.h"
#include "TextRules.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// The longest digest text that the host takes from a plug-in.
constexpr int MostDigestLength = 4096;
// Room past the end of what a plug-in is given, for the longest text that
// any plug-in may give: one that writes past its MaxLen writes into it, and
// is caught.
constexpr std::size_t Room = MostDigestLength + 1;
constexpr char Untouched = '\x5a';

std::vector<char> BufferWithRoom(int MaxLen) { return std::vector<char>(std::size_t(MaxLen) + 1 + Room, Untouched); }

// Every byte of the room as it was: the first untouched and each the same as
// the next, which memcmp tells at its own speed, and this is on every call.
bool WrotePast(const std::vector<char>& Buffer, int MaxLen) {
    const char* const Past = Buffer.data() + MaxLen + 1;
    return Past[0] != Untouched || std::memcmp(Past, Past + 1, Room - 1) != 0;
}

// Whether a tagged line can carry Name and be read back: a word of printing
// bytes without parentheses, that does not start the line as a comment or
// as an escaped name does.
bool CarriableName(std::string_view Name) {
    return !Name.empty() && Name[0] != '#' && Name[0] != '\\' && std::all_of(Name.begin(), Name.end(), [](char C) {
        return static_cast<unsigned char>(C) > ' ' && C != '\x7f' && C != '(' && C != ')';
    });
}

} // namespace

bool IdentifyPlugin(const std::string& Path, IdentifiedPlugin& Identified, std::string& Error) {
    Identified.Path = Path;
    // The loader would open anything: a FIFO would keep it waiting for a writer.
    if (const std::optional<FileProblem> Problem = WhyNotRegular(Path)) {
        Error = "cannot load plug-in " + Path + ": " + Problem->Reason;
        return false;
    }
    if (!LoadPlugin(Path, Identified.Loaded, Error)) {
        Error = "cannot load plug-in " + AsGiven(Path) + ": " + Error;
        return false;
    }
    constexpr int MostNameLength = 255;
    std::vector<char> Name = BufferWithRoom(MostNameLength);
    Identified.DigestLength = Identified.Loaded.Init(Name.data(), MostNameLength);
    const auto Given = Name.begin() + MostNameLength + 1;
    const auto End = std::find(Name.begin(), Given, '\0');
    Identified.Name.assign(Name.begin(), End);
    const std::string Bytes = " the " + std::to_string(MostNameLength + 1) + " bytes given for its name";
    if (WrotePast(Name, MostNameLength)) Error = "plug-in " + Path + " wrote past" + Bytes;
    // Without its zero byte, the name would be the host's own fill bytes.
    else if (End == Given) Error = "plug-in " + Path + " wrote no zero byte in" + Bytes;
    else if (Identified.DigestLength < 1 || Identified.DigestLength > MostDigestLength)
        Error = "plug-in " + Path + " reports an unusable digest length " + std::to_string(Identified.DigestLength);
    else if (!CarriableName(Identified.Name))
        Error = "plug-in " + Path + " gives a name that no checksum line can carry: " + QuotedName(Identified.Name);
    else return true;
    UnloadPlugin(Identified.Loaded);
    return false;
}

bool DigestOf(const IdentifiedPlugin& With, const std::string& File, std::string& Digest, std::string& Fault) {
    const int Length = With.DigestLength;
    std::vector<char> Dest = BufferWithRoom(Length);
    const int Written = With.Loaded.GetHash(File.c_str(), Dest.data(), Length);
    const auto Plugin = [&] { return "plug-in " + With.Path; };
    if (WrotePast(Dest, Length))
        Fault = Plugin() + " wrote past the " + std::to_string(Length + 1) + " bytes given for its digest";
    else if (Written == 0) return false;
    else if (Written != Length)
        Fault = Plugin() + " gave " + std::to_string(Written) + " characters, where its digest has " +
                std::to_string(Length);
    else if (std::optional<std::string> Hex =
                 HexDigest(std::string_view(Dest.data(), std::size_t(Length)), std::size_t(Length))) {
        // In lower case, as it is compared.
        Digest = std::move(*Hex);
        return true;
    } else Fault = Plugin() + " gave a digest that is not hex";
    return false;
}
