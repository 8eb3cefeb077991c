// Regenerates the digests of known_digests.txt that come from nettle, with
// nettle as the black box, and those of a set that no oracle has from the
// engine's reference path; checks the published ones against either.
//   make_vectors [--large] [--write] [--engine ALGORITHM=TOOL]... FILE
// TOOL is reference_digests_<Set>, the engine of ALGORITHM. Without --write
// it reports each digest that differs and fails; with it, it writes the new
// digests in place of nettle's and the engine's. Messages past 4 GiB take
// minutes, and are hashed only with --large; it says how many it left.

#include "KnownRows.h"
#include "NettleOracle.h"

#include <nettle/nettle-meta.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

std::string NettleDigest(const nettle_hash& Hash, const std::vector<MessagePiece>& Pieces) {
    std::vector<std::uint8_t> Context(Hash.context_size);
    Hash.init(Context.data());
    StreamMessage(Pieces, [&](std::string_view Run) {
        Hash.update(Context.data(), Run.size(), reinterpret_cast<const std::uint8_t*>(Run.data()));
    });
    std::vector<std::uint8_t> Digest(Hash.digest_size);
    Hash.digest(Context.data(), Digest.size(), Digest.data());
    return HexOf(Digest.data(), Digest.size());
}

std::string Quoted(std::string_view Word) {
    std::string Text = "'";
    for (char C : Word) Text += C == '\'' ? std::string("'\\''") : std::string(1, C);
    return Text + "'";
}

// Digests by message, as an engine's reference_digests tool prints them.
using EngineDigests = std::map<std::string, std::string, std::less<>>;

EngineDigests RunEngine(const std::string& Tool, bool Large, const std::string& Path) {
    const std::string Command = Quoted(Tool) + (Large ? " --large " : " ") + Quoted(Path);
    FILE* Out = popen(Command.c_str(), "r");
    if (!Out) throw std::runtime_error("cannot run " + Tool);
    std::string Text;
    char Buffer[4096];
    for (std::size_t Got; (Got = std::fread(Buffer, 1, sizeof Buffer, Out)) > 0;) Text.append(Buffer, Got);
    if (pclose(Out) != 0) throw std::runtime_error(Tool + " failed");
    EngineDigests Digests;
    std::istringstream Lines(Text);
    for (std::string Line; std::getline(Lines, Line);) {
        const auto Bar = Line.rfind(" | ");
        Digests[Line.substr(0, Bar)] = Line.substr(Bar + 3);
    }
    return Digests;
}

} // namespace

int main(int Argc, char** Argv) try {
    bool Large = false, Write = false;
    std::map<std::string, std::string, std::less<>> Engines;
    std::string Path;
    for (int i = 1; i < Argc; ++i) {
        const std::string_view Arg = Argv[i];
        if (Arg == "--large") Large = true;
        else if (Arg == "--write") Write = true;
        else if (Arg == "--engine" && i + 1 < Argc &&
                 std::string_view(Argv[i + 1]).find('=') != std::string_view::npos) {
            const std::string Pair = Argv[++i];
            Engines[Pair.substr(0, Pair.find('='))] = Pair.substr(Pair.find('=') + 1);
        } else if (!Arg.starts_with("--") && i + 1 == Argc) Path = Arg;
        else Path.clear(), i = Argc;
    }
    if (Path.empty()) {
        std::cerr << "usage: make_vectors [--large] [--write] [--engine ALGORITHM=TOOL]... FILE\n";
        return 2;
    }
    std::ifstream In(Path);
    if (!In) {
        std::cerr << "make_vectors: cannot read " << Path << "\n";
        return 2;
    }
    int Status = 0, LeftLong = 0;
    bool Changed = false;
    std::map<std::string, EngineDigests, std::less<>> FromEngines;
    std::ostringstream Out;
    for (std::string Line; std::getline(In, Line); Out << Line << '\n') {
        const auto Row = ParseKnownLine(Line);
        if (!Row) continue;
        const auto Fail = [&](const std::string& Why) {
            std::cerr << Row->Algorithm << " | " << Row->Message << ": " << Why << "\n";
            Status = 1;
        };
        const nettle_hash* Hash = NettleHashOf(Row->Algorithm);
        const auto Engine = Engines.find(Row->Algorithm);
        // A set that nettle has takes its digests from nettle; one that no
        // oracle has, from the engine, which says so in its rows.
        if (Hash && FromEngine(*Row)) {
            Fail("the engine's, but nettle has " + Row->Algorithm + ": its digests are nettle's");
            continue;
        }
        if (!Hash && FromNettle(*Row)) {
            Fail("nettle's, but nettle has no hash of " + Row->Algorithm);
            continue;
        }
        if (!Hash && Engine == Engines.end()) {
            Fail("neither nettle nor an engine (--engine) gives " + Row->Algorithm);
            continue;
        }
        const auto Pieces = ParseMessage(Row->Message);
        if (!Large && MessageLength(Pieces) >> 32) {
            ++LeftLong;
            continue;
        }
        std::string Digest;
        if (Hash) {
            Digest = NettleDigest(*Hash, Pieces);
        } else {
            auto Known = FromEngines.find(Row->Algorithm);
            if (Known == FromEngines.end())
                Known = FromEngines.emplace(Row->Algorithm, RunEngine(Engine->second, Large, Path)).first;
            const auto Found = Known->second.find(Row->Message);
            if (Found == Known->second.end()) {
                Fail(Engine->second + " gave no digest");
                continue;
            }
            Digest = Found->second;
        }
        if (Digest == Row->Digest) continue;
        if (Write && (FromNettle(*Row) || FromEngine(*Row))) {
            Line.replace(Line.find(Row->Digest), Row->Digest.size(), Digest);
            Changed = true;
            continue;
        }
        Fail("the file has " + Row->Digest + ", " + (Hash ? "nettle" : "the engine") + " gives " + Digest);
    }
    if (LeftLong)
        std::cerr << "make_vectors: " << LeftLong << " messages past 4 GiB left unhashed; --large hashes them\n";
    // Left as it is otherwise, so that the build does not configure again.
    if (Changed) std::ofstream(Path) << Out.str();
    return Status;
} catch (const std::exception& Error) {
    std::cerr << "make_vectors: " << Error.what() << "\n";
    return 2;
}
