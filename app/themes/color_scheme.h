/*
 * Defines a scheme as a plain value that can be copied and compared, filled by light from ready
 * palettes or by lightFromSeed from a single colour.
 */
#pragma once

#include "themes/color_utils.h"

struct CorePalette;

// The colours of a light scheme by role, each taken from one tone of the seed's palettes.
struct ColorScheme {
    // The order of the fields matters: light() fills them with designated initialisers, which must
    // follow it.
    Argb primary;
    Argb onPrimary;
    Argb primaryContainer;
    Argb onPrimaryContainer;
    Argb secondary;
    Argb onSecondary;
    Argb secondaryContainer;
    Argb onSecondaryContainer;
    Argb tertiary;
    Argb onTertiary;
    Argb tertiaryContainer;
    Argb onTertiaryContainer;
    Argb error;
    Argb onError;
    Argb errorContainer;
    Argb onErrorContainer;
    Argb background;
    Argb onBackground;
    Argb surface;
    Argb onSurface;
    Argb surfaceVariant;
    Argb onSurfaceVariant;
    Argb outline;
    Argb outlineVariant;
    Argb shadow;
    Argb scrim;
    Argb inverseSurface;
    Argb inverseOnSurface;
    Argb inversePrimary;

    static ColorScheme light(const CorePalette& palettes);
    static ColorScheme lightFromSeed(Argb seed);

    // Two schemes are equal when every role matches.
    bool operator==(const ColorScheme&) const = default;
};
