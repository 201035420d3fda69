// Reading and replacing settings files on a real file system, under wine.
#include "mixer_config/settings/win/settings_file_io.hpp"

#include "mixer_config/settings/core/settings_file.hpp"
#include "win32/file_replace.hpp"
#include "win32/handles.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using settings::ReadProblem;

// A fresh folder of its own under the temporary folder, removed with what it holds.
class SettingsFileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t base[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, base);
        // A folder nobody else has: wine hands out process ids again soon.
        LARGE_INTEGER now{};
        ::QueryPerformanceCounter(&now);
        folder_ = std::wstring(base) + L"qx-settings-io-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                  std::to_wstring(now.QuadPart) + L"\\";
        ASSERT_TRUE(::CreateDirectoryW(folder_.c_str(), nullptr));
    }
    void TearDown() override {
        for (const auto& name : Files()) ::DeleteFileW((folder_ + name).c_str());
        ::RemoveDirectoryW((folder_ + L"sub").c_str());
        ::RemoveDirectoryW(folder_.c_str());
    }

    std::wstring Path(const wchar_t* name) const { return folder_ + name; }

    static void Put(const std::wstring& path, const std::string& bytes) {
        win32::FileHandle file{::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)};
        ASSERT_TRUE(file);
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    }

    std::vector<std::wstring> Files() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found{};
        HANDLE find = ::FindFirstFileW((folder_ + L"*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
        return names;
    }

    std::wstring folder_;
};

TEST_F(SettingsFileIoTest, ReadsAFileAndRefusesWhatCannotBeOne) {
    const std::string text = "QX-7000 settings file, format 1\r\nASIOBufferBlocks = 4\r\n";
    Put(Path(L"a.qx7000"), text);
    auto read = settings::ReadSettingsFile(Path(L"a.qx7000"));
    EXPECT_EQ(read.problem, ReadProblem::None);
    EXPECT_EQ(read.bytes, text);

    ASSERT_TRUE(::CreateDirectoryW(Path(L"sub").c_str(), nullptr));
    EXPECT_EQ(settings::ReadSettingsFile(Path(L"sub")).problem, ReadProblem::IsFolder);
    EXPECT_EQ(settings::ReadSettingsFile(Path(L"missing.qx7000")).problem, ReadProblem::CannotRead);

    // Held open by another program that shares nothing.
    {
        win32::FileHandle holder{
            ::CreateFileW(Path(L"a.qx7000").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)};
        ASSERT_TRUE(holder);
        EXPECT_EQ(settings::ReadSettingsFile(Path(L"a.qx7000")).problem, ReadProblem::Locked);
    }
    // (A locked byte range reads as Locked too on Windows; wine does not enforce range locks on reads.)
    EXPECT_EQ(settings::ReadSettingsFile(Path(L"a.qx7000")).problem, ReadProblem::None);
}

// 10 MB or more is refused from its size, before a byte is read; one byte less is read.
TEST_F(SettingsFileIoTest, RefusesTenMegabytesFromTheSize) {
    for (const LONGLONG size : {static_cast<LONGLONG>(settings::kMaxFileBytes), static_cast<LONGLONG>(settings::kMaxFileBytes - 1)}) {
        {
            win32::FileHandle file{::CreateFileW(Path(L"big.qx7000").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)};
            ASSERT_TRUE(file);
            LARGE_INTEGER at{};
            at.QuadPart = size;
            ASSERT_TRUE(::SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN));
            ASSERT_TRUE(::SetEndOfFile(file.get()));
        }
        const auto read = settings::ReadSettingsFile(Path(L"big.qx7000"));
        EXPECT_EQ(read.problem, size >= static_cast<LONGLONG>(settings::kMaxFileBytes) ? ReadProblem::TooLarge : ReadProblem::None);
        EXPECT_EQ(static_cast<LONGLONG>(read.bytes.size()), read.problem == ReadProblem::None ? size : 0);
    }
}

TEST_F(SettingsFileIoTest, SavesThroughATemporaryFileAndReplaces) {
    const std::wstring target = Path(L"club.qx7000");
    ASSERT_TRUE(settings::WriteSettingsFile(target, "first"));
    EXPECT_EQ(settings::ReadSettingsFile(target).bytes, "first");
    ASSERT_TRUE(settings::WriteSettingsFile(target, "second, longer"));
    EXPECT_EQ(settings::ReadSettingsFile(target).bytes, "second, longer");
    EXPECT_EQ(Files(), std::vector<std::wstring>{L"club.qx7000"});  // no temporary file left
}

// A save that cannot put its file in place leaves the old file as it was, and nothing else.
TEST_F(SettingsFileIoTest, AFailedSaveLeavesTheOldFileIntact) {
    const std::wstring target = Path(L"club.qx7000");
    Put(target, "old contents");
    {
        // Another program has the file open and lets nobody delete or rename it.
        win32::FileHandle holder{::CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                               nullptr, OPEN_EXISTING, 0, nullptr)};
        ASSERT_TRUE(holder);
        EXPECT_FALSE(settings::WriteSettingsFile(target, "new contents"));
    }
    EXPECT_EQ(settings::ReadSettingsFile(target).bytes, "old contents");
    EXPECT_EQ(Files(), std::vector<std::wstring>{L"club.qx7000"});

    EXPECT_FALSE(settings::WriteSettingsFile(Path(L"no-such-folder\\x.qx7000"), "x"));
    ASSERT_TRUE(::CreateDirectoryW(Path(L"sub").c_str(), nullptr));
    EXPECT_FALSE(settings::WriteSettingsFile(Path(L"sub"), "x"));
    EXPECT_EQ(Files(), std::vector<std::wstring>{L"club.qx7000"});
}

// A read-only file is kept as it was, attribute and all, on every platform: wine would let the
// rename replace it.
TEST_F(SettingsFileIoTest, AReadOnlyFileIsKept) {
    const std::wstring target = Path(L"club.qx7000");
    Put(target, "old contents");
    ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(settings::WriteSettingsFile(target, "new contents"));
    EXPECT_EQ(win32::ReplaceFileContents(target, "x", 1), win32::ReplaceResult::ReadOnly);
    EXPECT_EQ(::GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(settings::ReadSettingsFile(target).bytes, "old contents");
    EXPECT_EQ(Files(), std::vector<std::wstring>{L"club.qx7000"});
}

// The new file's name is ours to choose beside the target, and never one that is there: names
// already taken (another save, a file of someone else) are passed over and left alone.
TEST_F(SettingsFileIoTest, TheNewFileBesideTheTargetIsMadeNew) {
    const std::wstring target = Path(L"club.qx7000");
    Put(target, "old contents");
    const std::wstring taken[] = {win32::TemporaryNameBeside(target, 0), win32::TemporaryNameBeside(target, 1)};
    for (const auto& name : taken) {
        EXPECT_EQ(name.compare(0, target.size(), target), 0);
        Put(name, "someone else's");
    }
    ASSERT_TRUE(settings::WriteSettingsFile(target, "new contents"));
    EXPECT_EQ(settings::ReadSettingsFile(target).bytes, "new contents");
    for (const auto& name : taken) EXPECT_EQ(settings::ReadSettingsFile(name).bytes, "someone else's");
    EXPECT_EQ(Files().size(), 3u);

    // Every name taken: the save fails and the target stays.
    for (unsigned attempt = 2; attempt < win32::kTemporaryNameAttempts; ++attempt)
        Put(win32::TemporaryNameBeside(target, attempt), "taken");
    EXPECT_FALSE(settings::WriteSettingsFile(target, "newer"));
    EXPECT_EQ(settings::ReadSettingsFile(target).bytes, "new contents");
    EXPECT_EQ(Files().size(), 1u + win32::kTemporaryNameAttempts);
}

// A folder deeper than MAX_PATH: the save works as far as the platform opens such paths (wine
// does; Windows without long paths does not) and never overruns a buffer, leaves the target
// empty or leaves a file beside it.
TEST_F(SettingsFileIoTest, ADeepFolderSavesOrFailsWholly) {
    const std::wstring outer = folder_ + std::wstring(200, L'f');
    const std::wstring inner = outer + L"\\" + std::wstring(94, L'g');
    ASSERT_TRUE(::CreateDirectoryW(outer.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(inner.c_str(), nullptr));
    const std::wstring target = inner + L"\\k.qx7000";
    ASSERT_GT(target.size(), static_cast<std::size_t>(MAX_PATH));
    Put(target, "old contents");
    const bool saved = settings::WriteSettingsFile(target, "new contents");
    EXPECT_EQ(settings::ReadSettingsFile(target).bytes, saved ? "new contents" : "old contents");
    EXPECT_TRUE(saved) << "wine opens paths longer than MAX_PATH";
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE find = ::FindFirstFileW((inner + L"\\*").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    EXPECT_EQ(names, std::vector<std::wstring>{L"k.qx7000"});
    ::DeleteFileW(target.c_str());
    ::RemoveDirectoryW(inner.c_str());
    ::RemoveDirectoryW(outer.c_str());
}

TEST_F(SettingsFileIoTest, MakesPathsAbsolute) {
    ASSERT_TRUE(::SetCurrentDirectoryW(folder_.c_str()));
    EXPECT_EQ(settings::AbsolutePath(L"x-Auto.qx7000").value_or(L"?"), folder_ + L"x-Auto.qx7000");
    EXPECT_EQ(settings::AbsolutePath(L"C:\\a\\..\\b.qx7000").value_or(L"?"), L"C:\\b.qx7000");
    // Rooted on the current drive: made absolute on it.
    EXPECT_EQ(settings::AbsolutePath(L"\\sets\\a.qx7000").value_or(L"?"), folder_.substr(0, 2) + L"\\sets\\a.qx7000");
    // What the system makes no path of a drive's root or a share: no path at all.
    for (const wchar_t* bad : {L" ", L"   ", L""}) EXPECT_FALSE(settings::AbsolutePath(bad).has_value()) << bad;
    wchar_t base[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, base);
    ::SetCurrentDirectoryW(base);
}

}  // namespace
