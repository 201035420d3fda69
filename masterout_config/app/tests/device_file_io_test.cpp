// The device file in the user's application data under wine: what is written, what is read
// back, and every fault silent (no folder created, nothing overwritten that cannot be).
#include "masterout_config/app/device_file_io.hpp"
#include "masterout_config/app/tests/standin_state.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::DeviceFilePath;
using testsupport::DeviceFolder;
using testsupport::ReadWholeFile;
using testsupport::WriteWholeFile;

// Builds the bytes of a UTF-16 LE file, low byte of each unit first, behind the FF FE mark unless
// `mark` is false: L"D" gives FF FE 44 00. The bytes are put together here by hand, so the
// expected content does not depend on the writer being tested.
std::string Utf16(const std::wstring& text, bool mark = true) {
    std::string bytes = mark ? std::string("\xFF\xFE") : std::string();
    for (wchar_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    return bytes;
}

// The names in the device file's folder.
std::vector<std::wstring> FolderNames() {
    // A missing folder gives an empty list, just as an empty one does. The order is whatever the
    // file system yields, so a comparison with more than one name would need sorting first.
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE find = ::FindFirstFileW((DeviceFolder() + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    return names;
}

// Clear runs before each test as well as after it, so leftovers of an aborted run do no harm.
// Every test therefore starts without the folders, and one that needs them calls MakeFolders
// first.
class DeviceFileIo : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    // The order matters: DeleteFileW refuses a read-only file, so the attribute is reset first,
    // and RemoveDirectoryW takes only empty folders, so they go from the inside out. The file's
    // path is also removed as a folder because one test puts a folder there. Failures are ignored,
    // since usually only some of these exist.
    static void Clear() {
        ::SetFileAttributesW(DeviceFilePath().c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(DeviceFilePath().c_str());
        ::RemoveDirectoryW(DeviceFilePath().c_str());
        ::RemoveDirectoryW(DeviceFolder().c_str());
        ::RemoveDirectoryW((testsupport::AppDataFolder() + L"\\Velmora").c_str());
    }
    // CreateDirectoryW makes one level at a time, so the parent comes first.
    static void MakeFolders() {
        ::CreateDirectoryW((testsupport::AppDataFolder() + L"\\Velmora").c_str(), nullptr);
        ::CreateDirectoryW(DeviceFolder().c_str(), nullptr);
    }
};

TEST_F(DeviceFileIo, WithoutItsFoldersNothingIsWrittenOrRead) {
    WriteMasterOutDevice(std::wstring(L"Disable"));
    EXPECT_EQ(::GetFileAttributesW(DeviceFolder().c_str()), INVALID_FILE_ATTRIBUTES) << "a folder was created";
    // No value means no file could be read; a file without text gives an empty string instead.
    EXPECT_FALSE(ReadMasterOutDevice().has_value());
}

TEST_F(DeviceFileIo, WrittenTextsReadBackAndNoneLeavesTheMark) {
    MakeFolders();
    // No device still writes a file, holding the mark alone. The L"?" fallback below tells that
    // empty text from a failed read.
    WriteMasterOutDevice(std::nullopt);
    EXPECT_EQ(ReadWholeFile(DeviceFilePath()), "\xFF\xFE");
    EXPECT_EQ(ReadMasterOutDevice().value_or(L"?"), L"");
    WriteMasterOutDevice(std::wstring(L"Line\r\nOut - USB"));
    // CR and LF each become a space, hence two spaces; the text stays on the one line the reader
    // takes.
    EXPECT_EQ(ReadWholeFile(DeviceFilePath()), Utf16(L"Line  Out - USB"));
    EXPECT_EQ(ReadMasterOutDevice().value_or(L"?"), L"Line  Out - USB");
    // 1023 characters is the longest line the reader returns, as the 10 MB case below shows.
    WriteMasterOutDevice(std::wstring(1023, L'x'));
    EXPECT_EQ(ReadMasterOutDevice().value_or(L"?"), std::wstring(1023, L'x'));
}

TEST_F(DeviceFileIo, OddFilesReadAsDefinedLines) {
    MakeFolders();
    std::string big = Utf16(L"Disable");
    // Mark and text take 2 + 14 = 16 bytes and the rest is 'x', so each further pair of bytes
    // reads as the unit 0x7878. The line is cut at 7 + 1016 = 1023 units.
    big.resize(10 * 1024 * 1024, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        // The expected first line: CR LF arrives as a single \n, which is kept, and nothing after
        // it is read.
        std::wstring line;
    } cases[] = {
        {"several lines", Utf16(L"Speakers - A\r\nDisable"), L"Speakers - A\n"},
        {"line feed at the end", Utf16(L"Disable\n"), L"Disable\n"},
        {"other letter case", Utf16(L"disable"), L"disable"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" "Caf\xC3\xA9 - \xE4\xB8\xAD\r\nDisable", L"Caf\x00E9 - \x4E2D\n"},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", L""},
        {"no mark: 8-bit text", "Disable", L"Disable"},
        {"no mark: 8-bit text, several lines", "Speakers - A\r\nDisable", L"Speakers - A\n"},
        {"no mark: UTF-16 LE reads as 8-bit text up to its first NUL", Utf16(L"Disable", false), L"D"},
        {"odd length", Utf16(L"Disable") + "\x01", L"Disable"},
        {"10 MB", big, L"Disable" + std::wstring(1016, static_cast<wchar_t>(0x7878))},
        {"empty", "", L""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteWholeFile(DeviceFilePath(), c.bytes)) << c.what;
        EXPECT_EQ(ReadMasterOutDevice().value_or(L"<nothing>"), c.line) << c.what;
    }
}

// A file without a mark is text of the ANSI code page, converted as the library's device texts
// are; in Windows-1252, the code page of this test's locale, E9 is é and 80 is the euro sign.
TEST_F(DeviceFileIo, AFileWithoutAMarkIsReadInTheAnsiCodePage) {
    if (::GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is " << ::GetACP() << ", not 1252";
    MakeFolders();
    ASSERT_TRUE(WriteWholeFile(DeviceFilePath(), "Caf\xE9 \x80 - USB"));
    EXPECT_EQ(ReadMasterOutDevice().value_or(L"<nothing>"), L"Caf\x00E9 \x20AC - USB");
    // The same bytes through AnsiToUtf16 must give the same text, or a saved device would no
    // longer match its list entry.
    EXPECT_EQ(AnsiToUtf16("Caf\xE9 \x80 - USB"), L"Caf\x00E9 \x20AC - USB");
}

TEST_F(DeviceFileIo, AFolderInItsPlaceStaysAsItIs) {
    MakeFolders();
    // A folder bearing the file's name can be neither replaced nor read as a file.
    ASSERT_TRUE(::CreateDirectoryW(DeviceFilePath().c_str(), nullptr));
    WriteMasterOutDevice(std::wstring(L"Disable"));
    EXPECT_EQ(::GetFileAttributesW(DeviceFilePath().c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_FALSE(ReadMasterOutDevice().has_value());
}

TEST_F(DeviceFileIo, AReadOnlyFileStaysAsItIs) {
    MakeFolders();
    ASSERT_TRUE(WriteWholeFile(DeviceFilePath(), Utf16(L"Speakers - A")));
    ASSERT_TRUE(::SetFileAttributesW(DeviceFilePath().c_str(), FILE_ATTRIBUTE_READONLY));
    // The writer checks the attribute itself: root under wine would write through it.
    WriteMasterOutDevice(std::wstring(L"Disable"));
    EXPECT_EQ(ReadWholeFile(DeviceFilePath()), Utf16(L"Speakers - A"));
    EXPECT_EQ(ReadMasterOutDevice().value_or(L"?"), L"Speakers - A");
    EXPECT_EQ(::GetFileAttributesW(DeviceFilePath().c_str()) & FILE_ATTRIBUTE_READONLY,
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    // No second file may be left beside the refused one either.
    EXPECT_EQ(FolderNames(), std::vector<std::wstring>{L"pcmasterout_device.txt"});
    ASSERT_TRUE(::SetFileAttributesW(DeviceFilePath().c_str(), FILE_ATTRIBUTE_NORMAL));
}

// Another program holds the file open and lets nobody rename over it: the old text stays whole,
// and the new file made beside it is gone again.
TEST_F(DeviceFileIo, AFileHeldOpenStaysWholeAndNothingIsLeftBeside) {
    MakeFolders();
    ASSERT_TRUE(WriteWholeFile(DeviceFilePath(), Utf16(L"Speakers - A")));
    {
        // Leaving out FILE_SHARE_DELETE is what blocks the rename; reading and writing stay
        // shared.
        HANDLE holder = ::CreateFileW(DeviceFilePath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        WriteMasterOutDevice(std::wstring(L"Disable"));
        ::CloseHandle(holder);
    }
    EXPECT_EQ(ReadWholeFile(DeviceFilePath()), Utf16(L"Speakers - A"));
    EXPECT_EQ(FolderNames(), std::vector<std::wstring>{L"pcmasterout_device.txt"});
    // With the handle closed the same write succeeds, so the open handle alone had stopped it.
    WriteMasterOutDevice(std::wstring(L"Disable"));
    EXPECT_EQ(ReadWholeFile(DeviceFilePath()), Utf16(L"Disable"));
    EXPECT_EQ(FolderNames(), std::vector<std::wstring>{L"pcmasterout_device.txt"});
}

}  // namespace
