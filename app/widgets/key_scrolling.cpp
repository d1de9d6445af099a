#include "key_scrolling.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace {

constexpr qreal lineStep = 40;

} // namespace

qreal KeyScrolling::scrolledTo(qreal contentY, qreal viewHeight, qreal contentHeight, int key, int modifiers) {
    const qreal end = std::max<qreal>(0, contentHeight - viewHeight);
    const qreal page = std::max(lineStep, viewHeight - lineStep);
    const bool shift = modifiers & Qt::ShiftModifier;
    qreal target;
    switch (key) {
    case Qt::Key_Down:
        target = contentY + lineStep;
        break;
    case Qt::Key_Up:
        target = contentY - lineStep;
        break;
    case Qt::Key_PageDown:
        target = contentY + page;
        break;
    case Qt::Key_PageUp:
        target = contentY - page;
        break;
    case Qt::Key_Space:
        target = shift ? contentY - page : contentY + page;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = end;
        break;
    default:
        return std::numeric_limits<qreal>::quiet_NaN();
    }
    return std::clamp<qreal>(target, 0, end);
}
