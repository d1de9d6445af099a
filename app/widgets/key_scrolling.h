#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Where a page's scrolled view goes for a key, as a browser page does: the arrows a line (40), Page
// Up and Page Down and Space (Shift+Space up) a screen less a line, Home and End the ends. The result
// stays within [0, contentHeight - viewHeight]; a key that does not scroll gives NaN.
class KeyScrolling : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static qreal scrolledTo(qreal contentY, qreal viewHeight, qreal contentHeight, int key,
                                        int modifiers);
};
