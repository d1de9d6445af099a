#pragma once

#include "themes/color_utils.h"

// A colour in HCT: CAM16 hue and chroma with CIE L* as tone. Always an sRGB colour: asking for
// more chroma than the gamut holds at that hue and tone gives the most that it does hold.
class Hct {
public:
    static Hct from(double hue, double chroma, double tone);
    static Hct fromArgb(Argb argb);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    double tone() const { return m_tone; }
    Argb toArgb() const { return m_argb; }

private:
    explicit Hct(Argb argb);

    double m_hue = 0.0;
    double m_chroma = 0.0;
    double m_tone = 0.0;
    Argb m_argb = 0;
};
