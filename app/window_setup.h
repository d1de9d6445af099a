#pragma once

#include <QSize>

class QQuickWindow;

// The smallest window the screens are laid out for: the narrow sign-in layout and the bottom
// navigation still fit without overlapping.
inline constexpr QSize minimumWindowSize{360, 480};

// What the main window carries besides its content: the logo as its icon, the minimum size, and
// the platform's quit keys (Ctrl+Q), which close it as its close button would.
void prepareWindow(QQuickWindow& window);
