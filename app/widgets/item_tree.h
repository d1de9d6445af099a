#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Questions about where an item sits among the items above it, answered in C++ so that no QML
// walks up the tree.
class ItemTree : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Whether `item` is `ancestor` or lies anywhere below it.
    Q_INVOKABLE static bool contains(QQuickItem* ancestor, QQuickItem* item);
    // The first visible item named `objectName` at or below `root`, depth first; null when none.
    Q_INVOKABLE static QQuickItem* visibleNamed(QQuickItem* root, const QString& objectName);
    // The backdrop that frosted panels below `item` blur: the `glassBackdrop` of the nearest item
    // above it that names one (the window's background, or a full-window page's own).
    Q_INVOKABLE static QQuickItem* glassBackdropAbove(QQuickItem* item);
};
