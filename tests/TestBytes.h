#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Seeded bytes, the same on every platform, so a failure can be replayed.
std::vector<std::uint8_t> PseudoRandomBytes(std::size_t Count, std::uint32_t Seed);

inline std::string_view AsText(const std::vector<std::uint8_t>& Bytes) {
    return {reinterpret_cast<const char*>(Bytes.data()), Bytes.size()};
}

// Digests of PseudoRandomBytes(Size, Size + 1), from nettle; sizes around the
// block and read-chunk boundaries.
struct FileVector {
    std::size_t Size;
    const char* Digest;
};

inline constexpr FileVector FileVectors[] = {
    {1, "7f0d72bff9dc8cf5b9c6fa230a3413b6d970534e81cee3a5f1ad8a8d93355321"},
    {31, "81536734f770da6bde89bf6edb28f869465f8146c5ea9e3fca994808998f8aee"},
    {32, "c08b9e8da5f474b7dd773a778c9579dbb49cec8c20126de73a7465797623c32e"},
    {33, "7f64e40ba136c65aec7e047de23601344596922156ef95c6e610e5803ed3165c"},
    {4096, "8e4dc1960a534e3d730892a108c10e56a5704df2f6b43d4f682c997c7fd8f9f8"},
    {4097, "c10ac2fb7c885738c5f7c0e2ef12f3d790e72c3cf01bceb2bec49f1e1278b019"},
    {65535, "448b2eb78d986276aafaf2e18198ff8a7dd48e5e6386b0e95730380cb7297c2b"},
    {65536, "8fd3b35629ca9a6e8663913e1ddf7501bfd3024bd5877064244d12f084566c32"},
    {65537, "6bf832662d6bcb3e5ca34831115a8d8816da671fd3533603a467ade08dd782e8"},
    {100000, "0734b77331c6540ea5a617a5801f3d3a105a88ec05a4e5d3cb956af772abc497"},
};

inline std::vector<std::uint8_t> FileVectorBytes(const FileVector& Vector) {
    return PseudoRandomBytes(Vector.Size, std::uint32_t(Vector.Size) + 1);
}
