#pragma once

#include <QObject>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// Which part of a picture an item shows when the picture is scaled to cover the item, keeping its
// proportions, and the overflow is cut off: for the shaders that draw pictures straight from their
// textures.
class PictureCrop : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The shown part in the picture's texture coordinates (0 to 1). Centred across; centred
    // vertically as well, or from the top with `alignTop`. The whole picture for an item or a
    // picture without a size.
    Q_INVOKABLE static QRectF cover(qreal width, qreal height, qreal pictureWidth, qreal pictureHeight,
                                    bool alignTop = false);
};
