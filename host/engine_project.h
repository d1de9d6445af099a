#pragma once

#include <QString>
#include <QStringList>

// What the host hands the application: where its files are and the command-line arguments.
struct EngineProject {
    QString dataFolder;        // the folder "data" beside the program
    QString applicationLibrary; // data/app.so
    QStringList entryArguments; // the command line without the program's path

    static EngineProject beside(const QString& programFolder, const QStringList& arguments);
};
