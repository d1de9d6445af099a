/*
 * Works out once what CAM16 conversions need to know of the surroundings. make() takes white into
 * cone space, derives the adaptation from surround and luminance, then sends white through the
 * same compression to get its achromatic response. standard() keeps one shared result.
 */
#include "themes/viewing_conditions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double lerp(double start, double stop, double amount) {
    return (1.0 - amount) * start + amount * stop;
}

} // namespace

ViewingConditions ViewingConditions::make(const ColorUtils::Vec3& whitePoint, double adaptingLuminance,
                                          double backgroundLstar, double surround,
                                          bool discountingIlluminant) {
    // A black background would make n zero, and nbb, which divides by a power of n, infinite.
    backgroundLstar = std::max(0.1, backgroundLstar);
    const ColorUtils::Vec3 rgbW = ColorUtils::multiply(xyzToCam16Rgb, whitePoint);

    const double f = 0.8 + surround / 10.0;
    // Surround 2 gives f = 1.0 and c = 0.69, surround 0 gives 0.8 and 0.525; the two ranges meet
    // at 0.59.
    const double c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    double d =
        discountingIlluminant ? 1.0 : f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    d = std::clamp(d, 0.0, 1.0);
    const double nc = f;
    // With d = 1 each channel of white is scaled to 100; with d = 0 the factors are 1 and nothing
    // adapts.
    const ColorUtils::Vec3 rgbD{d * (100.0 / rgbW[0]) + 1.0 - d, d * (100.0 / rgbW[1]) + 1.0 - d,
                                d * (100.0 / rgbW[2]) + 1.0 - d};

    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    const double fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    const double n = ColorUtils::yFromLstar(backgroundLstar) / whitePoint[1];
    const double z = 1.48 + std::sqrt(n);
    const double nbb = 0.725 / std::pow(n, 0.2);
    const double ncb = nbb;

    ColorUtils::Vec3 rgbA{};
    for (int i = 0; i < 3; ++i) {
        const double factor = std::pow(fl * rgbD[i] * rgbW[i] / 100.0, 0.42);
        rgbA[i] = 400.0 * factor / (factor + 27.13);
    }
    const double aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * nbb;
    return {n, aw, nbb, ncb, c, nc, rgbD, fl, std::pow(fl, 0.25), z};
}

const ViewingConditions& ViewingConditions::standard() {
    // Built on the first call. The luminance comes to about 11.7: 63.7 times the 0.184 of L* 50.
    static const ViewingConditions conditions =
        make(ColorUtils::whitePointD65, 200.0 / std::numbers::pi * ColorUtils::yFromLstar(50.0) / 100.0, 50.0,
             2.0, false);
    return conditions;
}
