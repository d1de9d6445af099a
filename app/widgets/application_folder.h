#pragma once

#include <QString>

// The folder that holds the application library (data/ in the run layout), where its fonts and
// background pictures lie. Part of the library itself: a program that links the library finds the
// library's folder, not its own.
QString applicationDataFolder();
