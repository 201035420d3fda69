#pragma once
// The language face and the three GDI fonts of the label bitmaps (four times the final size).
#include <windows.h>

#include <string>

#include "win32/handles.hpp"

// wantedOrEmpty: the language's face name (string 105), "Arial" when empty or null. Answers it
// when a font family of exactly that name (letter case included) is installed, else the face
// of the stock DEFAULT_GUI_FONT.
std::wstring ChooseLanguageFace(HDC dc, const wchar_t* wantedOrEmpty);

struct LabelFonts {
    win32::GdiFont labelFont;      // Arial, 12 px final size
    win32::GdiFont textFont;       // language face, 12 px
    win32::GdiFont largeTextFont;  // language face, 13 px
};

// bold: the language's texts are bold (Chinese and Korean).
LabelFonts CreateLabelFonts(const wchar_t* face, bool bold);
