#pragma once

// nettle as the benchmarks' baseline, through its hash descriptions: over
// bytes in memory, and over a file in pieces of one size, the one read loop
// that gost-bench, streebog-bench and nettle-count share.

#include <nettle/nettle-meta.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Hash over Count bytes, its digest into Digest (Hash.digest_size bytes).
inline void NettleOverBytes(const nettle_hash& Hash, const std::uint8_t* Bytes, std::size_t Count,
                            std::uint8_t* Digest) {
    std::vector<std::uint8_t> Context(Hash.context_size);
    Hash.init(Context.data());
    Hash.update(Context.data(), Count, Bytes);
    Hash.digest(Context.data(), Hash.digest_size, Digest);
}

// Hash over the file at Path, read in pieces of PieceBytes into one buffer,
// its digest into Digest: the bytes read, or -1 if the file could not be read.
inline long long NettleOverFile(const nettle_hash& Hash, const char* Path, std::size_t PieceBytes,
                                std::uint8_t* Digest) {
    const int File = open(Path, O_RDONLY);
    if (File < 0) return -1;
    std::vector<std::uint8_t> Context(Hash.context_size), Piece(PieceBytes);
    Hash.init(Context.data());
    long long Total = 0;
    ssize_t Count;
    while ((Count = read(File, Piece.data(), Piece.size())) > 0) {
        Hash.update(Context.data(), std::size_t(Count), Piece.data());
        Total += Count;
    }
    close(File);
    if (Count < 0) return -1;
    Hash.digest(Context.data(), Hash.digest_size, Digest);
    return Total;
}
