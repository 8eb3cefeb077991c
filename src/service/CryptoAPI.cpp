#include "CryptoAPI.h"

#include "EngineContext.h"

#include <cstdlib>

namespace {

void HashRelease(HashSession& Session) {
    std::free(Session.Context);
    Session.Context = nullptr;
}

constexpr std::size_t CacheLine = 64;

// The read buffer, aligned to a cache line.
struct ReadBuffer {
    void* Block;
    std::uint8_t* Bytes;
};

ReadBuffer TakeReadBuffer() {
    void* Block = std::malloc(ReadChunkSize + CacheLine - 1);
    const auto Address = reinterpret_cast<std::uintptr_t>(Block);
    const auto Aligned = (Address + CacheLine - 1) / CacheLine * CacheLine;
    return {Block, Block ? reinterpret_cast<std::uint8_t*>(Aligned) : nullptr};
}

// A file open for hashing, and its size as the open's query of the handle
// gave it: the size of the very file that the handle reads.
struct OpenedFile {
    FileHandle Handle;
    std::uint64_t Size;
};

// The file's size, or -1 when it is too large to say.
std::int64_t QueryFileSize(const OpenedFile& File) {
    return File.Size > std::uint64_t(INT64_MAX) ? -1 : std::int64_t(File.Size);
}

// Feeds the first Size bytes of a file just opened, which reads from its
// start, into the open session; true only when all went in. An empty file
// fails.
bool HashFileRange(HashSession& Session, const OpenedFile& File, std::uint64_t Size) {
    // A size of 0 says nothing of what a read brings: files under /proc
    // report 0 and have content, and an empty file may have grown since.
    if (Size == 0) return false;
    const ReadBuffer Buffer = TakeReadBuffer();
    if (!Buffer.Block) return false;
    std::uint64_t Done = 0;
    bool Complete = false;
    for (;;) {
        const std::int64_t Count = FileRead(File.Handle, Buffer.Bytes, ReadChunkSize);
        // No bytes before the range is complete fails.
        if (Count <= 0) break;
        if (Done + std::uint64_t(Count) >= Size) {
            HashFeed(&Session, Buffer.Bytes, std::uint32_t(Size - Done));
            Complete = true;
            break;
        }
        HashFeed(&Session, Buffer.Bytes, std::uint32_t(Count));
        Done += std::uint64_t(Count);
    }
    std::free(Buffer.Block);
    return Complete;
}

// The size and the bytes come from one handle: a file renamed over the path
// once it is open is not read, and no prefix of one version is taken for
// another's.
std::int32_t HashOpenedFile(std::int32_t Alg, const OpenedFile& File, HashText& Text) {
    const std::int64_t Size = QueryFileSize(File);
    if (Size < 0) return HashOpenFailed;
    HashSession Session{};
    const std::int32_t Code = HashStart(&Session, Alg);
    if (Code != HashOk) return Code;
    if (!HashFileRange(Session, File, std::uint64_t(Size))) {
        HashRelease(Session);
        return HashReadFailed;
    }
    return HashFinish(&Session, Text);
}

} // namespace

std::int32_t HashStart(HashSession* Session, std::int32_t Alg) {
    if (!Session) return HashNoSession;
    Session->AlgId = Alg;
    if (!EngineAccepts(Alg)) return HashBadAlgorithm;
    // malloc rather than new: nothing on the plug-in's path may throw, and
    // the C++ runtime's non-throwing new is built on the throwing one.
    Session->Context = static_cast<HashContext*>(std::malloc(EngineContextSize()));
    if (!Session->Context) return HashNoContext;
    EngineReset(*Session->Context, Alg);
    return HashOk;
}

std::int32_t HashFeed(HashSession* Session, const void* Data, std::uint32_t Len) {
    if (!Session) return HashNoSession;
    if (!Session->Context) return HashNoContext;
    if (!EngineAccepts(Session->AlgId)) return HashBadAlgorithm;
    EngineUpdate(*Session->Context, Data, Len);
    return HashOk;
}

std::int32_t HashFinish(HashSession* Session, HashText& Text) {
    if (!Session) return HashNoSession;
    if (!EngineAccepts(Session->AlgId)) return HashBadAlgorithm;
    if (!Session->Context) return HashNoContext;
    EngineFinal(*Session->Context, Text);
    HashRelease(*Session);
    return HashOk;
}

std::int32_t HashFile(std::int32_t Alg, const char* Path, HashText& Text) {
    OpenedFile File{};
    File.Handle = FileOpen(Path, File.Size);
    if (File.Handle == NoFile) return HashOpenFailed;
    const std::int32_t Code = HashOpenedFile(Alg, File, Text);
    FileClose(File.Handle);
    return Code;
}
