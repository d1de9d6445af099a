#pragma once

#include "themes/color_utils.h"

// The surround in which CAM16 judges a colour, with the values derived from it once so that every
// conversion can share them.
struct ViewingConditions {
    double n;              // background luminance relative to white
    double aw;             // achromatic response of white
    double nbb;            // background induction factor
    double ncb;            // chromatic induction factor
    double c;              // impact of the surround
    double nc;             // chromatic induction of the surround
    ColorUtils::Vec3 rgbD; // degree-of-adaptation factors per cone channel
    double fl;             // luminance-level adaptation factor
    double fLRoot;         // fl to the power 0.25
    double z;              // base exponential nonlinearity

    // whitePoint: XYZ of white; adaptingLuminance: cd/m²; backgroundLstar: L* of the background;
    // surround: 0 dark, 1 dim, 2 average.
    static ViewingConditions make(const ColorUtils::Vec3& whitePoint, double adaptingLuminance,
                                  double backgroundLstar, double surround, bool discountingIlluminant);

    // sRGB's: D65 white, a mid-grey (L* 50) background of 200/π lux, average surround. HCT is defined
    // in these conditions.
    static const ViewingConditions& standard();
};

// Linear transform from XYZ to the CAM16 cone space.
inline constexpr ColorUtils::Matrix3 xyzToCam16Rgb{{
    {0.401288, 0.650173, -0.051461},
    {-0.250268, 1.204414, 0.045854},
    {-0.002079, 0.048952, 0.953127},
}};
