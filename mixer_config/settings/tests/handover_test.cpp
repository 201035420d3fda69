#include "mixer_config/settings/core/handover.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using settings::kRequestTag;
using settings::RequestKind;

TEST(SettingsHandover, RequestsRoundTrip) {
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
    const auto good = settings::EncodeRequest(RequestKind::Load, u"C:\\a.qx7000");
    auto decode = [](std::uint32_t tag, const std::vector<std::uint8_t>& bytes) {
        return settings::DecodeRequest(tag, bytes.data(), bytes.size()).has_value();
    };
    EXPECT_TRUE(decode(kRequestTag, good));
    EXPECT_FALSE(decode(kRequestTag + 1, good));
    EXPECT_FALSE(settings::DecodeRequest(kRequestTag, nullptr, good.size()));
    auto cut = good;
    cut.pop_back();  // odd size
    EXPECT_FALSE(decode(kRequestTag, cut));
    cut.pop_back();  // no terminator
    EXPECT_FALSE(decode(kRequestTag, cut));
    auto inner = good;
    inner[6] = 0, inner[7] = 0;  // a NUL inside the path
    EXPECT_FALSE(decode(kRequestTag, inner));
    auto kind = good;
    kind[0] = 3;
    EXPECT_FALSE(decode(kRequestTag, kind));
    EXPECT_FALSE(decode(kRequestTag, settings::EncodeRequest(RequestKind::Load, u"relative.qx7000")));
    EXPECT_FALSE(decode(kRequestTag, settings::EncodeRequest(RequestKind::Load, u"")));
    EXPECT_FALSE(decode(kRequestTag, std::vector<std::uint8_t>(3, 1)));
    const std::u16string longest = u"C:\\" + std::u16string(settings::kMaxPathUnits - 3, u'a');
    EXPECT_TRUE(decode(kRequestTag, settings::EncodeRequest(RequestKind::Save, longest)));
    EXPECT_FALSE(decode(kRequestTag, settings::EncodeRequest(RequestKind::Save, longest + u"a")));
}

TEST(SettingsHandover, RepliesAndAnswers) {
    const auto reply = settings::EncodeReply(u"line 1\nline 2");
    EXPECT_EQ(settings::DecodeReply(settings::kReplyTag, reply.data(), reply.size()), u"line 1\nline 2");
    EXPECT_FALSE(settings::DecodeReply(settings::kRequestTag, reply.data(), reply.size()));
    for (int code = 0; code <= 7; ++code) {
        const auto exit = static_cast<settings::ExitCode>(code);
        EXPECT_EQ(settings::ExitCodeOfAnswer(settings::AnswerOf(exit)), exit);
    }
    EXPECT_FALSE(settings::ExitCodeOfAnswer(0));  // a window that does not know the request
    EXPECT_FALSE(settings::ExitCodeOfAnswer(1));
    EXPECT_FALSE(settings::ExitCodeOfAnswer(settings::kAnswerMarker | 0x40));
}

}  // namespace
