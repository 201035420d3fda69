#pragma once
// The machine's ASIO driver registrations, and the drivers this process opened. Creating a
// driver's COM object is the test that it is installed: no operation of the object is called,
// so the object is held as its IUnknown (it is asked for with its class id as interface id).
// COM is the calling thread's business: its owner enters an apartment (win32::ComApartment)
// before the list is built and leaves it only after the list is gone.
#include "asio_host/core/driver_name.hpp"
#include "asio_host/critical_section.hpp"
#include "win32/com.hpp"

#include <windows.h>
#include <unknwn.h>

#include <list>
#include <vector>

// One usable registration under HKEY_LOCAL_MACHINE\software\asio, in enumeration order.
struct AsioDriverEntry {
    int driverId = 0;             // position in the list, from 0
    CLSID classId{};              // all zero when the "clsid" text does not parse
    char path[512] = {};          // declared for the server path; stays empty
    char name[asio_names::kNameFieldSize] = {};  // "description", or the key name
    win32::ComPtr<IUnknown> driverObject;
};

class AsioDriverList {
public:
    // Result codes of the list operations; other non-zero values are COM creation failures.
    static constexpr long kOk = 0;
    static constexpr long kNoOutput = -5001;
    static constexpr long kAlreadyOpen = -5002;
    static constexpr long kNoSuchDriver = -5003;

    AsioDriverList();
    virtual ~AsioDriverList();
    AsioDriverList(const AsioDriverList&) = delete;
    AsioDriverList& operator=(const AsioDriverList&) = delete;

    int GetDriverCount() const { return count_; }
    long GetDriverName(int id, char* buffer, int size) const;
    long OpenDriver(int id, IUnknown** out);
    long CloseDriver(int id);

private:
    AsioDriverEntry* FindEntry(int id);
    const AsioDriverEntry* FindEntry(int id) const;

    std::vector<AsioDriverEntry> entries_;
    int count_ = 0;
};

class AsioDrivers : public AsioDriverList {
public:
    // The process-wide object, built on the first call. All its operations run on the thread
    // that built it, which destroys it with DestroyInstance before it leaves its apartment; one
    // never destroyed lives as long as the process (at exit a thread may still be inside a driver).
    static AsioDrivers& Instance();
    static void DestroyInstance();

    AsioDrivers() = default;
    ~AsioDrivers() override;

    // Driver id of the first registration of that exact name whose object could be created,
    // or -1 (also when this process already holds a driver of that name open).
    int OpenDriverByName(const char* name);
    // Releases a driver opened by OpenDriverByName; an id that is not open does nothing.
    void CloseDriverByIndex(int id);

private:
    struct OpenedDriver {
        int driverId;
        IUnknown* driverObject;  // held by the list's entry
    };
    std::list<OpenedDriver> opened_;
    comm::CriticalSection lock_;  // kept for callers on other threads; no operation here takes it
};
