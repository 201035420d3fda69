/*
 * Builds the filled text in one pass over the format, with `next` pointing at the first unused
 * argument. A place that matches that argument's kind consumes it; anything else is copied and
 * leaves it for a later place. Inserted text goes straight to the output, so a percent sign inside
 * it is never taken as a conversion.
 */
#include "common/core/text_format.hpp"

namespace textfmt {

namespace {

void AppendNumber(std::wstring& out, int number) {
    // Through unsigned so that the most negative int needs no negation.
    unsigned magnitude = static_cast<unsigned>(number);
    if (number < 0) {
        out += L'-';
        magnitude = 0u - magnitude;
    }
    wchar_t digits[12];
    int count = 0;
    // Runs at least once, so 0 still yields a digit; the digits come out lowest first and are
    // appended in reverse.
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    while (count) out += digits[--count];
}

}  // namespace

std::wstring Format(std::wstring_view format, std::initializer_list<Arg> args) {
    std::wstring out;
    out.reserve(format.size() + 16);
    const Arg* next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const wchar_t c = format[i];
        if (c != L'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const std::wstring_view rest = format.substr(i + 1);
        const bool haveArg = next != args.end();
        std::size_t length = 0;  // characters after '%' of a conversion we fill
        if (rest[0] == L'%') {
            out += L'%';
            i += 1;
            continue;
        }
        if (rest[0] == L'd' && haveArg && !next->IsText()) {
            AppendNumber(out, next->Number());
            length = 1;
        } else if (haveArg && next->IsText()) {
            if (rest[0] == L's') length = 1;
            else if (rest.size() >= 2 && (rest[0] == L'l' || rest[0] == L'w') && rest[1] == L's') length = 2;
            if (length) out += next->Text();
        }
        if (length == 0) {
            out += c;  // kept as it stands
            continue;
        }
        ++next;
        // Stops on the conversion's last character; the loop's own increment steps past it.
        i += length;
    }
    return out;
}

}  // namespace textfmt
