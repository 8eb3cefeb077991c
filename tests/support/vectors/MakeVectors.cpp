// Regenerates the digests of known_digests.txt whose source is nettle, with
// nettle as the black box, and checks the published ones against it.
//   make_vectors [--large] [--write] FILE
// Without --write it reports each digest that differs from nettle's and
// fails; with it, it writes nettle's in place of those from nettle. Messages
// past 4 GiB take minutes, and are hashed only with --large.

#include "KnownRows.h"
#include "NettleOracle.h"

#include <nettle/nettle-meta.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

std::string NettleDigest(const nettle_hash& Hash, const std::vector<MessagePiece>& Pieces) {
    std::vector<std::uint8_t> Context(Hash.context_size);
    Hash.init(Context.data());
    for (const auto& Piece : Pieces) {
        // A piece repeated many times goes to nettle in runs of about 1 MiB.
        const std::uint64_t PerRun =
            std::max<std::uint64_t>(1, (1 << 20) / std::max<std::size_t>(Piece.Bytes.size(), 1));
        std::string Run;
        for (std::uint64_t i = 0; i < std::min(PerRun, Piece.Times); ++i) Run += Piece.Bytes;
        for (std::uint64_t Left = Piece.Times; Left > 0;) {
            const std::uint64_t Now = std::min(PerRun, Left);
            Hash.update(Context.data(), Now * Piece.Bytes.size(), reinterpret_cast<const std::uint8_t*>(Run.data()));
            Left -= Now;
        }
    }
    std::vector<std::uint8_t> Digest(Hash.digest_size);
    Hash.digest(Context.data(), Digest.size(), Digest.data());
    return HexOf(Digest.data(), Digest.size());
}

} // namespace

int main(int Argc, char** Argv) try {
    const std::vector<std::string_view> Args(Argv + 1, Argv + Argc);
    const bool Large = std::count(Args.begin(), Args.end(), "--large") > 0;
    const bool Write = std::count(Args.begin(), Args.end(), "--write") > 0;
    if (Args.empty() || Args.back().starts_with("--")) {
        std::cerr << "usage: make_vectors [--large] [--write] FILE\n";
        return 2;
    }
    const std::string Path(Args.back());
    std::ifstream In(Path);
    if (!In) {
        std::cerr << "make_vectors: cannot read " << Path << "\n";
        return 2;
    }
    int Status = 0;
    bool Changed = false;
    std::ostringstream Out;
    for (std::string Line; std::getline(In, Line); Out << Line << '\n') {
        const auto Row = ParseKnownLine(Line);
        if (!Row) continue;
        const nettle_hash* Hash = NettleHashOf(Row->Algorithm);
        if (!Hash) {
            // An algorithm that nettle lacks has published digests only.
            if (FromNettle(*Row)) {
                std::cerr << "nettle has no hash of " << Row->Algorithm << "\n";
                Status = 1;
            }
            continue;
        }
        const auto Pieces = ParseMessage(Row->Message);
        if (!Large && MessageLength(Pieces) >> 32) continue;
        const std::string Digest = NettleDigest(*Hash, Pieces);
        if (Digest == Row->Digest) continue;
        if (Write && FromNettle(*Row)) {
            Line.replace(Line.find(Row->Digest), Row->Digest.size(), Digest);
            Changed = true;
            continue;
        }
        std::cerr << Row->Algorithm << " | " << Row->Message << ": the file has " << Row->Digest << ", nettle gives "
                  << Digest << "\n";
        Status = 1;
    }
    // Left as it is otherwise, so that the build does not configure again.
    if (Changed) std::ofstream(Path) << Out.str();
    return Status;
} catch (const std::exception& Error) {
    std::cerr << "make_vectors: " << Error.what() << "\n";
    return 2;
}
