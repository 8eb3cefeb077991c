#include "CompressPathTest.h"

#include <algorithm>

std::string CompressPathTest::DigestInPieces(std::string_view Message, const std::vector<std::uint32_t>& Pieces) const {
    GostContext Ctx;
    GostReset(Ctx);
    std::size_t At = 0;
    for (std::uint32_t Piece : Pieces) {
        GostUpdateUsing(Ctx, Message.data() + At, Piece, GetParam().Run);
        At += Piece;
    }
    GostUpdateUsing(Ctx, Message.data() + At, std::uint32_t(Message.size() - At), GetParam().Run);
    const DigestText Text = GostFinalUsing(Ctx, GetParam().Run);
    return {Text.begin(), Text.end()};
}

std::vector<CompressPath> PathsOfThisCpu() {
    const CompressPaths Available = AvailableCompressPaths();
    return {Available.Paths, Available.Paths + Available.Count};
}

std::string PathTestName(const testing::TestParamInfo<CompressPath>& Info) {
    std::string Name = Info.param.Name;
    std::replace(Name.begin(), Name.end(), '-', '_');
    return Name;
}

void PrintTo(const CompressPath& Path, std::ostream* Out) { *Out << Path.Name; }
