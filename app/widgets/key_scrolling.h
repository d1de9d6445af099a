#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QQuickItem>

// Where a page's scrolled view goes when the keyboard is used on it: for a scrolling key, as a
// browser page does, and for a control that took the focus, so that it is on screen.
class KeyScrolling : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The arrows a line (40), Page Up and Page Down and Space (Shift+Space up) a screen less a
    // line, Home and End the ends. The result stays within [0, contentHeight - viewHeight]; a key
    // that does not scroll gives NaN.
    Q_INVOKABLE static qreal scrolledTo(qreal contentY, qreal viewHeight, qreal contentHeight, int key,
                                        int modifiers);

    // The least scrolling that shows `item` with `margin` around it, when it lies inside
    // `content` (a view's content item); an item taller than the view shows its top. NaN when
    // the item is elsewhere or the view need not move.
    Q_INVOKABLE static qreal showing(QQuickItem* content, QQuickItem* item, qreal contentY, qreal viewHeight,
                                     qreal contentHeight, qreal margin);
    // The same on the item's extent [top, top + height] in content coordinates.
    static qreal showingSpan(qreal top, qreal height, qreal contentY, qreal viewHeight, qreal contentHeight,
                             qreal margin);
};
