// The digests of a GOST R 34.11-94 parameter set that no oracle has, from the
// engine's reference path, which every other path is checked against; built
// once for each set of the family's table, for make_vectors.
//   reference_digests_<Set> [--large] FILE
// For each row of the set in FILE that is not nettle's, it prints
// "MESSAGE | DIGEST"; messages past 4 GiB only with --large.

#include "GostBlocks.h"
#include "GostPaths.h"
#include "KnownRows.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#define KORVEX_TEXT(x) #x
#define KORVEX_ALGORITHM(set) "gost94/" KORVEX_TEXT(set)

namespace {

std::string ReferenceDigest(const std::vector<MessagePiece>& Pieces) {
    GostContext Ctx;
    GostReset(Ctx);
    StreamMessage(Pieces, [&](std::string_view Run) {
        GostUpdateUsing(Ctx, Run.data(), std::uint32_t(Run.size()), GostRunReference);
    });
    const DigestText Text = GostFinalUsing(Ctx, GostRunReference);
    return {Text.begin(), Text.end()};
}

} // namespace

int main(int Argc, char** Argv) try {
    const bool Large = Argc == 3 && std::string_view(Argv[1]) == "--large";
    if (Argc != 2 && !Large) {
        std::cerr << "usage: reference_digests [--large] FILE\n";
        return 2;
    }
    std::ifstream In(Argv[Argc - 1]);
    if (!In) {
        std::cerr << "reference_digests: cannot read " << Argv[Argc - 1] << "\n";
        return 2;
    }
    std::stringstream Text;
    Text << In.rdbuf();
    for (const auto& Row : ParseKnownRows(Text.str())) {
        if (Row.Algorithm != KORVEX_ALGORITHM(KORVEX_GOST94_PARAMETER_SET) || FromNettle(Row)) continue;
        const auto Pieces = ParseMessage(Row.Message);
        if (Large || !(MessageLength(Pieces) >> 32))
            std::cout << Row.Message << " | " << ReferenceDigest(Pieces) << "\n";
    }
    return 0;
} catch (const std::exception& Error) {
    std::cerr << "reference_digests: " << Error.what() << "\n";
    return 2;
}
