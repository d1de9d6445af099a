// Start-up where Qt is the windowing system: the Windows host's order, less what only Windows has
// (console, COM apartment).

#include "engine/startup_trace.h"
#include "engine_project.h"
#include "engine_window_qt.h"

#include <QFile>
#include <QGuiApplication>

#include <string>
#include <vector>

namespace {
// The arguments without the program's path, as UTF-8. Read before Qt takes its own options out
// of argv, so the application gets every argument in order.
std::vector<std::string> utf8CommandLine(int argc, char* argv[]) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(QString::fromLocal8Bit(argv[i]).toStdString());
    return arguments;
}
} // namespace

int main(int argc, char* argv[]) {
    startupTrace("host-main");
    EngineProject project = EngineProject::forDataFolder("data");
    project.entryArguments = utf8CommandLine(argc, argv);

    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("voyalo"));
    QGuiApplication::setOrganizationName(QStringLiteral("voyalo"));
    // The window decides when the loop ends (SetQuitWhenClosed), as on Windows.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    startupTrace("application-created");

    auto window = std::make_unique<EngineWindow>(project);
    if (!window->Open(QStringLiteral("voyalo"), QPoint(10, 10), QSize(1280, 720)))
        return 1;
    window->SetQuitWhenClosed(true);
    application.exec();
    window.reset();
    return 0;
}
