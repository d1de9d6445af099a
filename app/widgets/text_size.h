#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Text sizes given in pixels with a fraction (12.5, 11.5): a font's pixel size is a whole number in
// Qt, its point size is not, so a fractional pixel size is asked for as the point size that the
// font system turns back into exactly those pixels.
class TextSize : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The point size drawn `pixels` high at `dotsPerInch` (the fonts' own resolution when 0).
    Q_INVOKABLE static qreal points(qreal pixels, qreal dotsPerInch = 0);
};
