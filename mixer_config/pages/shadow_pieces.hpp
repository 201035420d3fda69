#pragma once
// The eight shadow pieces of the pull-down frames, loaded once into the dialog and shared by the
// MIXER OUTPUT page's lists and the ASIO page's overlay.
#include "mixer_config/drawing/image.hpp"
#include "mixer_config/drawing/scaled_pictures.hpp"

#include <array>
#include <memory>

struct ShadowPieces {
    enum Piece { LU, CU, RU, LC, RC, LD, CD, RD, kCount };

    bool loaded() const { return images[LU] != nullptr; }
    void Load(HMODULE module) {
        static const wchar_t* const kNames[kCount] = {
            L"PLDWN_SHADOW_LU", L"PLDWN_SHADOW_CU", L"PLDWN_SHADOW_RU", L"PLDWN_SHADOW_LC",
            L"PLDWN_SHADOW_RC", L"PLDWN_SHADOW_LD", L"PLDWN_SHADOW_CD", L"PLDWN_SHADOW_RD",
        };
        for (int piece = 0; piece < kCount; ++piece) images[piece] = LoadPicture(module, kNames[piece]);
    }
    const Gdiplus::Bitmap* get(Piece piece) const { return images[piece].get(); }

    std::array<std::unique_ptr<Gdiplus::Bitmap>, kCount> images;
};
