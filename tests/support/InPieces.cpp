/*
 * Cuts a message into pieces and drives an engine's reset, update and final calls over them,
 * giving the digest as text. The GOST and Streebog functions share FeedInPieces and hand the same
 * run function to both update and final, so one path does the whole digest.
 */
#include "InPieces.h"

#include <algorithm>

std::vector<std::uint32_t> RandomPieces(std::size_t Length, std::uint32_t Most, std::mt19937& Generator) {
    std::vector<std::uint32_t> Pieces;
    for (std::size_t Left = Length; Left > 0;) {
        // Draws run from 0 to Most - 1, so empty pieces occur, and Most must be at least 2 for the
        // loop to end. Length 10 with Most 8 and draws 7, 0, 5 gives 7, 0, 3.
        const auto Piece = std::uint32_t(std::min<std::size_t>(Left, Generator() % Most));
        Pieces.push_back(Piece);
        Left -= Piece;
    }
    return Pieces;
}

namespace {

// Feeds Message to Update in the given pieces and then the rest.
template <typename UpdateFunction>
void FeedInPieces(std::string_view Message, const std::vector<std::uint32_t>& Pieces, UpdateFunction Update) {
    std::size_t At = 0;
    for (std::uint32_t Piece : Pieces) {
        Update(Message.data() + At, Piece);
        At += Piece;
    }
    // Called with length 0 when nothing is left. The pieces must not add up to more than Message,
    // or the subtraction wraps.
    Update(Message.data() + At, std::uint32_t(Message.size() - At));
}

} // namespace

std::string GostDigestWith(GostRunFunction Run, std::string_view Message, const std::vector<std::uint32_t>& Pieces) {
    GostContext Ctx;
    GostReset(Ctx);
    FeedInPieces(Message, Pieces, [&](const char* Data, std::uint32_t Len) { GostUpdateUsing(Ctx, Data, Len, Run); });
    const DigestText Text = GostFinalUsing(Ctx, Run);
    return {Text.begin(), Text.end()};
}

std::string StreebogDigestWith(StreebogRunFunction Run, std::string_view Message, unsigned Bits,
                               const std::vector<std::uint32_t>& Pieces) {
    StreebogContext Ctx;
    StreebogReset(Ctx, Bits);
    FeedInPieces(Message, Pieces,
                 [&](const char* Data, std::uint32_t Len) { StreebogUpdateUsing(Ctx, Data, Len, Run); });
    const StreebogText Text = StreebogFinalUsing(Ctx, Run);
    return {Text.Chars.data(), Text.Length};
}
