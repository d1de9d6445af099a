#include "text_size.h"

#include <QGuiApplication>
#include <QScreen>

qreal TextSize::points(qreal pixels, qreal dotsPerInch) {
    if (dotsPerInch <= 0) {
        // The resolution QFont converts points with: the primary screen's logical one, or 96
        // when the application asks for it or has no screen.
        dotsPerInch = 96;
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen && !QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
            dotsPerInch = screen->logicalDotsPerInchY();
    }
    return pixels * 72 / dotsPerInch;
}
