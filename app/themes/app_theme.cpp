#include "themes/app_theme.h"

ColorScheme AppTheme::scheme() {
    return ColorScheme::lightFromSeed(seed);
}

AppTheme::AppTheme(QObject* parent)
    : QObject(parent)
    , m_scheme(scheme()) {}
