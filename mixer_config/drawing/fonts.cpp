/*
 * Settles which installed face the language's texts use and creates the GDI fonts for label
 * bitmaps. ChooseLanguageFace walks the installed families through the MatchFace callback; the
 * name it returns suits CreateLabelFonts as its face.
 */
#include "mixer_config/drawing/fonts.hpp"

#include <cwchar>

namespace {

struct FaceSearch {
    const wchar_t* wanted;
    bool found;
};

int CALLBACK MatchFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM context) {
    auto* search = reinterpret_cast<FaceSearch*>(context);
    if (std::wcscmp(font->lfFaceName, search->wanted) == 0) {
        search->found = true;
        // Returning 0 ends the enumeration early; any other value continues it.
        return 0;  // enough
    }
    return 1;
}

win32::GdiFont MakeFont(int height, int weight, const wchar_t* face) {
    LOGFONTW font = {};
    // Callers pass negative heights, which GDI takes as character height rather than cell height:
    // -48 is 4 x 12 pixels, -52 is 4 x 13.
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    // Copies at most 31 characters; the zeroed structure supplies the terminator.
    if (face) std::wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return win32::GdiFont(::CreateFontIndirectW(&font));
}

}  // namespace

std::wstring ChooseLanguageFace(HDC dc, const wchar_t* wantedOrEmpty) {
    const wchar_t* wanted = wantedOrEmpty && *wantedOrEmpty ? wantedOrEmpty : L"Arial";
    LOGFONTW all = {};
    all.lfCharSet = DEFAULT_CHARSET;  // every family, every charset
    FaceSearch search = {wanted, false};
    ::EnumFontFamiliesExW(dc, &all, MatchFace, reinterpret_cast<LPARAM>(&search), 0);
    if (search.found) return wanted;
    LOGFONTW gui = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    return gui.lfFaceName;
}

LabelFonts CreateLabelFonts(const wchar_t* face, bool bold) {
    const int weight = bold ? FW_BOLD : FW_NORMAL;
    LabelFonts fonts;
    // This font stays regular Arial whatever `face` and `bold` say.
    fonts.labelFont = MakeFont(-48, FW_NORMAL, L"Arial");
    fonts.textFont = MakeFont(-48, weight, face);
    fonts.largeTextFont = MakeFont(-52, weight, face);
    return fonts;
}
