#include "tests/support/printf_conversions.hpp"

namespace qx_res_test {
namespace {

bool IsIn(wchar_t c, std::wstring_view set) { return set.find(c) != std::wstring_view::npos; }

}  // namespace

std::vector<std::wstring> FormatSpecifiers(std::wstring_view format) {
    std::vector<std::wstring> specs;
    size_t i = 0;
    while ((i = format.find(L'%', i)) != std::wstring_view::npos) {
        ++i;
        if (i < format.size() && format[i] == L'%') {
            specs.push_back(L"%");
            ++i;
            continue;
        }
        while (i < format.size() && IsIn(format[i], L"-+ #0")) ++i;              // flags
        if (i < format.size() && format[i] == L'*') ++i;                           // width
        else while (i < format.size() && IsIn(format[i], L"0123456789")) ++i;
        if (i < format.size() && format[i] == L'.') {                              // precision
            ++i;
            if (i < format.size() && format[i] == L'*') ++i;
            else while (i < format.size() && IsIn(format[i], L"0123456789")) ++i;
        }
        std::wstring type;
        // Length modifiers, including the Microsoft ones (w, I, I32, I64).
        static const std::wstring_view kLengths[] = {L"I64", L"I32", L"hh", L"ll", L"h", L"l",
                                                     L"j", L"z", L"t", L"L", L"w", L"I"};
        for (std::wstring_view length : kLengths) {
            if (format.substr(i, length.size()) == length) {
                type = std::wstring(length);
                i += length.size();
                break;
            }
        }
        if (i < format.size() && IsIn(format[i], L"diouxXeEfFgGaAcspnSC")) {
            type += format[i];
            ++i;
            specs.push_back(type);
        } else {
            specs.push_back(L"?");
        }
    }
    return specs;
}

}  // namespace qx_res_test
