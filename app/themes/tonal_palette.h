#pragma once

#include "themes/color_utils.h"

// All tones of one hue and chroma: tone 0 is black, 100 white, and between them the colour of that
// hue and lightness with the chroma asked for, or the most the gamut allows.
class TonalPalette {
public:
    TonalPalette(double hue, double chroma)
        : m_hue(hue)
        , m_chroma(chroma) {}
    // The hue and chroma of a colour.
    static TonalPalette fromArgb(Argb argb);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    Argb tone(double tone) const;

private:
    double m_hue;
    double m_chroma;
};

// The five palettes of a colour scheme and the one for errors, all derived from one seed colour in
// the "tonal spot" manner: the primary palette keeps the seed's hue with at least a moderate chroma,
// the others are muted or turned a sixth of the circle.
struct CorePalette {
    TonalPalette primary;
    TonalPalette secondary;
    TonalPalette tertiary;
    TonalPalette neutral;
    TonalPalette neutralVariant;
    TonalPalette error;

    static CorePalette fromSeed(Argb seed);
};
