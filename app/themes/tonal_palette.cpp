/*
 * Keeps only a colour's hue and chroma, and goes through Hct again for each tone asked for;
 * nothing is cached.
 */
#include "themes/tonal_palette.h"

#include "themes/hct.h"

#include <algorithm>

TonalPalette TonalPalette::fromArgb(Argb argb) {
    const Hct hct = Hct::fromArgb(argb);
    return {hct.hue(), hct.chroma()};
}

Argb TonalPalette::tone(double tone) const {
    return Hct::from(m_hue, m_chroma, tone).toArgb();
}

CorePalette CorePalette::fromSeed(Argb seed) {
    const Hct hct = Hct::fromArgb(seed);
    const double hue = hct.hue();
    // A seed of chroma 5 still gets a primary of 48, and a hue of 330 puts the tertiary at 30.
    return {
        TonalPalette(hue, std::max(48.0, hct.chroma())),
        TonalPalette(hue, 16.0),
        TonalPalette(ColorUtils::sanitizeDegrees(hue + 60.0), 24.0),
        TonalPalette(hue, 4.0),
        TonalPalette(hue, 8.0),
        TonalPalette(25.0, 84.0),
    };
}
