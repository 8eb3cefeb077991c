#include "StandardInput.h"

#include "TextRules.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t CopyBufferBytes = 1 << 16;

// Read errors are standard input's own, as coreutils tells them; the others
// are the temporary folder's, which the user may then point elsewhere.
bool Refused(PrivateFile& File, std::string& Reason, int Error, bool OfInput) {
    Reason = OfInput ? std::strerror(Error)
                     : "cannot copy into the temporary folder " + QuotedName(File.Folder) + ": " + std::strerror(Error);
    RemovePrivateFile(File);
    return false;
}

} // namespace

bool CopyStandardInput(PrivateFile& File, Progress& P, std::string& Reason) {
    const int Input = StandardInputInBinary();
    std::vector<char> Buffer(CopyBufferBytes);
    // The file is made once the first read has told that there is an input:
    // a closed one fails with its own reason, before a file can take its
    // descriptor.
    for (;;) {
        const long Count = ReadListBytes(Input, Buffer.data(), Buffer.size());
        if (Count < 0 && errno == EINTR) continue;
        if (Count < 0) return Refused(File, Reason, errno, true);
        if (File.Path.empty())
            if (const int Error = MakePrivateFile(File)) return Refused(File, Reason, Error, false);
        if (Count == 0) break;
        if (const int Error = WritePrivateFile(File, Buffer.data(), std::size_t(Count)))
            return Refused(File, Reason, Error, false);
        InputRead(P, std::uint64_t(Count));
    }
    if (const int Error = ClosePrivateFile(File)) return Refused(File, Reason, Error, false);
    return true;
}
