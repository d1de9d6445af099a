#include "themes/app_theme.h"
#include "themes/cam16.h"
#include "themes/hct.h"
#include "themes/tonal_palette.h"

#include <QMap>
#include <QMetaProperty>
#include <QTest>

#include <cmath>
#include <numbers>

namespace {

// CIE L* of an sRGB colour, written out here apart from the code under test.
double lightness(Argb argb) {
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double y =
        0.2126 * linear(qRed(argb)) + 0.7152 * linear(qGreen(argb)) + 0.0722 * linear(qBlue(argb));
    return y > 216.0 / 24389.0 ? 116.0 * std::cbrt(y) - 16.0 : y * 24389.0 / 27.0;
}

double hueDistance(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// Rounding to 8-bit channels moves a colour by up to about 1.5 units of chroma, which turns a
// low-chroma colour's hue more than a vivid one's.
double roundingHueError(double chroma) {
    return std::atan2(1.5, chroma) * 180.0 / std::numbers::pi;
}

// The relative luminance of WCAG 2 and the contrast of two colours by it.
double luminance(Argb argb) {
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(argb)) + 0.7152 * linear(qGreen(argb)) + 0.0722 * linear(qBlue(argb));
}

double contrast(Argb a, Argb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every colour the application's theme offers to the screens, by role name.
QMap<QString, Argb> themeRoles() {
    AppTheme theme;
    QMap<QString, Argb> roles;
    const QMetaObject& meta = AppTheme::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        if (property.metaType() == QMetaType::fromType<QColor>())
            roles.insert(QString::fromLatin1(property.name()), property.read(&theme).value<QColor>().rgba());
    }
    return roles;
}

// The role a text or icon colour is drawn on: onPrimary on primary, inverseOnSurface on
// inverseSurface; empty for the other roles.
QString groundOf(const QString& role) {
    if (role.startsWith(QLatin1String("on")) && role.size() > 2 && role.at(2).isUpper())
        return role.at(2).toLower() + role.mid(3);
    if (role.startsWith(QLatin1String("inverseOn")))
        return QStringLiteral("inverse") + role.mid(9);
    return {};
}

QString hex(Argb argb) {
    return QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0'));
}

} // namespace

class AppThemeTest : public QObject {
    Q_OBJECT

private slots:
    // CAM16 appearance of the sRGB primaries, white and black, and their CIE L*.
    void referenceColours_data() {
        QTest::addColumn<Argb>("argb");
        QTest::addColumn<double>("hue");
        QTest::addColumn<double>("chroma");
        QTest::addColumn<double>("j");
        QTest::addColumn<double>("tone");
        QTest::newRow("red") << Argb(0xFFFF0000) << 27.408 << 113.357 << 46.445 << 53.24;
        QTest::newRow("green") << Argb(0xFF00FF00) << 142.139 << 108.410 << 79.331 << 87.73;
        QTest::newRow("blue") << Argb(0xFF0000FF) << 282.788 << 87.230 << 25.465 << 32.30;
        QTest::newRow("white") << Argb(0xFFFFFFFF) << 209.492 << 2.869 << 100.0 << 100.0;
        QTest::newRow("black") << Argb(0xFF000000) << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void referenceColours() {
        QFETCH(Argb, argb);
        QFETCH(double, hue);
        QFETCH(double, chroma);
        QFETCH(double, j);
        QFETCH(double, tone);
        const Cam16 cam = Cam16::fromArgb(argb);
        QVERIFY2(std::abs(cam.hue - hue) < 0.001, qPrintable(QString::number(cam.hue, 'f', 4)));
        QVERIFY2(std::abs(cam.chroma - chroma) < 0.001, qPrintable(QString::number(cam.chroma, 'f', 4)));
        QVERIFY2(std::abs(cam.j - j) < 0.001, qPrintable(QString::number(cam.j, 'f', 4)));
        const Hct hct = Hct::fromArgb(argb);
        QCOMPARE(hct.hue(), cam.hue);
        QCOMPARE(hct.chroma(), cam.chroma);
        QVERIFY2(std::abs(hct.tone() - tone) < 0.02, qPrintable(QString::number(hct.tone(), 'f', 4)));
    }

    // Reading a colour's hue, chroma and tone and solving for them again gives the same colour.
    void roundTrip_data() {
        QTest::addColumn<Argb>("argb");
        for (Argb argb : {0xFF0A7E8Cu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu,
                          0xFFFF00FFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF808080u, 0xFF010101u, 0xFFFEFEFEu,
                          0xFF6750A4u, 0xFF60C1B1u, 0xFFB3261Eu, 0xFF123456u, 0xFFF0E68Cu, 0xFF2E1A05u})
            QTest::newRow(qPrintable(hex(argb))) << argb;
    }
    void roundTrip() {
        QFETCH(Argb, argb);
        const Hct hct = Hct::fromArgb(argb);
        QCOMPARE(hex(Hct::from(hct.hue(), hct.chroma(), hct.tone()).toArgb()), hex(argb));
    }

    // The same over a lattice of the whole cube, reporting the first colour that fails.
    void roundTripLattice() {
        for (int r = 0; r <= 255; r += 15)
            for (int g = 0; g <= 255; g += 15)
                for (int b = 0; b <= 255; b += 15) {
                    const Argb argb = qRgb(r, g, b);
                    const Hct hct = Hct::fromArgb(argb);
                    const Argb back = Hct::from(hct.hue(), hct.chroma(), hct.tone()).toArgb();
                    if (back != argb)
                        QFAIL(qPrintable(hex(argb) + " came back as " + hex(back)));
                }
    }

    // Any request gives a colour of that tone and about that hue; chroma is never much more than
    // asked, and much less only when the colour sits on the edge of the sRGB cube.
    void outOfGamutRequests() {
        for (int hue = 15; hue < 360; hue += 15)
            for (int chroma = 0; chroma <= 100; chroma += 10)
                for (int tone = 20; tone <= 80; tone += 10) {
                    const QString request = QStringLiteral("H%1 C%2 T%3").arg(hue).arg(chroma).arg(tone);
                    const Hct hct = Hct::from(hue, chroma, tone);
                    if (chroma > 0)
                        QVERIFY2(hueDistance(hct.hue(), hue) <= roundingHueError(hct.chroma()),
                                 qPrintable(request));
                    QVERIFY2(hct.chroma() <= chroma + 2.5, qPrintable(request));
                    if (hct.chroma() < chroma - 2.5) {
                        const Argb c = hct.toArgb();
                        const bool onEdge = qRed(c) == 0 || qRed(c) == 255 || qGreen(c) == 0 ||
                                            qGreen(c) == 255 || qBlue(c) == 0 || qBlue(c) == 255;
                        QVERIFY2(onEdge, qPrintable(request + " gave " + hex(c)));
                    }
                    QVERIFY2(std::abs(lightness(hct.toArgb()) - tone) <= 0.5, qPrintable(request));
                }
    }

    // The tones of the palette of pure blue's hue and chroma.
    void bluePalette_data() {
        QTest::addColumn<int>("tone");
        QTest::addColumn<Argb>("argb");
        const QList<std::pair<int, Argb>> tones{{100, 0xFFFFFFFF}, {95, 0xFFF1EFFF}, {90, 0xFFE0E0FF},
                                                {80, 0xFFBEC2FF},  {70, 0xFF9DA3FF}, {60, 0xFF7C84FF},
                                                {50, 0xFF5A64FF},  {40, 0xFF343DFF}, {30, 0xFF0000EF},
                                                {20, 0xFF0001AC},  {10, 0xFF00006E}, {0, 0xFF000000}};
        for (const auto& [tone, argb] : tones)
            QTest::newRow(qPrintable(QString::number(tone))) << tone << argb;
    }
    void bluePalette() {
        QFETCH(int, tone);
        QFETCH(Argb, argb);
        QCOMPARE(hex(TonalPalette::fromArgb(0xFF0000FF).tone(tone)), hex(argb));
    }

    // Light schemes that the method gives for a few seeds.
    void referenceSchemes_data() {
        QTest::addColumn<Argb>("seed");
        QTest::addColumn<QString>("role");
        QTest::addColumn<Argb>("argb");
        QTest::newRow("6750a4 primary") << Argb(0xFF6750A4) << "primary" << Argb(0xFF6750A4);
        QTest::newRow("6750a4 secondary") << Argb(0xFF6750A4) << "secondary" << Argb(0xFF625B71);
        QTest::newRow("6750a4 tertiary") << Argb(0xFF6750A4) << "tertiary" << Argb(0xFF7E5260);
        QTest::newRow("6750a4 surface") << Argb(0xFF6750A4) << "surface" << Argb(0xFFFFFBFF);
        QTest::newRow("6750a4 onSurface") << Argb(0xFF6750A4) << "onSurface" << Argb(0xFF1C1B1E);
        QTest::newRow("6750a4 error") << Argb(0xFF6750A4) << "error" << Argb(0xFFBA1A1A);
        QTest::newRow("6750a4 errorContainer") << Argb(0xFF6750A4) << "errorContainer" << Argb(0xFFFFDAD6);
        QTest::newRow("6750a4 onErrorContainer")
            << Argb(0xFF6750A4) << "onErrorContainer" << Argb(0xFF410002);
        QTest::newRow("0000ff primary") << Argb(0xFF0000FF) << "primary" << Argb(0xFF343DFF);
        QTest::newRow("fa2bec primary") << Argb(0xFFFA2BEC) << "primary" << Argb(0xFFAB00A2);
        QTest::newRow("fa2bec onPrimary") << Argb(0xFFFA2BEC) << "onPrimary" << Argb(0xFFFFFFFF);
        QTest::newRow("fa2bec primaryContainer")
            << Argb(0xFFFA2BEC) << "primaryContainer" << Argb(0xFFFFD7F3);
        QTest::newRow("fa2bec onPrimaryContainer")
            << Argb(0xFFFA2BEC) << "onPrimaryContainer" << Argb(0xFF390035);
    }
    void referenceSchemes() {
        QFETCH(Argb, seed);
        QFETCH(QString, role);
        QFETCH(Argb, argb);
        const ColorScheme scheme = ColorScheme::lightFromSeed(seed);
        const QHash<QString, Argb> roles{{"primary", scheme.primary},
                                         {"onPrimary", scheme.onPrimary},
                                         {"primaryContainer", scheme.primaryContainer},
                                         {"onPrimaryContainer", scheme.onPrimaryContainer},
                                         {"secondary", scheme.secondary},
                                         {"tertiary", scheme.tertiary},
                                         {"error", scheme.error},
                                         {"errorContainer", scheme.errorContainer},
                                         {"onErrorContainer", scheme.onErrorContainer},
                                         {"surface", scheme.surface},
                                         {"onSurface", scheme.onSurface}};
        QCOMPARE(hex(roles.value(role)), hex(argb));
    }

    // Every colour of the theme is opaque, and every text colour reads on the colour it is drawn on
    // with at least the contrast of WCAG's level AA for body text.
    void onColoursReadOnTheirColours() {
        const QMap<QString, Argb> roles = themeRoles();
        QVERIFY(roles.size() >= 20);
        int pairs = 0;
        for (auto role = roles.begin(); role != roles.end(); ++role) {
            QVERIFY2(qAlpha(*role) == 255, qPrintable(role.key()));
            const QString ground = groundOf(role.key());
            if (ground.isEmpty())
                continue;
            QVERIFY2(roles.contains(ground), qPrintable(role.key()));
            const double ratio = contrast(*role, roles.value(ground));
            QVERIFY2(ratio >= 4.5,
                     qPrintable(QStringLiteral("%1 on %2: %3").arg(role.key(), ground).arg(ratio)));
            ++pairs;
        }
        QCOMPARE(pairs, 12);
    }

    // A light scheme: accents at mid tones under white, containers and surfaces light under dark
    // text, the inverse roles the other way round, outlines between a surface and its text, and
    // shadow and scrim black.
    void lightSchemeTones() {
        const QMap<QString, Argb> roles = themeRoles();
        const auto tone = [&](const QString& role) { return lightness(roles.value(role)); };
        for (const QString accent : {"primary", "secondary", "tertiary", "error"}) {
            const QString on = QStringLiteral("on") + accent.at(0).toUpper() + accent.mid(1);
            QVERIFY2(tone(accent) >= 30 && tone(accent) <= 50, qPrintable(accent));
            QVERIFY2(tone(on) >= 99, qPrintable(on));
            QVERIFY2(tone(accent + "Container") >= 85, qPrintable(accent));
            QVERIFY2(tone(on + "Container") <= 15, qPrintable(on));
        }
        QVERIFY(tone("background") >= 95);
        QVERIFY(tone("surface") >= 95);
        QVERIFY(tone("onBackground") <= 15);
        QVERIFY(tone("onSurface") <= 15);
        QVERIFY(tone("inverseSurface") < tone("surface") - 50);
        QVERIFY(tone("inverseOnSurface") > tone("inverseSurface") + 50);
        QVERIFY(tone("inversePrimary") > tone("primary") + 20);
        QVERIFY(tone("onSurfaceVariant") < tone("outline"));
        QVERIFY(tone("outline") < tone("outlineVariant"));
        QVERIFY(tone("outlineVariant") < tone("surfaceVariant"));
        QCOMPARE(hex(roles.value("shadow")), hex(0xFF000000));
        QCOMPARE(hex(roles.value("scrim")), hex(0xFF000000));
        // The accent drawn on the dark frosted panels is nearly white.
        QVERIFY(tone("primaryOnGlass") >= 95);
    }

    // The roles come from the tonal palettes of the teal seed: the primary, secondary and neutral
    // families keep the seed's hue, the tertiary one is turned by 60 degrees and the error one is
    // red; the neutrals are nearly grey and the primary accent the most colourful.
    void rolesFollowTheSeed() {
        const Hct seed = Hct::fromArgb(0xFF0A7E8C);
        const QMap<QString, Argb> roles = themeRoles();
        const auto hct = [&](const QString& role) { return Hct::fromArgb(roles.value(role)); };
        const QList<std::pair<QStringList, double>> families = {
            {{"primary", "primaryContainer", "onPrimaryContainer", "inversePrimary"}, seed.hue()},
            {{"secondary", "secondaryContainer", "onSecondaryContainer"}, seed.hue()},
            {{"tertiary", "tertiaryContainer", "onTertiaryContainer"}, std::fmod(seed.hue() + 60.0, 360.0)},
            {{"error", "errorContainer", "onErrorContainer"}, 25.0},
            {{"surfaceVariant", "onSurfaceVariant", "outline", "outlineVariant"}, seed.hue()},
        };
        for (const auto& [members, hue] : families) {
            for (const QString& role : members) {
                const Hct colour = hct(role);
                QVERIFY2(colour.chroma() >= 3.0, qPrintable(role));
                QVERIFY2(hueDistance(colour.hue(), hue) <= roundingHueError(colour.chroma()),
                         qPrintable(role + " hue " + QString::number(colour.hue())));
            }
        }
        for (const QString grey : {"background", "surface", "onSurface", "inverseSurface"})
            QVERIFY2(hct(grey).chroma() <= 6.0, qPrintable(grey));
        QVERIFY(hct("surfaceVariant").chroma() > hct("surface").chroma());
        QVERIFY(hct("secondary").chroma() < hct("tertiary").chroma());
        QVERIFY(hct("tertiary").chroma() < hct("primary").chroma());
        QVERIFY(hct("primary").chroma() >= 30.0);
    }

    // The theme's accents keep the seed's hue at the tone of a filled button.
    void seedPrimary() {
        const Hct seed = Hct::fromArgb(0xFF0A7E8C);
        const Hct primary = Hct::fromArgb(AppTheme().primary().rgba());
        QVERIFY2(hueDistance(primary.hue(), seed.hue()) <= 1.0, qPrintable(QString::number(primary.hue())));
        QVERIFY2(std::abs(primary.tone() - 40.0) <= 0.5, qPrintable(QString::number(primary.tone())));
    }
};

QTEST_GUILESS_MAIN(AppThemeTest)
#include "app_theme_test.moc"
