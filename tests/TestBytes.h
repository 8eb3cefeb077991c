#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Seeded bytes, the same on every platform, so a failure can be replayed.
std::vector<std::uint8_t> PseudoRandomBytes(std::size_t Count, std::uint32_t Seed);

inline std::string_view AsText(const std::vector<std::uint8_t>& Bytes) {
    return {reinterpret_cast<const char*>(Bytes.data()), Bytes.size()};
}

// Digests of PseudoRandomBytes(Size, Size + 1) with the test parameter set
// and with the CryptoPro one, from nettle; sizes around the block and
// read-chunk boundaries.
struct FileVector {
    std::size_t Size;
    const char* Digest;
    const char* CryptoProDigest;
};

inline constexpr FileVector FileVectors[] = {
    {1, "7f0d72bff9dc8cf5b9c6fa230a3413b6d970534e81cee3a5f1ad8a8d93355321",
     "eeeff16349872122b517d327086a6fb19282448f0b291280d55a9d4f11a65c32"},
    {31, "81536734f770da6bde89bf6edb28f869465f8146c5ea9e3fca994808998f8aee",
     "05d7e24ebd5880890bf416e9b1aaa157c7a539b9847a0ad68c5e979a0718506f"},
    {32, "c08b9e8da5f474b7dd773a778c9579dbb49cec8c20126de73a7465797623c32e",
     "18b41794f9b729024a08af6cd6553f5050c641b3c33e4d9a098ed8bd4df75b07"},
    {33, "7f64e40ba136c65aec7e047de23601344596922156ef95c6e610e5803ed3165c",
     "959cff40408ee2629cfba1f34b4e0ece30e7ff00442c3c7cd01a9fdb5b817c52"},
    {4096, "8e4dc1960a534e3d730892a108c10e56a5704df2f6b43d4f682c997c7fd8f9f8",
     "3d9ecbb69fba94f08f0f866e3a9a811bc80086d92aeb0f51f72bc4a709a0213a"},
    {4097, "c10ac2fb7c885738c5f7c0e2ef12f3d790e72c3cf01bceb2bec49f1e1278b019",
     "2288fe80f8583c0cdf24eb415e5efa13e61ec9732162a4abe392d00cfbaeedbe"},
    {65535, "448b2eb78d986276aafaf2e18198ff8a7dd48e5e6386b0e95730380cb7297c2b",
     "1c69d929da99365b0d849abc09097a49d6d7a9d6e5767447c9c10309e1d93311"},
    {65536, "8fd3b35629ca9a6e8663913e1ddf7501bfd3024bd5877064244d12f084566c32",
     "34c94f61b6951c54e90fc1767329e12a6d755b360e45c350bea84cce83324cb9"},
    {65537, "6bf832662d6bcb3e5ca34831115a8d8816da671fd3533603a467ade08dd782e8",
     "190ed7fd7a490d5a1e463ef6798c4bd135e27e0b7a586ee31459a79bd91b9494"},
    {100000, "0734b77331c6540ea5a617a5801f3d3a105a88ec05a4e5d3cb956af772abc497",
     "3a8e11a059cb0faca8eed256cd8d121e45a575f9d6383849aa48586cd8e92c1e"},
};

inline std::vector<std::uint8_t> FileVectorBytes(const FileVector& Vector) {
    return PseudoRandomBytes(Vector.Size, std::uint32_t(Vector.Size) + 1);
}
