#pragma once

#include "themes/color_utils.h"

// Finds the sRGB colour of a given HCT hue, chroma and tone. When that chroma is out of gamut at
// that hue and tone, gives the in-gamut colour of that hue and tone with the highest chroma.
namespace HctSolver {

Argb solveToArgb(double hueDegrees, double chroma, double lstar);

} // namespace HctSolver
