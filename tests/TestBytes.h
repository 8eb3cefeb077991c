#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Seeded bytes, the same on every platform, so a failure can be replayed.
std::vector<std::uint8_t> PseudoRandomBytes(std::size_t Count, std::uint32_t Seed);

inline std::string_view AsText(const std::vector<std::uint8_t>& Bytes) {
    return {reinterpret_cast<const char*>(Bytes.data()), Bytes.size()};
}

// Digests of PseudoRandomBytes(Size, Size + 1), from nettle: GOST R 34.11-94
// with the test parameter set and with the CryptoPro one, and GOST R
// 34.11-2012 of 256 and 512 bits; sizes around the block and read-chunk
// boundaries.
struct FileVector {
    std::size_t Size;
    const char* Digest;
    const char* CryptoProDigest;
    const char* Streebog256Digest;
    const char* Streebog512Digest;
};

inline constexpr FileVector FileVectors[] = {
    {1, "7f0d72bff9dc8cf5b9c6fa230a3413b6d970534e81cee3a5f1ad8a8d93355321",
     "eeeff16349872122b517d327086a6fb19282448f0b291280d55a9d4f11a65c32",
     "30e9298a50c2a52cef80f4fcbcfbde45e77ae4576c3e76fead3d02187c12669e",
     "b2c8a00d082da1f438821f5ba58162af688e4304a9d1abc08e88fc0c653f0c1615212e91ad7571817f25925e5fbbd98ada863dc46c41c2cbd"
     "f41578ca34514eb"},
    {31, "81536734f770da6bde89bf6edb28f869465f8146c5ea9e3fca994808998f8aee",
     "05d7e24ebd5880890bf416e9b1aaa157c7a539b9847a0ad68c5e979a0718506f",
     "c71a8a6a1302260cdad04c2417e7638522671bf962eba5f6ead38c8cdc545697",
     "8f3d94e2428d765f7ff1e29042c4697b60955df18d448fe8816bc36c8496a97001e8baab7952f00bfce27ad34b8585c99c03c041b2956ae2c"
     "25d1da392c7c263"},
    {32, "c08b9e8da5f474b7dd773a778c9579dbb49cec8c20126de73a7465797623c32e",
     "18b41794f9b729024a08af6cd6553f5050c641b3c33e4d9a098ed8bd4df75b07",
     "603112bd61f4e7cf7cdc45fa17a54e559997fa10dff771f0247ddccfc4e76528",
     "d7306b50dd3fd57281b8a761bf13d446b39d5b0f14712783f485a73ca3bcb40c71b377fe6ba1d2123b020bd025d36789360790c7edb2bfb67"
     "996f69762231fb8"},
    {33, "7f64e40ba136c65aec7e047de23601344596922156ef95c6e610e5803ed3165c",
     "959cff40408ee2629cfba1f34b4e0ece30e7ff00442c3c7cd01a9fdb5b817c52",
     "1a08a63322891e3d024d62e125edcd79647e4fb1745e0ceddd793b9b4e475802",
     "d32249097a8be40dbb8fa8dfeef5b3371f96ca2aaa121ab8d2b19f06b546efeefdda4dc63b61d1db0c573ab7109b25d977c5b2120713b038c"
     "f9619b32aa8006a"},
    {4096, "8e4dc1960a534e3d730892a108c10e56a5704df2f6b43d4f682c997c7fd8f9f8",
     "3d9ecbb69fba94f08f0f866e3a9a811bc80086d92aeb0f51f72bc4a709a0213a",
     "5c908426aa39101a800dc2f90eea4cbb875117672f0396ffc102cbbd7c3cefb8",
     "c2b2846d1ea198b553056bf401819948f0fcdc0c27fe839f595119d883651eab2ca8ee348489761e26c7439cc80c7cd0641747a47dc2ea0c8"
     "69d445515cec6f1"},
    {4097, "c10ac2fb7c885738c5f7c0e2ef12f3d790e72c3cf01bceb2bec49f1e1278b019",
     "2288fe80f8583c0cdf24eb415e5efa13e61ec9732162a4abe392d00cfbaeedbe",
     "18093309083d69ff77128e2e37815586673297a8564b56979d027ba5834babe7",
     "dfbab709e01b0fa1fd1e65cf1f595f468f559f7c3371923aebfe48a70a91aa2717445c78724ffdf969e2dff980f90ac046c80d2e47e4b37a4"
     "0d3f64ad6a3e7de"},
    {65535, "448b2eb78d986276aafaf2e18198ff8a7dd48e5e6386b0e95730380cb7297c2b",
     "1c69d929da99365b0d849abc09097a49d6d7a9d6e5767447c9c10309e1d93311",
     "ea8ddedc8fc98e59d6b75d4cf2aa8655403905fc3dfa451a8e53e1823535406a",
     "3413cdc1bd5b1ab213875d713275deae3a9f4506e36b421841003b779c5ec3a19a6c832effc017a87b8e84a13f75e423dfb11d24965c33578"
     "9d141e1d999f92e"},
    {65536, "8fd3b35629ca9a6e8663913e1ddf7501bfd3024bd5877064244d12f084566c32",
     "34c94f61b6951c54e90fc1767329e12a6d755b360e45c350bea84cce83324cb9",
     "6a9bcdc7924a6fdab60064c114d8791de2e55d48c7f55d516e741cda803f9ba7",
     "59e8c2abd9c0880559d4be0fef530469bdabb1e867a882cd4428df919ce71201681f5d3066e8b3a12941de67f7cf1f2e162fec7435cf63359"
     "22fe4b28acc174d"},
    {65537, "6bf832662d6bcb3e5ca34831115a8d8816da671fd3533603a467ade08dd782e8",
     "190ed7fd7a490d5a1e463ef6798c4bd135e27e0b7a586ee31459a79bd91b9494",
     "bea4754179460bd83fd1eb91ad3472c6428501c02b876953828cd4dafcd2a053",
     "9728317bdf7c688bbbb86a1b89cf442c4a0d21341e47afea63b1eb096f2283809d22025ab480f61def81599d99fe027fd95c992003818d0ff"
     "41bff1d634941c8"},
    {100000, "0734b77331c6540ea5a617a5801f3d3a105a88ec05a4e5d3cb956af772abc497",
     "3a8e11a059cb0faca8eed256cd8d121e45a575f9d6383849aa48586cd8e92c1e",
     "b6c0f504d4d601c1d1b6f265a18d3f4ace6f21eab60e5603c3eed9d57509cc2b",
     "ca5ad81f9181c5e8968a367f8dbaecd0895e98c91c7fdc4cd20019c8fa05f2d0ac53c33eeb7cfef8b5c94f0a702f0b37189626730356c273c"
     "89a6bbd96eb14a9"},
};

inline std::vector<std::uint8_t> FileVectorBytes(const FileVector& Vector) {
    return PseudoRandomBytes(Vector.Size, std::uint32_t(Vector.Size) + 1);
}

// V's digest through the plug-in whose Init gives InitName, or null for a
// name that no plug-in gives.
const char* FileVectorDigestFor(const FileVector& V, std::string_view InitName);
