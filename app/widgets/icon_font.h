#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The icon font shipped beside the application library, registered the first time a symbol is
// asked for: loading it costs a few milliseconds that the window's first frame, which shows no
// icon, does not wait for.
class IconFont : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)

public:
    using QObject::QObject;

    // The family to ask for; registers the font on the first call of the process.
    static QString family();
};
