// The driver worker against real registrations of the stand-in server (copied beside this test)
// with each threading model: where COM makes each driver, the bound of the wait, the answers of
// a driver that answers at once, after the bound or not at all, the messages the worker and the
// waiting thread dispatch, and the worker's end. The worker starts before this thread enters
// COM, as the programs have it, so its apartment is the process's main one.
#include "asio_host/driver_worker.hpp"

#include "tests/support/wait_until.hpp"
#include "win32/com.hpp"
#include "win32/module_path.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

using Answer = asio_host::DriverWorker::Answer;

constexpr const wchar_t* kModels[] = {L"none", L"Apartment", L"Both", L"Free", L"Neutral"};
constexpr wchar_t kSettings[] = L"Software\\QxSimAsio";
constexpr DWORD kUntilReleased = 0xFFFFFFFE;

// What creating each model's object answers at once. A free-threaded object is made in the
// multithreaded apartment, and its class id as interface id has no proxy to bring it into the
// worker's: COM refuses it, as it would any single-threaded host's, so it is not installed.
Answer Expected(const wchar_t* model) {
    return std::wstring(model) == L"Free" ? Answer::NotInstalled : Answer::Installed;
}

std::wstring Folder() {
    const std::wstring path = win32::ModuleFilePath();
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring ClassId(int i) {
    const wchar_t* const hex = L"0123456789ABCDEF";
    std::wstring id = L"{7A3101";
    id += hex[(i >> 4) & 15];
    id += hex[i & 15];
    return id + L"-0C05-4A51-9D00-000000000000}";
}
std::string DriverName(const wchar_t* model) {
    std::string name = "QX worker test ";
    for (const wchar_t* c = model; *c; ++c) name += static_cast<char>(*c);
    return name;
}

void SetText(HKEY root, const std::wstring& subkey, const wchar_t* name, const std::wstring& value) {
    ASSERT_EQ(RegSetKeyValueW(root, subkey.c_str(), name, REG_SZ, value.c_str(),
                              static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}
void SetSetting(const wchar_t* name, DWORD value) {
    if (value == 0) {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kSettings, name);
        return;
    }
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kSettings, name, REG_DWORD, &value, sizeof value), ERROR_SUCCESS);
}

// The stand-in registered once per threading model, as the tool's "register --model" does.
void RegisterEveryModel() {
    const std::wstring server = Folder() + L"qxsim_asio_driver.dll";
    for (int i = 0; i < 5; ++i) {
        const std::wstring classKey = L"CLSID\\" + ClassId(i);
        RegDeleteTreeW(HKEY_CLASSES_ROOT, classKey.c_str());
        SetText(HKEY_CLASSES_ROOT, classKey + L"\\InprocServer32", nullptr, server);
        if (std::wstring(kModels[i]) != L"none")
            SetText(HKEY_CLASSES_ROOT, classKey + L"\\InprocServer32", L"ThreadingModel", kModels[i]);
        const std::string name = DriverName(kModels[i]);
        const std::wstring key = L"SOFTWARE\\ASIO\\" + std::wstring(name.begin(), name.end());
        SetText(HKEY_LOCAL_MACHINE, key, L"CLSID", ClassId(i));
    }
}
void UnregisterEveryModel() {
    for (int i = 0; i < 5; ++i) {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"CLSID\\" + ClassId(i)).c_str());
        const std::string name = DriverName(kModels[i]);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (L"SOFTWARE\\ASIO\\" + std::wstring(name.begin(), name.end())).c_str());
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettings);
}

DWORD LastCreationThread() {
    HMODULE module = GetModuleHandleW(L"qxsim_asio_driver.dll");
    if (!module) return 0;
    using Get = DWORD(STDAPICALLTYPE*)();
    auto get = reinterpret_cast<Get>(reinterpret_cast<void*>(GetProcAddress(module, "StandInLastCreationThread")));
    return get ? get() : 0;
}

// Polls a condition (the worker coming back from a released driver); false after 10 s.
template <class F>
bool Eventually(F condition) {
    return testsupport::WaitUntil(condition);
}

// Milliseconds `f` took.
template <class F>
DWORD Timed(F f) {
    const DWORD start = GetTickCount();
    f();
    return GetTickCount() - start;
}

class asio_host_worker : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterEveryModel();
        worker = &asio_host::DriverWorker::Instance();      // first: the main apartment
        apartment = new win32::ComApartment;                // then this thread's, as a window thread's
        release = CreateEventW(nullptr, TRUE, FALSE, L"QxSimAsioRelease");
    }
    static void TearDownTestSuite() {
        SetEvent(release);
        CloseHandle(release);
        delete apartment;
        UnregisterEveryModel();
    }
    void SetUp() override {
        SetSetting(L"CreateDelayMs", 0);
        SetSetting(L"MakesWindow", 0);
        ResetEvent(release);
    }
    // A driver stuck in its creation comes back once released.
    static void ReleaseAndWait() {
        SetEvent(release);
        ASSERT_TRUE(Eventually([] { return !worker->Busy(); })) << "the worker did not come back";
        ResetEvent(release);
    }
    static asio_host::DriverWorker* worker;
    static win32::ComApartment* apartment;
    static HANDLE release;
};
asio_host::DriverWorker* asio_host_worker::worker = nullptr;
win32::ComApartment* asio_host_worker::apartment = nullptr;
HANDLE asio_host_worker::release = nullptr;

}  // namespace

// Every model answers at once; the in-apartment ones, and one without a model, are made on the
// worker's own thread (the main apartment), the free one in the multithreaded apartment.
TEST_F(asio_host_worker, EveryModelAnswersAtOnce) {
    ASSERT_NE(worker->ThreadId(), 0u);
    ASSERT_TRUE(apartment->entered());
    for (const wchar_t* model : kModels) {
        SCOPED_TRACE(testing::Message() << "model " << DriverName(model));
        Answer answer = Answer::NoAnswer;
        const DWORD took = Timed([&] { answer = worker->Ask(DriverName(model).c_str(), 3000); });
        EXPECT_EQ(answer, Expected(model));
        EXPECT_LT(took, 2000u) << "no wait for the bound";
        const std::wstring name = model;
        if (name == L"none" || name == L"Apartment" || name == L"Both") {
            EXPECT_EQ(LastCreationThread(), worker->ThreadId()) << "made in the worker's apartment";
        } else if (name == L"Free") {
            EXPECT_NE(LastCreationThread(), worker->ThreadId()) << "made in the multithreaded apartment";
        }
    }
    EXPECT_EQ(worker->Ask("no such driver", 3000), Answer::NotInstalled);
}

// For every model, a driver that answers at once, after the bound, or never, each followed by
// later entries. A late answer never counts for a later request; a driver still inside its
// creation is not waited for again; once it has come back it is found installed.
TEST_F(asio_host_worker, TheBoundHoldsForEveryModelAndLateAnswersCountForNothing) {
    constexpr DWORD kBound = 300;
    enum class Row { AtOnce, AfterTheBound, Never };
    for (const wchar_t* model : kModels) {
        for (const Row row : {Row::AtOnce, Row::AfterTheBound, Row::Never}) {
            SCOPED_TRACE(testing::Message() << DriverName(model) << ", row " << static_cast<int>(row));
            const std::string name = DriverName(model);
            SetSetting(L"CreateDelayMs", row == Row::AtOnce ? 0 : kUntilReleased);
            Answer first = Answer::Installed;
            const DWORD took = Timed([&] { first = worker->Ask(name.c_str(), kBound); });
            if (row == Row::AtOnce) {
                EXPECT_EQ(first, Expected(model));
                EXPECT_EQ(worker->Ask(name.c_str(), kBound), Expected(model)) << "second entry";
                continue;
            }
            EXPECT_EQ(first, Answer::NoAnswer);
            EXPECT_GE(took + 20, kBound) << "waited for the bound";
            EXPECT_LT(took, kBound + 2000) << "not much longer than the bound";
            EXPECT_TRUE(worker->Busy());
            if (row == Row::Never) {
                // Still inside: the second entry is not waited for.
                Answer second = Answer::Installed;
                const DWORD again = Timed([&] { second = worker->Ask(name.c_str(), kBound); });
                EXPECT_EQ(second, Answer::NoAnswer) << "second entry";
                EXPECT_LT(again, kBound / 2) << "the driver still inside is not waited for again";
                ReleaseAndWait();
                continue;
            }
            // The late answer comes; the second entry meets the driver stuck again:
            // it must wait for its own answer, not take the late one.
            ReleaseAndWait();
            Answer second = Answer::Installed;
            const DWORD again = Timed([&] { second = worker->Ask(name.c_str(), kBound); });
            EXPECT_EQ(second, Answer::NoAnswer) << "second entry: the late answer counted";
            EXPECT_GE(again + 20, kBound);
            ReleaseAndWait();
            // Once it answers in time again, a later entry finds it installed.
            SetSetting(L"CreateDelayMs", 0);
            EXPECT_EQ(worker->Ask(name.c_str(), kBound), Expected(model)) << "third entry";
        }
    }
}

namespace {
std::atomic<DWORD> answeredAt{0};
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        answeredAt = GetTickCount();
        return 7;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

// While a thread waits for a driver that never answers, its windows answer what other threads
// send them, within the wait, not after it.
TEST_F(asio_host_worker, TheWaitingThreadsWindowsAnswerMeanwhile) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QxWorkerTestWindow";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    SetSetting(L"CreateDelayMs", kUntilReleased);
    answeredAt = 0;
    DWORD_PTR reply = 0;
    std::atomic<bool> sent{false};
    std::thread sender([&] {
        // Sent once the wait has begun (the worker is inside the driver by then).
        Eventually([] { return asio_host::DriverWorker::Instance().Busy(); });
        sent = SendMessageTimeoutW(window, WM_APP, 0, 0, SMTO_NORMAL, 10000, &reply) != 0;
    });
    DWORD askEnded = 0;
    const Answer answer = worker->Ask(DriverName(L"Apartment").c_str(), 2000);
    askEnded = GetTickCount();
    sender.join();
    ReleaseAndWait();
    DestroyWindow(window);
    UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
    EXPECT_EQ(answer, Answer::NoAnswer);
    EXPECT_TRUE(sent);
    EXPECT_EQ(reply, 7u);
    ASSERT_NE(answeredAt.load(), 0u);
    EXPECT_LT(static_cast<long>(answeredAt - askEnded), 0L) << "answered only after the wait";
}

// A driver that makes a window in its constructor: the idle worker dispatches its messages.
TEST_F(asio_host_worker, TheIdleWorkerDispatchesADriversWindow) {
    SetSetting(L"MakesWindow", 1);
    ASSERT_EQ(worker->Ask(DriverName(L"Apartment").c_str(), 3000), Answer::Installed);
    const HWND window = FindWindowW(L"QxSimAsioDriverWindow", nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), worker->ThreadId());
    DWORD_PTR reply = 1;
    EXPECT_NE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &reply), 0)
        << "the worker does not dispatch while it waits for a request";
}

// Declared last (the tests run in this order, each also alone): the end. The idle worker ends in order (its thread gone, every object released), and
// later requests get no answer.
TEST_F(asio_host_worker, EndsInOrder) {
    ASSERT_EQ(worker->Ask(DriverName(L"Both").c_str(), 3000), Answer::Installed);
    HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, worker->ThreadId());
    ASSERT_NE(thread, nullptr);
    worker->End();
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "End returns once the thread has ended";
    CloseHandle(thread);
    EXPECT_EQ(worker->Ask(DriverName(L"Both").c_str(), 300), Answer::NoAnswer);
}
