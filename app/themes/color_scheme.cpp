/*
 * Assigns each role of a light scheme a tone of one of the seed's palettes. The path runs from
 * seed to CorePalette to light; changing a tone there changes the contrast of every pair that uses
 * it.
 */
#include "themes/color_scheme.h"

#include "themes/tonal_palette.h"

// Roles that are shown together come from tones far apart: surface at 99 carries text at 10, and
// the inverse pair turns this round with 20 under 95. background and surface are the same colour.
ColorScheme ColorScheme::light(const CorePalette& p) {
    // Accents sit at tone 40 with white on them; containers at 90 with tone 10 on them.
    return {
        .primary = p.primary.tone(40),
        .onPrimary = p.primary.tone(100),
        .primaryContainer = p.primary.tone(90),
        .onPrimaryContainer = p.primary.tone(10),
        .secondary = p.secondary.tone(40),
        .onSecondary = p.secondary.tone(100),
        .secondaryContainer = p.secondary.tone(90),
        .onSecondaryContainer = p.secondary.tone(10),
        .tertiary = p.tertiary.tone(40),
        .onTertiary = p.tertiary.tone(100),
        .tertiaryContainer = p.tertiary.tone(90),
        .onTertiaryContainer = p.tertiary.tone(10),
        .error = p.error.tone(40),
        .onError = p.error.tone(100),
        .errorContainer = p.error.tone(90),
        .onErrorContainer = p.error.tone(10),
        .background = p.neutral.tone(99),
        .onBackground = p.neutral.tone(10),
        .surface = p.neutral.tone(99),
        .onSurface = p.neutral.tone(10),
        .surfaceVariant = p.neutralVariant.tone(90),
        .onSurfaceVariant = p.neutralVariant.tone(30),
        .outline = p.neutralVariant.tone(50),
        .outlineVariant = p.neutralVariant.tone(80),
        .shadow = p.neutral.tone(0),
        .scrim = p.neutral.tone(0),
        .inverseSurface = p.neutral.tone(20),
        .inverseOnSurface = p.neutral.tone(95),
        .inversePrimary = p.primary.tone(80),
    };
}

// The palettes last only for this call; the scheme keeps plain colour values and refers to nothing
// in them.
ColorScheme ColorScheme::lightFromSeed(Argb seed) {
    return light(CorePalette::fromSeed(seed));
}
