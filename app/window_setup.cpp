#include "window_setup.h"

#include <QIcon>
#include <QKeySequence>
#include <QQuickWindow>
#include <QShortcut>

void prepareWindow(QQuickWindow& window) {
    window.setIcon(QIcon(QStringLiteral(":/Voyalo/assets/logo.png")));
    window.setMinimumSize(minimumWindowSize);

    // Windows has no standard quit key; Ctrl+Q is what the traveller tries there too.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (keys.isEmpty())
        keys << QKeySequence(Qt::CTRL | Qt::Key_Q);
    auto* quit = new QShortcut(&window);
    quit->setKeys(keys);
    quit->setContext(Qt::WindowShortcut);
    // Closing, not quitting: the same path as the close button, so the event loop ends normally.
    QObject::connect(quit, &QShortcut::activated, &window, &QWindow::close);
}
