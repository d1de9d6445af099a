/*
 * Measures how an sRGB colour looks under given viewing conditions: XYZ becomes cone responses,
 * then opponent axes, and from these come hue, lightness and chroma.
 */
#include "themes/cam16.h"

#include "themes/viewing_conditions.h"

#include <cmath>
#include <numbers>

Cam16 Cam16::fromArgb(Argb argb) {
    return fromArgb(argb, ViewingConditions::standard());
}

Cam16 Cam16::fromArgb(Argb argb, const ViewingConditions& vc) {
    const ColorUtils::Vec3 cone = ColorUtils::multiply(xyzToCam16Rgb, ColorUtils::xyzFromArgb(argb));

    // Chromatic adaptation, then the compressed cone responses.
    ColorUtils::Vec3 adapted{};
    for (int i = 0; i < 3; ++i) {
        const double discounted = vc.rgbD[i] * cone[i];
        const double factor = std::pow(vc.fl * std::abs(discounted) / 100.0, 0.42);
        // The power is taken of the magnitude and the sign put back afterwards, because a negative
        // base with a fractional exponent gives NaN.
        adapted[i] = std::copysign(400.0 * factor / (factor + 27.13), discounted);
    }
    const auto [rA, gA, bA] = adapted;

    // Opponent dimensions.
    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;

    // atan2 gives -180 to 180 degrees; -90 becomes 270.
    const double hue = ColorUtils::sanitizeDegrees(std::atan2(b, a) * 180.0 / std::numbers::pi);

    const double ac = p2 * vc.nbb;
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);

    // A hue of 10 becomes 370, for which the cosine below has the same value, so eHue agrees with
    // the solver's, which skips this shift.
    const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
    const double eHue = 0.25 * (std::cos(huePrime * std::numbers::pi / 180.0 + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double chroma = alpha * std::sqrt(j / 100.0);
    return {hue, chroma, j};
}
