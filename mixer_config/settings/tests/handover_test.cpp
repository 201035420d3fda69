/*
 * Checks the messages by which one copy of the program hands a save or load to another: a request
 * with a kind and a path, a reply with an exit code and a text, and a numeric answer carrying an
 * exit code. Encoded messages are decoded again and compared, then damaged ones must be refused.
 * The path helpers are run over tables of cases, and the absolute path rule is also tested through
 * the request decoder.
 */
#include "mixer_config/settings/core/handover.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using settings::kRequestTag;
using settings::RequestKind;

TEST(SettingsHandover, RequestsRoundTrip) {
    // A drive path, a share whose file name holds -Auto, and a path with forward slashes and
    // non-ASCII letters must all come back unchanged.
    const std::u16string paths[] = {u"C:\\sets\\club.qx7000", u"\\\\server\\share\\a-Auto.qx7000",
                                    u"D:/\u30BB\u30C3\u30C8.qx7000"};
    for (const auto& path : paths) {
        for (RequestKind kind : {RequestKind::Save, RequestKind::Load}) {
            const auto bytes = settings::EncodeRequest(kind, path);
            const auto request = settings::DecodeRequest(kRequestTag, bytes.data(), bytes.size());
            ASSERT_TRUE(request.has_value());
            EXPECT_EQ(request->kind, kind);
            EXPECT_EQ(request->path, path);
        }
    }
}

// The receiver trusts nothing of the payload: tag, size, terminator, kind and an absolute path.
TEST(SettingsHandover, RefusesPayloadsThatAreNotOurs) {
    // The damaged payloads below start from this one or are encoded afresh, so each refusal can be
    // traced to a single change.
    const auto good = settings::EncodeRequest(RequestKind::Load, u"C:\\a.qx7000");
    auto decode = [](std::uint32_t tag, const std::vector<std::uint8_t>& bytes) {
        return settings::DecodeRequest(tag, bytes.data(), bytes.size()).has_value();
    };
    EXPECT_TRUE(decode(kRequestTag, good));
    EXPECT_FALSE(decode(kRequestTag + 1, good));
    // A null pointer must be refused even when the size given with it is a plausible one.
    EXPECT_FALSE(settings::DecodeRequest(kRequestTag, nullptr, good.size()));
    auto cut = good;
    cut.pop_back();  // odd size
    EXPECT_FALSE(decode(kRequestTag, cut));
    // The size is even again after the second byte goes, so this refusal has to come from the
    // missing terminator and not from the size test.
    cut.pop_back();  // no terminator
    EXPECT_FALSE(decode(kRequestTag, cut));
    auto inner = good;
    inner[6] = 0, inner[7] = 0;  // a NUL inside the path
    EXPECT_FALSE(decode(kRequestTag, inner));
    auto kind = good;
    kind[0] = 3;
    EXPECT_FALSE(decode(kRequestTag, kind));
    // Encoding does not stop a relative or empty path; the refusal is expected on the receiving
    // side.
    EXPECT_FALSE(decode(kRequestTag, settings::EncodeRequest(RequestKind::Load, u"relative.qx7000")));
    EXPECT_FALSE(decode(kRequestTag, settings::EncodeRequest(RequestKind::Load, u"")));
    EXPECT_FALSE(decode(kRequestTag, std::vector<std::uint8_t>(3, 1)));
    // The prefix is three units long, so this path has exactly kMaxPathUnits and must pass; one
    // more unit must not.
    const std::u16string longest = u"C:\\" + std::u16string(settings::kMaxPathUnits - 3, u'a');
    EXPECT_TRUE(decode(kRequestTag, settings::EncodeRequest(RequestKind::Save, longest)));
    EXPECT_FALSE(decode(kRequestTag, settings::EncodeRequest(RequestKind::Save, longest + u"a")));
}

// What another process can open as the same file: a drive with its root, or a share.
TEST(SettingsHandover, AbsolutePathsAreThoseOfADriveOrAShare) {
    const struct {
        const char16_t* path;
        bool absolute;
    } cases[] = {
        {u"C:\\sets\\a.qx7000", true},
        {u"c:/sets/a.qx7000", true},
        {u"Z:\\", true},
        {u"\\\\server\\share\\a.qx7000", true},
        {u"\\\\?\\C:\\very\\long\\a.qx7000", true},
        {u"\\sets\\a.qx7000", false},  // rooted on whatever drive is current
        {u"/sets/a.qx7000", false},
        {u"C:a.qx7000", false},        // relative to drive C's current folder
        {u"C:", false},
        {u"a.qx7000", false},
        {u"..\\a.qx7000", false},
        {u"\\\\\\x", false},
        {u"1:\\a", false},
        {u" ", false},
        {u"", false},
    };
    for (const auto& c : cases) {
        // The path's length is printed on failure as a hint to the row.
        EXPECT_EQ(settings::IsAbsolutePath(c.path), c.absolute) << std::u16string(c.path).size();
        const auto bytes = settings::EncodeRequest(RequestKind::Save, c.path);
        // The decoder must agree with IsAbsolutePath on every row, so a change to one rule has to
        // reach the other.
        EXPECT_EQ(settings::DecodeRequest(kRequestTag, bytes.data(), bytes.size()).has_value(), c.absolute);
    }
}

TEST(SettingsHandover, TheFolderOfAFileKeepsADrivesRoot) {
    // Directly under a root the separator stays, because C: without it means the drive's current
    // folder. Deeper folders lose it, and a bare file name has no folder.
    const struct {
        const char16_t* path;
        const char16_t* folder;  // nullptr: none
    } cases[] = {
        {u"C:\\x.qx7000", u"C:\\"},
        {u"C:/x.qx7000", u"C:/"},
        {u"C:\\Sets\\x.qx7000", u"C:\\Sets"},
        {u"D:\\a\\b\\x.qx7000", u"D:\\a\\b"},
        {u"\\\\server\\share\\x.qx7000", u"\\\\server\\share"},
        {u"x.qx7000", nullptr},
    };
    for (const auto& c : cases) {
        const auto folder = settings::FolderOfFile(c.path);
        // An assertion rather than an expectation, since the folder is dereferenced below whenever
        // the row names one.
        ASSERT_EQ(folder.has_value(), c.folder != nullptr) << std::u16string(c.path).size();
        if (!c.folder) continue;
        EXPECT_EQ(*folder, c.folder);
    }
}

TEST(SettingsHandover, RepliesAndAnswers) {
    // Runs over all exit codes, Done = 0 to BadCommandLine = 7. A new code needs this bound
    // raised, and the 8 used below as an invalid code moved up.
    for (int code = 0; code <= 7; ++code) {
        const auto exit = static_cast<settings::ExitCode>(code);
        const auto reply = settings::EncodeReply(exit, u"line 1\nline 2");
        const auto decoded = settings::DecodeReply(settings::kReplyTag, reply.data(), reply.size());
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->code, exit);
        EXPECT_EQ(decoded->text, u"line 1\nline 2");
        EXPECT_FALSE(settings::DecodeReply(settings::kRequestTag, reply.data(), reply.size()));
        // The exit code also travels as a plain number, without a text, and must survive that
        // route too.
        EXPECT_EQ(settings::ExitCodeOfAnswer(settings::AnswerOf(exit)), exit);
    }
    auto reply = settings::EncodeReply(settings::ExitCode::Done, u"");
    EXPECT_TRUE(settings::DecodeReply(settings::kReplyTag, reply.data(), reply.size()));
    reply[0] = 8;  // no such exit code
    EXPECT_FALSE(settings::DecodeReply(settings::kReplyTag, reply.data(), reply.size()));
    EXPECT_FALSE(settings::DecodeReply(settings::kReplyTag, reply.data(), 3));
    EXPECT_FALSE(settings::ExitCodeOfAnswer(0));  // a window that does not know the request
    EXPECT_FALSE(settings::ExitCodeOfAnswer(1));
    // The marker alone is not enough: 0x40 is 64, beyond the last exit code.
    EXPECT_FALSE(settings::ExitCodeOfAnswer(settings::kAnswerMarker | 0x40));
    // Accepting a request is not a result, so this answer must not be read as an exit code.
    EXPECT_FALSE(settings::ExitCodeOfAnswer(settings::kAnswerAccepted));
}

}  // namespace
