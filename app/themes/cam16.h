#pragma once

#include "themes/color_utils.h"

struct ViewingConditions;

// Appearance of a colour in the CAM16 model: what HCT takes its hue and chroma from.
struct Cam16 {
    double hue;    // hue angle, degrees in [0, 360)
    double chroma; // colourfulness relative to the brightness of white
    double j;      // lightness

    static Cam16 fromArgb(Argb argb);
    static Cam16 fromArgb(Argb argb, const ViewingConditions& conditions);
};
