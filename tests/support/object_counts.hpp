#pragma once
// Windows tests: this process's GDI objects, top-level windows and kernel handles as Wine
// really keeps them. GetGuiResources and GetProcessHandleCount answer 0 under Wine 8, so these
// read the GDI handle table the PEB points to and the system's handle list instead.
#include <windows.h>

#include <cstdint>
#include <vector>

namespace testsupport {

struct ObjectCounts {
    int gdi = -1;
    int windows = -1;
    int handles = -1;
};

namespace detail {

#pragma pack(push, 1)
struct GdiEntry {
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
struct SystemHandle {
    ULONG pid;
    UCHAR type;
    UCHAR flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
};
using QueryProcessFn = LONG(NTAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
using QuerySystemFn = LONG(NTAPI*)(ULONG, PVOID, ULONG, PULONG);

template <class Fn>
Fn NtEntry(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), name)));
}

inline int KernelHandleCount() {
    const auto query = NtEntry<QuerySystemFn>("NtQuerySystemInformation");
    if (!query) return -1;
    std::vector<unsigned char> buffer(1 << 20);
    for (;;) {
        const LONG status = query(16, buffer.data(), static_cast<ULONG>(buffer.size()), nullptr);
        if (status == 0) break;
        if (status != static_cast<LONG>(0xC0000004L) || buffer.size() >= (64u << 20)) return -2;
        buffer.resize(buffer.size() * 2);
    }
    const ULONG count = *reinterpret_cast<const ULONG*>(buffer.data());
    const auto* handles = reinterpret_cast<const SystemHandle*>(buffer.data() + sizeof(ULONG_PTR));
    const DWORD pid = ::GetCurrentProcessId();
    int n = 0;
    for (ULONG i = 0; i < count; ++i) n += handles[i].pid == pid;
    return n;
}

inline BOOL CALLBACK CountOwnWindow(HWND window, LPARAM counter) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    if (pid == ::GetCurrentProcessId()) ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

}  // namespace detail

// -1 or -2 when the table cannot be found.
inline int GdiObjectCount() {
    const auto query = detail::NtEntry<detail::QueryProcessFn>("NtQueryInformationProcess");
    detail::BasicInfo info{};
    if (!query || query(::GetCurrentProcess(), 0, &info, sizeof info, nullptr) != 0) return -1;
    const char* peb = static_cast<const char*>(info.peb);
    ULONG_PTR table = 0;
#ifdef _WIN64
    table = *reinterpret_cast<const ULONG_PTR*>(peb + 0xF8);
#else
    table = *reinterpret_cast<const DWORD*>(peb + 0x94);
    if (!table) {
        // Under WoW64 the table may be only in the 64-bit PEB, 0x1000 below.
        unsigned long long table64 = 0;
        SIZE_T got = 0;
        ::ReadProcessMemory(::GetCurrentProcess(), peb - 0x1000 + 0xF8, &table64, sizeof table64, &got);
        if (!(table64 >> 32)) table = static_cast<ULONG_PTR>(table64);
    }
#endif
    if (!table) return -2;
    const auto* entries = reinterpret_cast<const detail::GdiEntry*>(table);
    int n = 0;
    for (int i = 0; i < 0x10000; ++i) n += entries[i].type != 0;
    return n;
}

// How many objects making `count` brushes added: the counter works when that is `count`.
inline int GdiCounterMovesBy(int count) {
    const int before = GdiObjectCount();
    std::vector<HBRUSH> brushes;
    for (int i = 0; i < count; ++i) brushes.push_back(::CreateSolidBrush(RGB(i, 1, 2)));
    const int with = GdiObjectCount();
    for (HBRUSH brush : brushes) ::DeleteObject(brush);
    return with - before;
}


inline ObjectCounts CountOwnObjects() {
    ObjectCounts counts;
    counts.gdi = GdiObjectCount();
    counts.windows = 0;
    ::EnumWindows(&detail::CountOwnWindow, reinterpret_cast<LPARAM>(&counts.windows));
    counts.handles = detail::KernelHandleCount();
    return counts;
}

}  // namespace testsupport
