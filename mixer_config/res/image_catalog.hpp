#pragma once
// Every picture the program loads: the name it asks the loader for (the resources hold
// the names in upper case; the lookup ignores case) and the natural size in pixels.
// The PNGs come from art/make-images.sh; images_tests/ checks them against this table.
#include <cstddef>
#include <string_view>

struct ImageEntry {
    const wchar_t* name;
    int width;
    int height;
};

inline constexpr ImageEntry kImageCatalog[] = {
    // frame: band, tab strip, and the pictures both mixer pages share
    {L"logo", 150, 30},
    {L"tab_L-end_on", 22, 26},
    {L"tab_L-end_off", 22, 26},
    {L"tab_C_on", 2, 26},
    {L"tab_C_off", 2, 26},
    {L"tab_L_on", 22, 26},
    {L"tab_R_on", 22, 26},
    {L"tab_R_off", 22, 26},
    {L"tab_R-end_on", 22, 26},
    {L"tab_R-end_off", 22, 26},
    {L"CENTERLINE", 7, 471},
    {L"CENTERLINE_OUT", 7, 471},
    {L"pc", 128, 164},
    {L"INPUTSELECTOR", 76, 90},
    {L"mixer", 160, 164},
    {L"caution", 24, 24},

    // MIXER INPUT
    {L"CONNECT_IN", 203, 164},
    {L"ROUTE_PC_IN_VLM_GRAY", 116, 200},
    {L"ROUTE_PC_IN_NOVLM_GRAY", 116, 200},
    {L"ROUTE_PC_IN_VLM_BLUE", 116, 200},
    {L"ROUTE_AI_IN_BLUE", 160, 220},
    {L"ROUTE_AI_IN_VLM_GRAY", 160, 220},
    {L"ROUTE_AI_IN_VLM_BLUE", 160, 220},
    {L"ROUTE_MIXER_IN_BLUE", 40, 20},
    {L"ROUTE_MIXER_IN_GRAY", 40, 20},
    {L"ROUTE_MIXER_IN_VLM_GRAY", 40, 20},
    {L"FRAME_INPUTSELECTOR", 160, 164},

    // MIXER OUTPUT, with the pull-down pieces the whole dialog shares
    {L"CONNECT_OUT", 203, 164},
    {L"ROUTE_PC_OUT_GRAY", 116, 220},
    {L"ROUTE_PC_OUT_VLM_GRAY", 116, 220},
    {L"ROUTE_AI_OUT_BLUE", 160, 220},
    {L"ROUTE_AI_OUT_VLM_BLUE", 160, 220},
    {L"ROUTE_AI_OUT_VLM_GRAY", 160, 220},
    {L"ROUTE_MIXER_OUT_BLUE", 26, 20},
    {L"ROUTE_MIXER_OUT_GRAY", 26, 20},
    {L"ROUTE_MIXER_OUT_VLM_GRAY", 26, 20},
    {L"FRAME_TC1", 160, 164},
    {L"FRAME_TC2", 160, 164},
    {L"FRAME_TC3", 160, 164},
    {L"FRAME_TC4", 160, 164},
    {L"FRAME_CH1FD", 160, 164},
    {L"FRAME_CH2FD", 160, 164},
    {L"FRAME_CH3FD", 160, 164},
    {L"FRAME_CH4FD", 160, 164},
    {L"FRAME_CFA", 160, 164},
    {L"FRAME_CFB", 160, 164},
    {L"FRAME_TMIC", 160, 164},
    {L"FRAME_MASTER", 160, 164},
    {L"pulldown_arrow", 16, 20},
    {L"PLDWN_SHADOW_LU", 28, 25},
    {L"PLDWN_SHADOW_CU", 2, 25},
    {L"PLDWN_SHADOW_RU", 28, 25},
    {L"PLDWN_SHADOW_LC", 28, 2},
    {L"PLDWN_SHADOW_RC", 28, 2},
    {L"PLDWN_SHADOW_LD", 28, 28},
    {L"PLDWN_SHADOW_CD", 2, 28},
    {L"PLDWN_SHADOW_RD", 28, 28},
    {L"pldwn_check_normal", 22, 18},
    {L"pldwn_check_focus", 22, 18},

    // About
    {L"tool-icon", 48, 48},

    // ASIO
    {L"L_LINE", 82, 14},
    {L"SLIDER_BASE", 178, 30},
    {L"SLIDER_KNOB", 9, 24},
    {L"BUTTON_NORMAL_L", 20, 25},
    {L"BUTTON_NORMAL_C", 2, 25},
    {L"BUTTON_NORMAL_R", 20, 25},
    {L"BUTTON_ON_L", 20, 25},
    {L"BUTTON_ON_C", 2, 25},
    {L"BUTTON_ON_R", 20, 25},
    {L"BUTTON_OVER_L", 20, 25},
    {L"BUTTON_OVER_C", 2, 25},
    {L"BUTTON_OVER_R", 20, 25},
};

inline constexpr std::size_t kImageCount = sizeof(kImageCatalog) / sizeof(kImageCatalog[0]);

// The twelve outlines over the mixer picture, by highlight-frame index 0 to 11.
inline constexpr const wchar_t* kHighlightFrameImages[12] = {
    L"FRAME_TC1",   L"FRAME_TC2",   L"FRAME_TC3",   L"FRAME_TC4",
    L"FRAME_CH1FD", L"FRAME_CH2FD", L"FRAME_CH3FD", L"FRAME_CH4FD",
    L"FRAME_CFA",   L"FRAME_CFB",   L"FRAME_TMIC",  L"FRAME_MASTER",
};

// The entry of `name`, compared exactly as written above; null when the program loads
// no picture of that name.
constexpr const ImageEntry* FindImageEntry(std::wstring_view name) {
    for (const ImageEntry& entry : kImageCatalog) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}
