#pragma once

#include <QtGlobal>

#include <array>

// A colour as 0xAARRGGBB, the form QRgb and the seed use.
using Argb = quint32;

// sRGB, CIE XYZ (D65) and CIE L* conversions that the HCT colour space is built on. Linear RGB and
// XYZ use the 0..100 scale; L* runs 0..100.
namespace ColorUtils {

using Vec3 = std::array<double, 3>;
using Matrix3 = std::array<Vec3, 3>;

// Linear sRGB (0..100) to XYZ (D65, Y of white = 100).
inline constexpr Matrix3 srgbToXyz{{
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
}};
// Reference white D65, as XYZ.
inline constexpr Vec3 whitePointD65{95.047, 100.0, 108.883};

constexpr int redOf(Argb argb) {
    return int((argb >> 16) & 0xFF);
}
constexpr int greenOf(Argb argb) {
    return int((argb >> 8) & 0xFF);
}
constexpr int blueOf(Argb argb) {
    return int(argb & 0xFF);
}
constexpr Argb argbFromRgb(int red, int green, int blue) {
    return 0xFF000000u | (Argb(red & 0xFF) << 16) | (Argb(green & 0xFF) << 8) | Argb(blue & 0xFF);
}

// One 8-bit sRGB channel to linear light, 0..100.
double linearized(int component);
// Linear light, 0..100, to an 8-bit sRGB channel, rounded and clamped.
int delinearized(double component);
// The same without rounding: the channel on the continuous 0..255 scale.
double trueDelinearized(double component);
// Opaque colour from linear RGB channels (0..100).
Argb argbFromLinrgb(const Vec3& linrgb);

Vec3 xyzFromArgb(Argb argb);
double yFromLstar(double lstar);
double lstarFromY(double y);
double lstarFromArgb(Argb argb);
// The grey of that lightness.
Argb argbFromLstar(double lstar);

// An angle in degrees brought into [0, 360).
double sanitizeDegrees(double degrees);

Vec3 multiply(const Matrix3& matrix, const Vec3& vector);
Matrix3 multiply(const Matrix3& left, const Matrix3& right);
Matrix3 inverse(const Matrix3& matrix);

} // namespace ColorUtils
