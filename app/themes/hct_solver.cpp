/*
 * Finds the sRGB colour for a hue, chroma and L*. solveToArgb turns L* into the luminance Y, which
 * stays fixed, and first tries to invert CAM16 with findResultByJ. If that gives nothing,
 * bisectToLimit searches the edge of the slice of constant Y through the RGB cube for the colour
 * of the same hue. The tables behind transforms and criticalPlanes are built on first use and then
 * shared.
 */
#include "themes/hct_solver.h"

#include "themes/viewing_conditions.h"

#include <cmath>
#include <numbers>
#include <optional>

using ColorUtils::Matrix3;
using ColorUtils::Vec3;

namespace {

constexpr double pi = std::numbers::pi;

// Contribution of each linear channel to Y.
constexpr Vec3 yFromLinrgb{0.2126, 0.7152, 0.0722};

// Linear RGB to the cone responses after discounting and luminance adaptation, just before the
// compression, and back; derived from the standard viewing conditions.
struct Transforms {
    Matrix3 scaledDiscountFromLinrgb;
    Matrix3 linrgbFromScaledDiscount;
};

const Transforms& transforms() {
    static const Transforms t = [] {
        const ViewingConditions& vc = ViewingConditions::standard();
        Matrix3 scale{};
        // Folding the discount and fl / 100 into the matrix leaves only the compression to
        // chromaticAdaptation.
        for (int i = 0; i < 3; ++i)
            scale[i][i] = vc.rgbD[i] * vc.fl / 100.0;
        const Matrix3 forward =
            ColorUtils::multiply(scale, ColorUtils::multiply(xyzToCam16Rgb, ColorUtils::srgbToXyz));
        return Transforms{forward, ColorUtils::inverse(forward)};
    }();
    return t;
}

// Linear-light values at which an 8-bit channel's rounding changes: halfway between codes.
const std::array<double, 255>& criticalPlanes() {
    static const std::array<double, 255> planes = [] {
        std::array<double, 255> values{};
        for (int i = 0; i < 255; ++i) {
            // Entry i lies between codes i and i + 1, so 255 entries part the 256 codes.
            const double encoded = (i + 0.5) / 255.0;
            values[i] =
                (encoded <= 0.040449936 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4)) * 100.0;
        }
        return values;
    }();
    return planes;
}

double sanitizeRadians(double angle) {
    // fmod keeps the sign, so four full turns are added first; the differences passed here are no
    // lower than one turn below zero.
    return std::fmod(angle + pi * 8.0, pi * 2.0);
}

double chromaticAdaptation(double component) {
    const double factor = std::pow(std::abs(component), 0.42);
    return std::copysign(400.0 * factor / (factor + 27.13), component);
}

double inverseChromaticAdaptation(double adapted) {
    const double magnitude = std::abs(adapted);
    // Solves v = 400 f / (f + 27.13) for f: 200 gives 27.13. Beyond 400 the quotient turns
    // negative, and max keeps it out of pow.
    const double base = std::max(0.0, 27.13 * magnitude / (400.0 - magnitude));
    return std::copysign(std::pow(base, 1.0 / 0.42), adapted);
}

// CAM16 hue (radians) of a linear RGB colour.
double hueOf(const Vec3& linrgb) {
    const Vec3 scaled = ColorUtils::multiply(transforms().scaledDiscountFromLinrgb, linrgb);
    const double rA = chromaticAdaptation(scaled[0]);
    const double gA = chromaticAdaptation(scaled[1]);
    const double bA = chromaticAdaptation(scaled[2]);
    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    return std::atan2(b, a);
}

// True when going upwards from a meets b before c, also across the wrap: 6.0, 0.1, 1.0 compares
// about 0.38 with 1.28.
bool areInCyclicOrder(double a, double b, double c) {
    return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

bool isBounded(double x) {
    return 0.0 <= x && x <= 100.0;
}

// The n-th of the up to 12 points where the plane of constant Y meets an edge of the RGB cube.
std::optional<Vec3> nthVertex(double y, int n) {
    const auto [kR, kG, kB] = yFromLinrgb;
    // Each group of four n solves for one channel and holds the other two at 0 or 100; coordA runs
    // 0, 0, 100, 100 and coordB 0, 100, 0, 100. For Y = 50, n = 4 gives g = 50 / 0.7152, about
    // 69.9, a vertex, while n = 0 gives r of about 235 and is refused.
    const double coordA = n % 4 <= 1 ? 0.0 : 100.0;
    const double coordB = n % 2 == 0 ? 0.0 : 100.0;
    if (n < 4) {
        const double r = (y - coordA * kG - coordB * kB) / kR;
        return isBounded(r) ? std::optional<Vec3>(Vec3{r, coordA, coordB}) : std::nullopt;
    }
    if (n < 8) {
        const double g = (y - coordB * kR - coordA * kB) / kG;
        return isBounded(g) ? std::optional<Vec3>(Vec3{coordB, g, coordA}) : std::nullopt;
    }
    const double b = (y - coordA * kR - coordB * kG) / kB;
    return isBounded(b) ? std::optional<Vec3>(Vec3{coordA, coordB, b}) : std::nullopt;
}

Vec3 lerpPoint(const Vec3& source, double t, const Vec3& target) {
    return {source[0] + (target[0] - source[0]) * t, source[1] + (target[1] - source[1]) * t,
            source[2] + (target[2] - source[2]) * t};
}

// The point on the segment from source to target whose coordinate on axis equals coordinate.
Vec3 setCoordinate(const Vec3& source, double coordinate, const Vec3& target, int axis) {
    // The two points must differ on this axis, or the division is by zero; bisectToLimit skips
    // such axes.
    return lerpPoint(source, (coordinate - source[axis]) / (target[axis] - source[axis]), target);
}

// The two adjacent vertices of the constant-Y polygon whose hues enclose the target hue.
std::pair<Vec3, Vec3> bisectToSegment(double y, double targetHue) {
    Vec3 left{-1.0, -1.0, -1.0};
    Vec3 right = left;
    double leftHue = 0.0;
    double rightHue = 0.0;
    bool initialized = false;
    bool uncut = true;
    for (int n = 0; n < 12; ++n) {
        const std::optional<Vec3> mid = nthVertex(y, n);
        if (!mid)
            continue;
        const double midHue = hueOf(*mid);
        if (!initialized) {
            // The first vertex is both ends, so the arc is still the whole circle.
            left = right = *mid;
            leftHue = rightHue = midHue;
            initialized = true;
            continue;
        }
        // While both ends are equal, the span is 0 and areInCyclicOrder would refuse every vertex;
        // uncut lets the second one make the first cut. Later vertices count only if they fall
        // inside the arc.
        if (uncut || areInCyclicOrder(leftHue, midHue, rightHue)) {
            uncut = false;
            // Keeps the part of the arc that holds the target hue.
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = *mid;
                rightHue = midHue;
            } else {
                left = *mid;
                leftHue = midHue;
            }
        }
    }
    return {left, right};
}

// Together with the next function this gives the planes around a channel value: 10.3 lies between
// plane 9, at 9.5, and plane 10, at 10.5.
int criticalPlaneBelow(double x) {
    return int(std::floor(x - 0.5));
}
int criticalPlaneAbove(double x) {
    return int(std::ceil(x - 0.5));
}

// The gamut boundary point of the target hue on the constant-Y plane, narrowed along each axis
// until the channel values no longer change after rounding.
Vec3 bisectToLimit(double y, double targetHue) {
    auto [left, right] = bisectToSegment(y, targetHue);
    double leftHue = hueOf(left);
    for (int axis = 0; axis < 3; ++axis) {
        // Equal coordinates leave nothing to narrow and would make setCoordinate divide by zero.
        if (left[axis] == right[axis])
            continue;
        int lPlane = 0;
        int rPlane = 255;
        // Both ends are rounded outwards so that the planes enclose the segment. They can reach -1
        // and 255, outside the table.
        if (left[axis] < right[axis]) {
            lPlane = criticalPlaneBelow(ColorUtils::trueDelinearized(left[axis]));
            rPlane = criticalPlaneAbove(ColorUtils::trueDelinearized(right[axis]));
        } else {
            lPlane = criticalPlaneAbove(ColorUtils::trueDelinearized(left[axis]));
            rPlane = criticalPlaneBelow(ColorUtils::trueDelinearized(right[axis]));
        }
        // The gap is at most 256, which eight halvings bring down to 1.
        for (int i = 0; i < 8; ++i) {
            if (std::abs(rPlane - lPlane) <= 1)
                break;
            // With a gap above 1 the middle lies strictly between the ends, so it is a valid index
            // from 0 to 254.
            const int mPlane = int(std::floor((lPlane + rPlane) / 2.0));
            // A point on the segment has the same Y as its ends, so the search never leaves the
            // plane.
            const Vec3 mid = setCoordinate(left, criticalPlanes()[mPlane], right, axis);
            const double midHue = hueOf(mid);
            // The test needs only the hue of the left end, so that of the right one is not kept.
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rPlane = mPlane;
            } else {
                left = mid;
                leftHue = midHue;
                lPlane = mPlane;
            }
        }
    }
    return lerpPoint(left, 0.5, right);
}

// Inverts CAM16 for the lightness J that gives luminance y, by Newton's method on J. Gives nothing
// when the colour lies outside the sRGB gamut.
std::optional<Argb> findResultByJ(double hueRadians, double chroma, double y) {
    const ViewingConditions& vc = ViewingConditions::standard();
    double j = std::sqrt(y) * 11.0; // a close first guess
    // Undoes the factor that Cam16::fromArgb puts into its alpha.
    const double tInnerCoeff = 1.0 / std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double hSin = std::sin(hueRadians);
    const double hCos = std::cos(hueRadians);
    for (int round = 0; round < 5; ++round) {
        const double jNormalized = j / 100.0;
        // Avoids dividing by zero when j is 0. Without chroma, t becomes 0 and so do a and b,
        // which leaves a grey.
        const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(jNormalized);
        const double t = std::pow(alpha * tInnerCoeff, 1.0 / 0.9);
        const double ac = vc.aw * std::pow(jNormalized, 1.0 / vc.c / vc.z);
        const double p2 = ac / vc.nbb;
        // Solves the forward formula t = p1 * hypot(a, b) / (u + 0.305) for the length of (a, b),
        // with u written in terms of p2, a and b.
        const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
        const double a = gamma * hCos;
        const double b = gamma * hSin;
        // These three lines invert the linear equations that give p2, a and b from the compressed
        // responses.
        const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
        const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
        const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
        const Vec3 scaled{inverseChromaticAdaptation(rA), inverseChromaticAdaptation(gA),
                          inverseChromaticAdaptation(bA)};
        const Vec3 linrgb = ColorUtils::multiply(transforms().linrgbFromScaledDiscount, scaled);
        // A negative channel ends the search at once, whereas one above 100 is tested only on the
        // accepted round, since an early j may still be too high.
        if (linrgb[0] < 0.0 || linrgb[1] < 0.0 || linrgb[2] < 0.0)
            return std::nullopt;
        const double fnj =
            yFromLinrgb[0] * linrgb[0] + yFromLinrgb[1] * linrgb[1] + yFromLinrgb[2] * linrgb[2];
        // fnj is the divisor of the step below. With fnj 4 percent above y, that step lowers j by
        // about 2 percent.
        if (fnj <= 0.0)
            return std::nullopt;
        // The fifth round is accepted even if Y is still further off than 0.002.
        if (round == 4 || std::abs(fnj - y) < 0.002) {
            // The margin of 0.01 allows for rounding errors; delinearized clamps what is left.
            if (linrgb[0] > 100.01 || linrgb[1] > 100.01 || linrgb[2] > 100.01)
                return std::nullopt;
            return ColorUtils::argbFromLinrgb(linrgb);
        }
        // Y grows roughly with the square of J.
        j = j - (fnj - y) * j / (2.0 * fnj);
    }
    return std::nullopt;
}

} // namespace

namespace HctSolver {

Argb solveToArgb(double hueDegrees, double chroma, double lstar) {
    // Without chroma, or at black and white, hue has no effect, so a grey is the answer. This also
    // keeps a Y of zero from the solver, and an L* beyond 0 to 100 ends as black or white.
    if (chroma < 0.0001 || lstar < 0.0001 || lstar > 99.9999)
        return ColorUtils::argbFromLstar(lstar);
    const double hueRadians = ColorUtils::sanitizeDegrees(hueDegrees) / 180.0 * pi;
    const double y = ColorUtils::yFromLstar(lstar);
    if (const std::optional<Argb> exact = findResultByJ(hueRadians, chroma, y))
        return *exact;
    // Gives up chroma to keep hue and tone.
    return ColorUtils::argbFromLinrgb(bisectToLimit(y, hueRadians));
}

} // namespace HctSolver
