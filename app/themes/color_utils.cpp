/*
 * Converts between 8-bit sRGB, linear light, XYZ and L*, and supplies the 3x3 matrix arithmetic
 * for it. A colour goes in through linearized and srgbToXyz, and its Y gives L*; the way back
 * turns L* into Y and then into a rounded channel. The functions keep no state.
 */
#include "themes/color_utils.h"

#include <algorithm>
#include <cmath>

namespace ColorUtils {

namespace {

// CIE constants in their exact rational form.
constexpr double epsilon = 216.0 / 24389.0;
constexpr double kappa = 24389.0 / 27.0;

// Both branches meet at epsilon, where each gives 6/29, so the curve has no jump.
double labF(double t) {
    return t > epsilon ? std::cbrt(t) : (kappa * t + 16.0) / 116.0;
}

// Testing the cube against epsilon picks the branch that labF took, as 6/29 cubed is 216/24389.
double labInvF(double ft) {
    const double ft3 = ft * ft * ft;
    return ft3 > epsilon ? ft3 : (116.0 * ft - 16.0) / kappa;
}

} // namespace

double linearized(int component) {
    const double normalized = component / 255.0;
    // Channels 0 to 10 take the straight part: 10/255 is about 0.0392, 11/255 about 0.0431.
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

double trueDelinearized(double component) {
    const double normalized = component / 100.0;
    const double encoded =
        normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return encoded * 255.0;
}

int delinearized(double component) {
    // Values just outside the gamut end at the nearest code, so -1 gives 0 and 100.01 gives 255.
    return std::clamp(int(std::lround(trueDelinearized(component))), 0, 255);
}

Argb argbFromLinrgb(const Vec3& linrgb) {
    return argbFromRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

Vec3 xyzFromArgb(Argb argb) {
    return multiply(srgbToXyz,
                    Vec3{linearized(redOf(argb)), linearized(greenOf(argb)), linearized(blueOf(argb))});
}

double yFromLstar(double lstar) {
    // L* 50 gives (66/116) cubed times 100, about 18.4.
    return 100.0 * labInvF((lstar + 16.0) / 116.0);
}

double lstarFromY(double y) {
    return 116.0 * labF(y / 100.0) - 16.0;
}

double lstarFromArgb(Argb argb) {
    return lstarFromY(xyzFromArgb(argb)[1]);
}

Argb argbFromLstar(double lstar) {
    // Y serves directly as the linear value of all three channels, because the Y row of srgbToXyz
    // adds up to 1.
    const int component = delinearized(yFromLstar(lstar));
    return argbFromRgb(component, component, component);
}

double sanitizeDegrees(double degrees) {
    degrees = std::fmod(degrees, 360.0);
    // fmod keeps the sign: -30 stays -30 and becomes 330 here, while 725 has already become 5.
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

Vec3 multiply(const Matrix3& matrix, const Vec3& vector) {
    Vec3 result{};
    for (int row = 0; row < 3; ++row)
        result[row] = matrix[row][0] * vector[0] + matrix[row][1] * vector[1] + matrix[row][2] * vector[2];
    return result;
}

// The product applies right first, then left.
Matrix3 multiply(const Matrix3& left, const Matrix3& right) {
    Matrix3 result{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            for (int k = 0; k < 3; ++k)
                result[row][column] += left[row][k] * right[k][column];
    return result;
}

Matrix3 inverse(const Matrix3& m) {
    // Adjugate over determinant; the matrices inverted here are well conditioned.
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    // The swapped order of the terms already holds the cofactor's minus sign.
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    return {{
        {c00 / det, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det,
         (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det},
        {c01 / det, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det,
         (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det},
        {c02 / det, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det,
         (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det},
    }};
}

} // namespace ColorUtils
