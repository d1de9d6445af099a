#pragma once

#include <QString>

// The stack of the calling thread as text, one frame a line. One implementation per operating system.
QString currentStackTrace();
