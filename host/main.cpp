/*
 * Starts Qt, opens one window on the project beside the program and runs the event loop until the
 * last window closes; a window that cannot open ends the process with 1.
 */
#include "engine_project.h"
#include "engine_window.h"
#include "platform.h"

#include <QGuiApplication>

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("voyalo"));
    QGuiApplication::setOrganizationName(QStringLiteral("voyalo"));

    EngineWindow window(EngineProject::beside(QCoreApplication::applicationDirPath(), utf8CommandLine(argc, argv)));
    if (!window.open(QStringLiteral("voyalo"), QPoint(10, 10), QSize(1280, 720)))
        return 1;
    // Closing the last window ends the loop.
    application.exec();
    return 0;
}
