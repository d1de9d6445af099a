#include "engine_project.h"

#include <QDir>

EngineProject EngineProject::beside(const QString& programFolder, const QStringList& arguments) {
    const QDir data(QDir(programFolder).filePath(QStringLiteral("data")));
    return EngineProject{data.path(), data.filePath(QStringLiteral("app.so")), arguments};
}

QStringList utf8CommandLine(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}
