// libFuzzer target of the settings file codec: any bytes either decode to settings that
// encode and decode to themselves again, or are refused with a cause (and a line where the
// cause is a line); a refused file never carries settings.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "mixer_config/settings/core/settings_file.hpp"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "settings fuzz: %s\n", what);
    std::abort();
}

void Check(const std::uint8_t* data, std::size_t size);

}  // namespace

// An odd first byte puts the header in front of the rest, so that the fuzzer reaches the
// settings lines without having to find the header first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0 && (data[0] & 1)) {
        std::string text(settings::kHeaderPrefix);
        text += "1\n";
        text.append(reinterpret_cast<const char*>(data + 1), size - 1);
        Check(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    } else {
        Check(data, size);
    }
    return 0;
}

namespace {

void Check(const std::uint8_t* data, std::size_t size) {
    const settings::DecodeResult decoded = settings::Decode(data, size);
    using settings::Refusal;
    if (decoded.error.refusal != Refusal::None) {
        if (decoded.settings) Fail("a refused file carries settings");
        const Refusal r = decoded.error.refusal;
        const bool namesLine = r == Refusal::NotText || r == Refusal::LineTooLong || r == Refusal::Syntax ||
                               r == Refusal::UnknownKey || r == Refusal::DuplicateKey || r == Refusal::OutOfRange;
        if (namesLine && decoded.error.line < 1) Fail("a line refusal without its line");
        if (r == Refusal::DuplicateKey && !(decoded.error.firstLine >= 1 && decoded.error.firstLine < decoded.error.line))
            Fail("duplicate without an earlier line");
        return;
    }
    if (!decoded.settings || decoded.settings->Empty()) Fail("accepted without settings");
    const std::string again = settings::Encode(*decoded.settings);
    const settings::DecodeResult second = settings::Decode(again);
    if (second.error.refusal != Refusal::None) Fail("an encoded file is refused");
    // Texts come back as UTF-16 of valid UTF-8 without control characters: exactly as read,
    // unless longer than a save keeps.
    for (const auto& choice : decoded.settings->choices)
        if (choice && choice->text.size() > settings::kMaxSavedTextUnits) return;
    if (!(*second.settings == *decoded.settings)) Fail("round trip changed the settings");
}

}  // namespace
