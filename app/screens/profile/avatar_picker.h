#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class QQmlEngine;
class QQuickWindow;

// Asks the traveller for one picture with the platform's file-open dialog (AvatarDialog.qml, made
// in `engine` over `window`). Gives the chosen file's path, or nothing when the traveller cancels.
// The dialog belongs to this operation, not to the page that asked for it, so a picture chosen after
// the page has gone still arrives. Fails when the dialog cannot be made.
QCoro::Task<std::optional<QString>> pickImageFile(QQmlEngine* engine, QQuickWindow* window);
