#include "common/core/language_choice.hpp"

namespace lang {

namespace {
constexpr int kPrimaryMask = 0x3FF;
constexpr int kChinesePrimary = 4;

// Sublanguages written in Traditional characters.
constexpr int kSubTaiwan = 0x01;
constexpr int kSubHongKong = 0x03;
constexpr int kSubMacau = 0x05;
constexpr int kSubTraditional = 0x1F;  // 0x7C04, the Traditional script as a whole
}  // namespace

bool IsChineseLanguage(int languageId) { return (languageId & kPrimaryMask) == kChinesePrimary; }

int NearestChineseTable(int languageId) {
    if (!IsChineseLanguage(languageId)) return languageId;
    switch ((languageId >> 10) & 0x3F) {
    case kSubTaiwan:
    case kSubHongKong:
    case kSubMacau:
    case kSubTraditional:
        return kTraditionalChinese;
    default:
        return kSimplifiedChinese;
    }
}

}  // namespace lang
