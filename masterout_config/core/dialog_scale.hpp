#pragma once
// The dialog at any display scale: its pixel constants for a DPI, and the controls' places read
// from its template (DIALOGEX) in dialog units, so that a change of DPI lays it out as a start
// at that DPI does.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace masterout {

constexpr int kBaseDpi = 96;

// `pixels` at 96 DPI, at `dpi` (rounded to the nearest pixel, as MulDiv does).
int ScaleToDpi(int pixels, int dpi);

// The dialog's drawing and placing in pixels, at one DPI (at 96 the values the dialog was made with).
struct DialogPixels {
    int connectorLeft;     // the connectors start this far left of the samples text
    int connectorAbove;    // and this far above its top (and the latency text's)
    int connectorDrop;     // down this far
    int connectorRun;      // then right this far
    int commentLinePitch;  // the comment's lines, drawn by itself
    int buttonPadding;     // Standard Setting: its text's width and this
    int buttonMaxWidth;    // at most this wide
};
DialogPixels DialogPixelsForDpi(int dpi);

// A font's height in a LOGFONT made at `fromDpi`, for `toDpi` (a negative height stays negative).
int FontHeightForDpi(int height, int fromDpi, int toDpi);

struct DialogUnitsRect {
    int x = 0, y = 0, cx = 0, cy = 0;
    bool operator==(const DialogUnitsRect& o) const { return x == o.x && y == o.y && cx == o.cx && cy == o.cy; }
};

struct DialogTemplateInfo {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    DialogUnitsRect frame;  // the client area's size in cx, cy
    int pointSize = 0;
    int weight = 0;
    bool italic = false;
    int charset = 0;
    std::u16string face;
    std::vector<DialogUnitsRect> items;  // in template order, which is the children's z-order
};

// An extended dialog template (DLGTEMPLATEEX with DS_SETFONT) as a resource holds it; nothing
// when it is shorter than it says, not extended, or without its font.
std::optional<DialogTemplateInfo> ReadDialogTemplate(const unsigned char* bytes, std::size_t size);

// Dialog units to pixels with the font's base units, as the dialog manager maps them.
struct BaseUnits {
    int x = 0, y = 0;
};
BaseUnits BaseUnitsOf(int alphabetWidth, int textHeight);  // the 52 letters' width, the font's height
int DialogUnitsToPixelsX(int units, BaseUnits base);
int DialogUnitsToPixelsY(int units, BaseUnits base);

}  // namespace masterout
