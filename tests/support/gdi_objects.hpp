#pragma once
// The number of GDI objects this process holds, for leak checks under wine: Wine 8 answers 0
// from GetGuiResources, but keeps each process's GDI handle table where the PEB's
// GdiSharedHandleTable points (32-bit PEB + 0x94; a 32-bit process under WoW64 may have it
// only in the 64-bit PEB, 0x1000 below, at + 0xF8; 64-bit PEB + 0xF8).
#include <windows.h>

#include <cstdint>
#include <vector>

namespace testsupport {

// -1 or -2 when the table cannot be found.
inline int GdiObjectCount() {
#pragma pack(push, 1)
    struct Entry {
        unsigned long long object;
        ULONG owner;
        USHORT unique;
        UCHAR type;
        UCHAR flags;
        unsigned long long user;
    };
#pragma pack(pop)
    struct BasicInfo {
        PVOID exitStatus;
        PVOID peb;
        PVOID affinity[2];
        ULONG_PTR pid;
        PVOID parent;
    };
    using QueryProcess = LONG(NTAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<QueryProcess>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    BasicInfo info = {};
    if (!query || query(::GetCurrentProcess(), 0 /* ProcessBasicInformation */, &info, sizeof info, nullptr) != 0)
        return -1;
    const auto* peb = static_cast<const char*>(info.peb);
    std::uintptr_t table = 0;
#ifdef _WIN64
    table = *reinterpret_cast<const std::uintptr_t*>(peb + 0xF8);
#else
    table = *reinterpret_cast<const std::uint32_t*>(peb + 0x94);
    if (!table) {
        SIZE_T got = 0;
        unsigned long long table64 = 0;
        ::ReadProcessMemory(::GetCurrentProcess(), peb - 0x1000 + 0xF8, &table64, sizeof table64, &got);
        if (!(table64 >> 32)) table = static_cast<std::uintptr_t>(table64);
    }
#endif
    if (!table) return -2;
    const auto* entries = reinterpret_cast<const Entry*>(table);
    int count = 0;
    for (int i = 0; i < 0x10000; ++i) count += entries[i].type != 0;
    return count;
}

// Answers how many objects making `count` brushes added: the counter works when that is `count`.
inline int GdiCounterMovesBy(int count) {
    const int before = GdiObjectCount();
    std::vector<HBRUSH> brushes;
    for (int i = 0; i < count; ++i) brushes.push_back(::CreateSolidBrush(RGB(i, 1, 2)));
    const int with = GdiObjectCount();
    for (HBRUSH brush : brushes) ::DeleteObject(brush);
    return with - before;
}

}  // namespace testsupport
