#pragma once
// Fills a resource text's %d and %s places with our own code, so that a translated text never
// reaches printf: a text with a stray or unexpected conversion cannot read arguments that are
// not there.
#include <initializer_list>
#include <string>
#include <string_view>

namespace textfmt {

// One argument: a number for %d, a text for %s (also written %ls or %ws).
class Arg {
public:
    Arg(int number) noexcept : number_(number) {}  // NOLINT: implicit, for Format(text, {1, 2})
    Arg(std::wstring_view text) noexcept : text_(text), isText_(true) {}
    Arg(const wchar_t* text) noexcept : text_(text ? text : L""), isText_(true) {}

    bool IsText() const noexcept { return isText_; }
    int Number() const noexcept { return number_; }
    std::wstring_view Text() const noexcept { return text_; }

private:
    int number_ = 0;
    std::wstring_view text_;
    bool isText_ = false;
};

// Each %d or %s takes the next argument when it is of that kind; "%%" is one percent sign.
// Any other conversion, a conversion with no argument left or of the other kind, and a
// trailing '%' stay in the text as they stand. Arguments left over are not used.
std::wstring Format(std::wstring_view format, std::initializer_list<Arg> args);

}  // namespace textfmt
