// Init and GetHash with every MaxLen: they write the text's first
// min(MaxLen as unsigned, length) characters and one zero byte, and nothing
// past them; GetHash writes nothing at all when the file cannot be hashed.
//
// Input: MaxLen (4 bytes, little-endian), a mode byte (0: Init, 1: GetHash on
// a file holding the rest of the input, 2: on a missing file), then the rest.

#include "Korvex_GOST.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The plug-in whose boundary this target is built with, from its row of the family's table.
constexpr std::string_view Name = KORVEX_TEST_PLUGIN_NAME;
constexpr std::int32_t TextLength = KORVEX_TEST_PLUGIN_TEXT_LENGTH;

constexpr char Guard = '\xA5';

void Fail(const char* What, std::int32_t MaxLen) {
    std::fprintf(stderr, "bounded_copy: %s with MaxLen %d\n", What, int(MaxLen));
    std::abort();
}

// Checks that Dest holds Text's first Count characters, a zero byte, then only guard bytes.
void CheckCopy(const std::array<char, 256>& Dest, std::string_view Text, std::size_t Count, std::int32_t MaxLen) {
    if (std::memcmp(Dest.data(), Text.data(), Count) != 0 || Dest[Count] != '\0') Fail("wrong text", MaxLen);
    if (std::any_of(Dest.begin() + Count + 1, Dest.end(), [](char C) { return C != Guard; }))
        Fail("wrote past the zero byte", MaxLen);
}

const std::string& ScratchFile() {
    static const std::string Path = "/tmp/korvex-fuzz-" + std::to_string(getpid());
    return Path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size < 5) return 0;
    std::int32_t MaxLen;
    std::memcpy(&MaxLen, Data, sizeof MaxLen);
    const int Mode = Data[4] % 3;
    const std::size_t Limit = static_cast<std::uint32_t>(MaxLen);
    std::array<char, 256> Dest;
    Dest.fill(Guard);

    if (Mode == 0) {
        if (Init(Dest.data(), MaxLen) != TextLength) Fail("Init did not return the text's length", MaxLen);
        CheckCopy(Dest, Name, std::min(Limit, Name.size()), MaxLen);
        return 0;
    }
    const std::string& Path = ScratchFile();
    unlink(Path.c_str());
    if (Mode == 1) {
        FILE* File = std::fopen(Path.c_str(), "wb");
        std::fwrite(Data + 5, 1, Size - 5, File);
        std::fclose(File);
    }
    const std::int32_t Written = GetHash(Path.c_str(), Dest.data(), MaxLen);
    if (Mode == 2 || Size == 5) {
        // Missing or empty: nothing hashed, nothing written.
        if (Written != 0 || std::any_of(Dest.begin(), Dest.end(), [](char C) { return C != Guard; }))
            Fail("a failure touched Dest", MaxLen);
        return 0;
    }
    std::array<char, 256> Full{};
    if (GetHash(Path.c_str(), Full.data(), TextLength) != TextLength) Fail("no full digest", MaxLen);
    const std::size_t Count = std::min<std::size_t>(Limit, std::size_t(TextLength));
    if (std::size_t(Written) != Count) Fail("wrong length returned", MaxLen);
    CheckCopy(Dest, std::string_view(Full.data(), std::size_t(TextLength)), Count, MaxLen);
    return 0;
}
