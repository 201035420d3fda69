#include "asio_host/asio_drivers.hpp"

#include "asio_host/core/driver_name.hpp"
#include "win32/handles.hpp"

#include <objbase.h>

#include <cstring>
#include <utility>

namespace {

// Reads a string value into `buffer` (`size` bytes); false when it is missing or does not fit
// with its terminator. The text is always terminated, also when the stored value was not.
bool ReadText(HKEY key, const char* valueName, char* buffer, DWORD size) {
    DWORD bytes = size;
    if (RegQueryValueExA(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &bytes) !=
        ERROR_SUCCESS)
        return false;
    if (bytes < size) {
        buffer[bytes] = '\0';
        return true;
    }
    return buffer[size - 1] == '\0';
}

win32::RegKey OpenForReading(HKEY parent, const char* subkey) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    return win32::RegKey(key);
}

bool IsAnsiLeadByte(unsigned char c) { return IsDBCSLeadByte(c) != FALSE; }

// The class must be registered in this process's view with a server file that exists. The first
// class key whose lower-case name equals the lower-case id decides.
bool ServerExists(char* classIdText) {
    asio_names::ToLowerAscii(classIdText);
    const win32::RegKey classes = OpenForReading(HKEY_CLASSES_ROOT, "clsid");
    if (!classes) return false;
    char keyName[512];
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof keyName;
        if (RegEnumKeyExA(classes.get(), index, keyName, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            return false;
        asio_names::ToLowerAscii(keyName);
        if (std::strcmp(keyName, classIdText) != 0) continue;

        const win32::RegKey classKey = OpenForReading(classes.get(), keyName);
        if (!classKey) return false;
        const win32::RegKey server = OpenForReading(classKey.get(), "InprocServer32");
        if (!server) return false;
        char path[512];
        if (!ReadText(server.get(), nullptr, path, sizeof path)) return false;
        return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
    }
}

}  // namespace

AsioDriverList::AsioDriverList() {
    const win32::RegKey asio = OpenForReading(HKEY_LOCAL_MACHINE, "software\\asio");
    if (asio) {
        char keyName[128];
        for (DWORD index = 0;; ++index) {
            // A name that does not fit ends the list like its end does.
            DWORD length = sizeof keyName;
            if (RegEnumKeyExA(asio.get(), index, keyName, &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            const win32::RegKey registration = OpenForReading(asio.get(), keyName);
            if (!registration) continue;
            char classIdText[256];
            if (!ReadText(registration.get(), "clsid", classIdText, sizeof classIdText)) continue;
            char serverId[256];
            std::memcpy(serverId, classIdText, sizeof serverId);
            if (!ServerExists(serverId)) continue;

            AsioDriverEntry entry;
            entry.driverId = static_cast<int>(entries_.size());
            wchar_t wideId[100];
            if (MultiByteToWideChar(CP_ACP, 0, classIdText, -1, wideId, 100) == 0 ||
                FAILED(CLSIDFromString(wideId, &entry.classId)))
                entry.classId = CLSID{};
            char description[256];
            const char* name = ReadText(registration.get(), "description", description, sizeof description)
                                   ? description
                                   : keyName;
            asio_names::CopyToNameField(name, std::strlen(name), entry.name, IsAnsiLeadByte);
            entries_.push_back(std::move(entry));
        }
    }
    count_ = static_cast<int>(entries_.size());
}

AsioDriverList::~AsioDriverList() {
    // Released from the last entry to the first.
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) entry->driverObject.reset();
    entries_.clear();
}

AsioDriverEntry* AsioDriverList::FindEntry(int id) {
    return id >= 0 && id < count_ ? &entries_[static_cast<std::size_t>(id)] : nullptr;
}

const AsioDriverEntry* AsioDriverList::FindEntry(int id) const {
    return id >= 0 && id < count_ ? &entries_[static_cast<std::size_t>(id)] : nullptr;
}

long AsioDriverList::GetDriverName(int id, char* buffer, int size) const {
    if (!buffer) return kNoOutput;
    const AsioDriverEntry* entry = FindEntry(id);
    if (!entry) return kNoSuchDriver;
    asio_names::CopyShortenedName(entry->name, buffer, size);
    return kOk;
}

long AsioDriverList::OpenDriver(int id, IUnknown** out) {
    if (!out) return kNoOutput;
    AsioDriverEntry* entry = FindEntry(id);
    if (!entry) return kNoSuchDriver;
    if (entry->driverObject) return kAlreadyOpen;
    win32::ComPtr<IUnknown> object;
    const HRESULT result =
        CoCreateInstance(entry->classId, nullptr, CLSCTX_INPROC_SERVER, entry->classId, object.put_void());
    if (FAILED(result)) return result;
    if (!object) return E_POINTER;  // a server that reports success without an object
    entry->driverObject = std::move(object);
    *out = entry->driverObject.get();
    return kOk;
}

long AsioDriverList::CloseDriver(int id) {
    AsioDriverEntry* entry = FindEntry(id);
    if (entry) entry->driverObject.reset();
    return kOk;
}

namespace {
AsioDrivers* theInstance = nullptr;
}

AsioDrivers& AsioDrivers::Instance() {
    if (!theInstance) theInstance = new AsioDrivers;
    return *theInstance;
}

void AsioDrivers::DestroyInstance() {
    delete theInstance;
    theInstance = nullptr;
}

AsioDrivers::~AsioDrivers() {
    // The objects themselves are released by the list's destruction.
    opened_.clear();
}

int AsioDrivers::OpenDriverByName(const char* name) {
    if (!name) return -1;
    char entryName[64];
    for (const OpenedDriver& driver : opened_) {
        if (GetDriverName(driver.driverId, entryName, sizeof entryName) == kOk && std::strcmp(entryName, name) == 0)
            return -1;
    }
    for (int id = 0; id < GetDriverCount(); ++id) {
        if (GetDriverName(id, entryName, sizeof entryName) != kOk || std::strcmp(entryName, name) != 0) continue;
        IUnknown* object = nullptr;
        if (OpenDriver(id, &object) == kOk) {
            opened_.push_back({id, object});
            return id;
        }
    }
    return -1;
}

void AsioDrivers::CloseDriverByIndex(int id) {
    for (auto driver = opened_.begin(); driver != opened_.end(); ++driver) {
        if (driver->driverId != id) continue;
        CloseDriver(id);
        opened_.erase(driver);
        return;
    }
}
