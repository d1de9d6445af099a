#include "engine_project.h"

#include <QDir>

EngineProject EngineProject::beside(const QString& programFolder, const QStringList& arguments) {
    const QDir data(QDir(programFolder).filePath(QStringLiteral("data")));
    return EngineProject{data.path(), data.filePath(QStringLiteral("app.so")), arguments};
}
