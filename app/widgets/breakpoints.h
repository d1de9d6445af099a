#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The window widths at which the screens change their layout, in one place for C++ and QML.
class Breakpoints : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The sign-in screen's three layouts.
    enum class Layout { Narrow, Medium, Wide };
    Q_ENUM(Layout)

    // From here up: the medium sign-in layout, the navigation rail and the desktop picture.
    static constexpr qreal mediumLayoutWidth = 700;
    // The rail writes its labels beside the icons.
    static constexpr qreal extendedRailWidth = 900;
    // The wide sign-in layout, with the tagline column and the background's radial shade.
    static constexpr qreal wideLayoutWidth = 1080;
    // The destination grid's columns: 2 from 520, 3 from 820, 4 from 1100.
    static constexpr qreal twoColumnsWidth = 520;
    static constexpr qreal threeColumnsWidth = 820;
    static constexpr qreal fourColumnsWidth = 1100;

    using QObject::QObject;

    // An unknown (NaN) width counts as narrow everywhere: the narrow forms fit any window.
    Q_INVOKABLE static Breakpoints::Layout layoutFor(qreal width);
    Q_INVOKABLE static bool widePicture(qreal width) { return width >= mediumLayoutWidth; }
    Q_INVOKABLE static bool radialShade(qreal width) { return width >= wideLayoutWidth; }
    Q_INVOKABLE static bool hasRail(qreal width) { return width >= mediumLayoutWidth; }
    Q_INVOKABLE static bool extendedRail(qreal width) { return width >= extendedRailWidth; }
    Q_INVOKABLE static int gridColumns(qreal width);
};
