// The driver list against real registrations in this process's registry view, with the
// stand-in COM server (copied beside this test) as the drivers' server.
#include "asio_host/asio_drivers.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr REGSAM kOtherView = sizeof(void*) == 4 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;

std::wstring Folder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text(path, length);
    return text.substr(0, text.find_last_of(L"\\/") + 1);
}
const std::wstring kServer = Folder() + L"qxsim_asio_driver.dll";
const std::wstring kNotLoadable = Folder() + L"not_a_server.dll";  // exists, but is no DLL
const std::wstring kMissing = Folder() + L"no_such_server.dll";

void SetText(HKEY root, const std::wstring& subkey, const wchar_t* name, const std::wstring& value,
             REGSAM view = 0) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, subkey.c_str(), 0, nullptr, 0, KEY_WRITE | view, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void ClearAll() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ASIO");
    HKEY other = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_ALL_ACCESS | kOtherView, &other) == ERROR_SUCCESS) {
        RegDeleteTreeW(other, L"ASIO");
        RegCloseKey(other);
    }
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"CLSID\\not-a-guid");
    for (int i = 0; i < 16; ++i) {
        wchar_t key[64];
        swprintf(key, 64, L"CLSID\\{7A3100%02X-0C05-4A51-9D00-000000000000}", i);
        RegDeleteTreeW(HKEY_CLASSES_ROOT, key);
    }
}

std::wstring ClassId(int i) {
    wchar_t text[64];
    swprintf(text, 64, L"{7A3100%02X-0C05-4A51-9D00-000000000000}", i);
    return text;
}

// A class of the stand-in, served by `server`, under the class key `keyName`.
void RegisterClass(const std::wstring& keyName, const std::wstring& server) {
    SetText(HKEY_CLASSES_ROOT, L"CLSID\\" + keyName + L"\\InprocServer32", nullptr, server);
}
void RegisterDriver(const std::wstring& key, const std::wstring* clsid, const std::wstring* description) {
    const std::wstring path = L"SOFTWARE\\ASIO\\" + key;
    SetText(HKEY_LOCAL_MACHINE, path, L"Note", L"test registration");
    if (clsid) SetText(HKEY_LOCAL_MACHINE, path, L"CLSID", *clsid);
    if (description) SetText(HKEY_LOCAL_MACHINE, path, L"Description", *description);
}

long LiveStandInObjects() {
    HMODULE module = GetModuleHandleW(L"qxsim_asio_driver.dll");
    if (!module) return 0;
    using Count = long(STDAPICALLTYPE*)();
    auto count = reinterpret_cast<Count>(reinterpret_cast<void*>(GetProcAddress(module, "StandInLiveObjects")));
    return count ? count() : -1;
}

std::string NameOf(const AsioDriverList& list, int id) {
    char buffer[128];
    if (list.GetDriverName(id, buffer, sizeof buffer) != 0) return "(none)";
    return buffer;
}

class asio_host_list : public testing::Test {
protected:
    const win32::ComApartment apartment_;  // the list's objects are made in this thread's
    void SetUp() override {
        ClearAll();
        HANDLE file = CreateFileW(kNotLoadable.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, "not a module", 12, &written, nullptr);
        CloseHandle(file);
    }
    void TearDown() override { ClearAll(); }
};

TEST_F(asio_host_list, NoAsioKeyMeansNoDrivers) {
    AsioDrivers drivers;
    EXPECT_EQ(drivers.GetDriverCount(), 0);
    EXPECT_EQ(drivers.OpenDriverByName("QX-7000 ASIO"), -1);
    char buffer[8];
    EXPECT_EQ(drivers.GetDriverName(0, buffer, sizeof buffer), AsioDriverList::kNoSuchDriver);
}

// Every kind of registration at once, listed in the registry's (alphabetical) order.
TEST_F(asio_host_list, ListsUsableRegistrationsOnly) {
    const std::wstring name63(63, L'6'), name64(64, L'7'), name200(200, L'x'), name300(300, L'y');
    const std::wstring notAGuid = L"not-a-guid", serverless = ClassId(9);
    for (int i = 0; i <= 8; ++i) RegisterClass(ClassId(i), kServer);
    RegisterClass(ClassId(10), kMissing);
    RegisterClass(ClassId(11), kNotLoadable);
    RegisterClass(notAGuid, kServer);
    // Registered in lower case; the registration names it in upper case.
    std::wstring lower = ClassId(12);
    for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
    RegisterClass(lower, kServer);

    const std::wstring id0 = ClassId(0), id1 = ClassId(1), id2 = ClassId(2), id3 = ClassId(3), id4 = ClassId(4),
                       id5 = ClassId(5), id6 = ClassId(6), id10 = ClassId(10), id11 = ClassId(11), id12 = ClassId(12);
    const std::wstring d63 = name63, d64 = name64, d200 = name200, d300 = name300, same = L"Same Name",
                       qx = L"QX-7000 ASIO";
    RegisterDriver(L"a plain", &id0, &qx);
    RegisterDriver(L"b no clsid", nullptr, &qx);
    RegisterDriver(L"c unparsable", &notAGuid, &same);        // listed, object never created
    RegisterDriver(L"d class not registered", &serverless, &qx);
    RegisterDriver(L"e server missing", &id10, &qx);
    RegisterDriver(L"f same name, not loadable", &id11, &same);
    RegisterDriver(L"g same name", &id1, &same);
    RegisterDriver(L"h upper case", &id12, nullptr);
    RegisterDriver(L"i 63", &id2, &d63);
    RegisterDriver(L"j 64", &id3, &d64);
    RegisterDriver(L"k 200", &id4, &d200);
    RegisterDriver(L"l 300", &id5, &d300);
    RegisterDriver(L"l2" + std::wstring(125, L'-'), &id6, nullptr);  // 127 characters: fits
    RegisterDriver(L"m" + std::wstring(127, L'-'), &id6, &qx);        // 128: ends the enumeration
    const std::wstring id7 = ClassId(7);
    RegisterDriver(L"n after the long name", &id7, &qx);
    // The other registry view is not this program's.
    SetText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ASIO\\a other view", L"CLSID", ClassId(8), kOtherView);

    AsioDrivers drivers;
    ASSERT_EQ(drivers.GetDriverCount(), 10);
    EXPECT_EQ(NameOf(drivers, 0), "QX-7000 ASIO");
    EXPECT_EQ(NameOf(drivers, 1), "Same Name");  // unparsable class id
    EXPECT_EQ(NameOf(drivers, 2), "Same Name");
    EXPECT_EQ(NameOf(drivers, 3), "Same Name");
    EXPECT_EQ(NameOf(drivers, 4), "h upper case");  // no description: the key name
    EXPECT_EQ(NameOf(drivers, 5), std::string(63, '6'));
    EXPECT_EQ(NameOf(drivers, 6), std::string(64, '7'));
    EXPECT_EQ(NameOf(drivers, 7), std::string(127, 'x'));  // cut to the name field
    EXPECT_EQ(NameOf(drivers, 8), "l 300");                 // description too long to read
    EXPECT_EQ(NameOf(drivers, 9), "l2" + std::string(125, '-'));
    EXPECT_EQ(NameOf(drivers, 10), "(none)");

    // Names come back shortened through a 64-byte buffer: 63 characters match, 64 do not.
    EXPECT_EQ(drivers.OpenDriverByName(std::string(63, '6').c_str()), 5);
    EXPECT_EQ(drivers.OpenDriverByName(std::string(64, '7').c_str()), -1);
    EXPECT_EQ(drivers.OpenDriverByName((std::string(60, '7') + "...").c_str()), 6);
    // The same name three times: the first whose object can be created.
    EXPECT_EQ(drivers.OpenDriverByName("Same Name"), 3);
    EXPECT_EQ(drivers.OpenDriverByName("same name"), -1);  // case counts
    EXPECT_EQ(drivers.OpenDriverByName("h upper case"), 4);
    EXPECT_EQ(LiveStandInObjects(), 4);
}

TEST_F(asio_host_list, OpensAndClosesRealObjects) {
    const std::wstring id = ClassId(0), name = L"QX-7000 ASIO";
    RegisterClass(id, kServer);
    RegisterDriver(L"QX-7000 ASIO", &id, &name);
    {
        AsioDrivers drivers;
        ASSERT_EQ(drivers.GetDriverCount(), 1);

        // The list's own operations and their result codes.
        IUnknown* object = nullptr;
        EXPECT_EQ(drivers.OpenDriver(0, nullptr), AsioDriverList::kNoOutput);
        EXPECT_EQ(drivers.OpenDriver(1, &object), AsioDriverList::kNoSuchDriver);
        EXPECT_EQ(drivers.OpenDriver(-1, &object), AsioDriverList::kNoSuchDriver);
        EXPECT_EQ(drivers.GetDriverName(0, nullptr, 8), AsioDriverList::kNoOutput);
        ASSERT_EQ(drivers.OpenDriver(0, &object), 0);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(LiveStandInObjects(), 1);
        IUnknown* second = nullptr;
        EXPECT_EQ(drivers.OpenDriver(0, &second), AsioDriverList::kAlreadyOpen);
        EXPECT_EQ(second, nullptr);
        EXPECT_EQ(drivers.CloseDriver(0), 0);
        EXPECT_EQ(LiveStandInObjects(), 0);
        EXPECT_EQ(drivers.CloseDriver(0), 0);
        EXPECT_EQ(drivers.CloseDriver(7), 0);

        // By name: opened once per process until closed.
        const int opened = drivers.OpenDriverByName("QX-7000 ASIO");
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(drivers.OpenDriverByName("QX-7000 ASIO"), -1);
        drivers.CloseDriverByIndex(5);  // not open: nothing
        EXPECT_EQ(LiveStandInObjects(), 1);
        drivers.CloseDriverByIndex(opened);
        EXPECT_EQ(LiveStandInObjects(), 0);
        drivers.CloseDriverByIndex(opened);
        EXPECT_EQ(drivers.OpenDriverByName("QX-7000 ASIO"), 0);
        EXPECT_EQ(LiveStandInObjects(), 1);
    }
    // The list's destruction releases what is still open.
    EXPECT_EQ(LiveStandInObjects(), 0);
}

TEST_F(asio_host_list, ReadsTheListOnce) {
    const std::wstring id = ClassId(0), name = L"QX-7000 ASIO";
    AsioDrivers& instance = AsioDrivers::Instance();
    EXPECT_EQ(&instance, &AsioDrivers::Instance());
    RegisterClass(id, kServer);
    RegisterDriver(L"QX-7000 ASIO", &id, &name);
    EXPECT_EQ(instance.GetDriverCount(), 0);  // built before the registration
    EXPECT_EQ(instance.OpenDriverByName("QX-7000 ASIO"), -1);
}

}  // namespace
