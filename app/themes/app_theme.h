#pragma once

#include "themes/color_scheme.h"

#include <QColor>
#include <QObject>

// The application's colours by role, for the screens to bind to: the light scheme generated from
// the brand's teal seed. The values never change while the application runs.
class AppTheme : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor onPrimary READ onPrimary CONSTANT)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer CONSTANT)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer CONSTANT)
    Q_PROPERTY(QColor secondary READ secondary CONSTANT)
    Q_PROPERTY(QColor onSecondary READ onSecondary CONSTANT)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer CONSTANT)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer CONSTANT)
    Q_PROPERTY(QColor tertiary READ tertiary CONSTANT)
    Q_PROPERTY(QColor onTertiary READ onTertiary CONSTANT)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer CONSTANT)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor onError READ onError CONSTANT)
    Q_PROPERTY(QColor errorContainer READ errorContainer CONSTANT)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer CONSTANT)
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor onBackground READ onBackground CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor onSurface READ onSurface CONSTANT)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant CONSTANT)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant CONSTANT)
    Q_PROPERTY(QColor outline READ outline CONSTANT)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant CONSTANT)
    Q_PROPERTY(QColor shadow READ shadow CONSTANT)
    Q_PROPERTY(QColor scrim READ scrim CONSTANT)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface CONSTANT)
    Q_PROPERTY(QColor inverseOnSurface READ inverseOnSurface CONSTANT)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary CONSTANT)
    // The primary colour as text on the frosted panels: the scheme's primary (tone 40) reads at
    // about 1.3:1 there. A panel over a bright part of the background picture is lighter than it
    // looks (measured: luminance 0.17 behind the text), so it takes tone 99 of the same palette to
    // reach 4.5:1 on every panel; tone 90 read at 3.7:1.
    Q_PROPERTY(QColor primaryOnGlass READ primaryOnGlass CONSTANT)

public:
    // The brand colour every role is derived from.
    static constexpr Argb seed = 0xFF0A7E8C;

    // Builds the scheme from the seed anew on each call.
    static ColorScheme scheme();

    explicit AppTheme(QObject* parent = nullptr);

    QColor primary() const { return QColor::fromRgba(m_scheme.primary); }
    QColor onPrimary() const { return QColor::fromRgba(m_scheme.onPrimary); }
    QColor primaryContainer() const { return QColor::fromRgba(m_scheme.primaryContainer); }
    QColor onPrimaryContainer() const { return QColor::fromRgba(m_scheme.onPrimaryContainer); }
    QColor secondary() const { return QColor::fromRgba(m_scheme.secondary); }
    QColor onSecondary() const { return QColor::fromRgba(m_scheme.onSecondary); }
    QColor secondaryContainer() const { return QColor::fromRgba(m_scheme.secondaryContainer); }
    QColor onSecondaryContainer() const { return QColor::fromRgba(m_scheme.onSecondaryContainer); }
    QColor tertiary() const { return QColor::fromRgba(m_scheme.tertiary); }
    QColor onTertiary() const { return QColor::fromRgba(m_scheme.onTertiary); }
    QColor tertiaryContainer() const { return QColor::fromRgba(m_scheme.tertiaryContainer); }
    QColor onTertiaryContainer() const { return QColor::fromRgba(m_scheme.onTertiaryContainer); }
    QColor error() const { return QColor::fromRgba(m_scheme.error); }
    QColor onError() const { return QColor::fromRgba(m_scheme.onError); }
    QColor errorContainer() const { return QColor::fromRgba(m_scheme.errorContainer); }
    QColor onErrorContainer() const { return QColor::fromRgba(m_scheme.onErrorContainer); }
    QColor background() const { return QColor::fromRgba(m_scheme.background); }
    QColor onBackground() const { return QColor::fromRgba(m_scheme.onBackground); }
    QColor surface() const { return QColor::fromRgba(m_scheme.surface); }
    QColor onSurface() const { return QColor::fromRgba(m_scheme.onSurface); }
    QColor surfaceVariant() const { return QColor::fromRgba(m_scheme.surfaceVariant); }
    QColor onSurfaceVariant() const { return QColor::fromRgba(m_scheme.onSurfaceVariant); }
    QColor outline() const { return QColor::fromRgba(m_scheme.outline); }
    QColor outlineVariant() const { return QColor::fromRgba(m_scheme.outlineVariant); }
    QColor shadow() const { return QColor::fromRgba(m_scheme.shadow); }
    QColor scrim() const { return QColor::fromRgba(m_scheme.scrim); }
    QColor inverseSurface() const { return QColor::fromRgba(m_scheme.inverseSurface); }
    QColor inverseOnSurface() const { return QColor::fromRgba(m_scheme.inverseOnSurface); }
    QColor inversePrimary() const { return QColor::fromRgba(m_scheme.inversePrimary); }
    QColor primaryOnGlass() const;

private:
    ColorScheme m_scheme;
};
