/*
 * Compares the two resolved paths as text; a path that does not exist resolves to nothing and is
 * refused.
 */
#include "path_inside.h"

#include <QFileInfo>

bool staysInside(const QString& path, const QString& folder) {
    if (folder.isEmpty())
        return true;
    // Canonical paths resolve symbolic links (and, on Windows, junctions).
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity names = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity names = Qt::CaseSensitive;
#endif
    // The added slash keeps "/data/maps2" out of "/data/maps"; the folder itself does not count as
    // inside.
    return !canonicalFolder.isEmpty() && canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'), names);
}
