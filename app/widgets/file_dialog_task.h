#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <optional>

class QQmlEngine;
class QQuickWindow;

// Shows one of the application's FileDialogs (the QML file at `dialog`, made in `engine` over
// `window`, with `properties` set) and gives the chosen file's path, or nothing when the traveller
// cancels. The dialog belongs to this operation, not to the page that asked for it, so a file
// chosen after the page has gone still arrives. Fails when the dialog cannot be made.
QCoro::Task<std::optional<QString>> chooseFileWithDialog(QQmlEngine* engine, QQuickWindow* window,
                                                         QUrl dialog, QVariantMap properties = {});
