/*
 * Hashes data through a session that owns one GostContext: HashStart allocates it, HashFeed adds
 * bytes, and HashFinish takes the digest and frees it. HashFile runs these steps over a file,
 * opening it once for its size and again to read that many bytes. Failures come back as codes.
 */
#include "CryptoAPI.h"

#include "FileIO.h"

#include <new>

namespace {

void HashRelease(HashSession& Session) {
    delete Session.Context;
    // The null makes a later HashFeed or HashFinish return HashNoContext instead of using freed
    // memory.
    Session.Context = nullptr;
}

} // namespace

// Context is overwritten, not freed, so an open session must be finished before it is started
// again.
std::int32_t HashStart(HashSession* Session, std::int32_t Alg) {
    if (!Session) return HashNoSession;
    Session->AlgId = Alg;
    if (Alg != AlgGost) return HashBadAlgorithm;
    Session->Context = new (std::nothrow) GostContext;
    if (!Session->Context) return HashNoContext;
    GostReset(*Session->Context);
    return HashOk;
}

std::int32_t HashFeed(HashSession* Session, const void* Data, std::uint32_t Len) {
    if (!Session) return HashNoSession;
    if (!Session->Context) return HashNoContext;
    if (Session->AlgId != AlgGost) return HashBadAlgorithm;
    GostUpdate(*Session->Context, Data, Len);
    return HashOk;
}

std::int32_t HashFinish(HashSession* Session, DigestText& Text) {
    if (!Session) return HashNoSession;
    if (Session->AlgId != AlgGost) return HashBadAlgorithm;
    if (!Session->Context) return HashNoContext;
    Text = GostFinal(*Session->Context);
    HashRelease(*Session);
    return HashOk;
}

std::int64_t QueryFileSize(const std::string& Path) {
    const FileHandle File = FileOpen(Path);
    if (File == NoFile) return -1;
    const std::int64_t Size = FileSize(File);
    FileClose(File);
    return Size;
}

// End must not be below Start, or the unsigned difference wraps to a huge total. The session stays
// open either way, and after a failure it may already hold part of the data.
bool HashFileRange(HashSession& Session, const std::string& Path, std::uint64_t Start, std::uint64_t End) {
    const FileHandle File = FileOpen(Path);
    if (File == NoFile) return false;
    if (!FileSeek(File, Start)) {
        FileClose(File);
        return false;
    }
    const std::uint64_t Total = End - Start;
    std::uint64_t Done = 0;
    alignas(64) std::uint8_t Buffer[ReadChunkSize];
    bool Complete = false;
    for (;;) {
        const std::int64_t Count = FileRead(File, Buffer, ReadChunkSize);
        // No bytes before the range is complete fails, even for an empty range.
        if (Count <= 0) break;
        // For a total of 100000, a first read of 65536 falls short and is fed whole; the next
        // feeds only the remaining 34464, even if the file has grown and more was read.
        if (Done + std::uint64_t(Count) >= Total) {
            HashFeed(&Session, Buffer, std::uint32_t(Total - Done));
            Complete = true;
            break;
        }
        HashFeed(&Session, Buffer, std::uint32_t(Count));
        Done += std::uint64_t(Count);
    }
    FileClose(File);
    return Complete;
}

std::int32_t HashFile(std::int32_t Alg, const std::string& Path, DigestText& Text) {
    HashSession Session{};
    const std::int64_t Size = QueryFileSize(Path);
    // Checked before HashStart, so this exit has no context to release.
    if (Size < 0) return HashOpenFailed;
    const std::int32_t Code = HashStart(&Session, Alg);
    if (Code != HashOk) return Code;
    if (!HashFileRange(Session, Path, 0, std::uint64_t(Size))) {
        // Only HashFinish releases the context otherwise, and this path never reaches it.
        HashRelease(Session);
        return HashReadFailed;
    }
    return HashFinish(&Session, Text);
}
