#include "CountedOpens.h"

#include <windows.h>

#include <atomic>
#include <cstring>

namespace {

using CreateFileAFunction = decltype(&CreateFileA);
using CreateFileWFunction = decltype(&CreateFileW);

std::atomic<int> AnsiOpens{0}, WideOpens{0};
CreateFileAFunction RealCreateFileA = nullptr;
CreateFileWFunction RealCreateFileW = nullptr;
bool RewritePending = false;
std::string RewritePath, RewriteBytes;
std::wstring LastWide;

// The flag is cleared first, so one request gives one rewrite. The open goes straight to the real
// function and is not counted. OPEN_EXISTING does not truncate: 3 bytes written over a 10-byte
// file leave its last 7 as they were.
void BeforeOpen() {
    if (!RewritePending) return;
    RewritePending = false;
    const HANDLE File = RealCreateFileA(RewritePath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
    DWORD Written = 0;
    if (File != INVALID_HANDLE_VALUE)
        WriteFile(File, RewriteBytes.data(), DWORD(RewriteBytes.size()), &Written, nullptr);
    CloseHandle(File);
}

HANDLE WINAPI CountingCreateFileA(LPCSTR Name, DWORD Access, DWORD Share, LPSECURITY_ATTRIBUTES Security,
                                  DWORD Disposition, DWORD Flags, HANDLE Template) {
    // Counted before the call is forwarded, so a failed open counts too.
    ++AnsiOpens;
    BeforeOpen();
    return RealCreateFileA(Name, Access, Share, Security, Disposition, Flags, Template);
}

HANDLE WINAPI CountingCreateFileW(LPCWSTR Name, DWORD Access, DWORD Share, LPSECURITY_ATTRIBUTES Security,
                                  DWORD Disposition, DWORD Flags, HANDLE Template) {
    ++WideOpens;
    BeforeOpen();
    LastWide = Name;
    return RealCreateFileW(Name, Access, Share, Security, Disposition, Flags, Template);
}

// Points the module's import slot for Name at Replacement; gives the old target.
void* PatchImport(HMODULE Module, const char* Name, void* Replacement) {
    // A module handle is the address where the image is mapped, and the offsets in its headers are
    // relative to that.
    auto* Base = reinterpret_cast<BYTE*>(Module);
    const auto* Dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(Base);
    const auto* Nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(Base + Dos->e_lfanew);
    const DWORD Imports = Nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (auto* Library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(Base + Imports); Library->Name; ++Library) {
        // Two parallel arrays: the loader overwrites FirstThunk with addresses, while
        // OriginalFirstThunk still holds the names, so an index found by name there picks the slot
        // here.
        auto* Names = reinterpret_cast<IMAGE_THUNK_DATA*>(Base + Library->OriginalFirstThunk);
        auto* Slots = reinterpret_cast<IMAGE_THUNK_DATA*>(Base + Library->FirstThunk);
        for (; Names->u1.AddressOfData; ++Names, ++Slots) {
            // An import by ordinal carries no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(Names->u1.Ordinal)) continue;
            const auto* ByName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(Base + Names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(ByName->Name), Name) != 0) continue;
            DWORD Protection;
            // The slot's page may be read-only once loaded, so it is made writable for the store
            // and then given back its old protection.
            VirtualProtect(&Slots->u1.Function, sizeof Slots->u1.Function, PAGE_READWRITE, &Protection);
            void* Previous = reinterpret_cast<void*>(Slots->u1.Function);
            Slots->u1.Function = reinterpret_cast<DWORD_PTR>(Replacement);
            VirtualProtect(&Slots->u1.Function, sizeof Slots->u1.Function, Protection, &Protection);
            return Previous;
        }
    }
    return nullptr;
}

} // namespace

bool CountOpens(void* Library) {
    const auto Module = static_cast<HMODULE>(Library);
    AnsiOpens = WideOpens = 0;
    RewritePending = false;
    LastWide.clear();
    RealCreateFileA = reinterpret_cast<CreateFileAFunction>(
        PatchImport(Module, "CreateFileA", reinterpret_cast<void*>(&CountingCreateFileA)));
    RealCreateFileW = reinterpret_cast<CreateFileWFunction>(
        PatchImport(Module, "CreateFileW", reinterpret_cast<void*>(&CountingCreateFileW)));
    return RealCreateFileA && RealCreateFileW;
}

OpenCounts CountedOpens() { return {AnsiOpens.load(), WideOpens.load()}; }

void RewriteBeforeNextOpen(const std::string& Path, const std::string& Bytes) {
    RewritePath = Path;
    RewriteBytes = Bytes;
    RewritePending = true;
}

std::wstring LastWideName() { return LastWide; }
