#pragma once

#include <QString>

// Whether `path`, its links resolved, lies inside `folder` (any folder when it is empty). For the
// platform files' readers of local files.
bool staysInside(const QString& path, const QString& folder);
