/*
 * Builds the scheme once per object and takes primaryOnGlass from a palette made from its primary
 * colour.
 */
#include "themes/app_theme.h"

#include "themes/tonal_palette.h"

ColorScheme AppTheme::scheme() {
    return ColorScheme::lightFromSeed(seed);
}

AppTheme::AppTheme(QObject* parent)
    : QObject(parent)
    , m_scheme(scheme()) {}

QColor AppTheme::primaryOnGlass() const {
    return QColor::fromRgba(TonalPalette::fromArgb(m_scheme.primary).tone(99));
}
