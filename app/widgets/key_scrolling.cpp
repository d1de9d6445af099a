/*
 * Computes scroll positions from the numbers passed in and moves nothing itself. A NaN result
 * means that the view stays where it is. For an item, its box is first mapped into content
 * coordinates, then judged as a plain vertical span.
 */
#include "key_scrolling.h"

#include <QQuickItem>
#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace {

constexpr qreal lineStep = 40;

} // namespace

qreal KeyScrolling::scrolledTo(qreal contentY, qreal viewHeight, qreal contentHeight, int key, int modifiers) {
    // Content shorter than the view gives 0, which also keeps the bounds of std::clamp in order.
    const qreal end = std::max<qreal>(0, contentHeight - viewHeight);
    // A view 600 high pages by 560; one under 80 high still moves a whole line.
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

qreal KeyScrolling::showingSpan(qreal top, qreal height, qreal contentY, qreal viewHeight, qreal contentHeight,
                                qreal margin) {
    const qreal end = std::max<qreal>(0, contentHeight - viewHeight);
    const qreal from = top - margin;
    const qreal to = top + height + margin;
    qreal target = contentY;
    // With a view of 400 at 0, a span at 500, 100 high with margin 10, ends at 610, so the target
    // is 210.
    if (from < contentY || to - from > viewHeight)
        target = from;
    else if (to > contentY + viewHeight)
        target = to - viewHeight;
    target = std::clamp<qreal>(target, 0, end);
    // qFuzzyCompare compares relatively and is useless against 0, a common position here, so both
    // sides are shifted by 1.
    if (qFuzzyCompare(target + 1, contentY + 1))
        return std::numeric_limits<qreal>::quiet_NaN();
    return target;
}

qreal KeyScrolling::showing(QQuickItem* content, QQuickItem* item, qreal contentY, qreal viewHeight,
                            qreal contentHeight, qreal margin) {
    if (!content || !item || !content->isAncestorOf(item))
        return std::numeric_limits<qreal>::quiet_NaN();
    const QRectF box = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    return showingSpan(box.top(), box.height(), contentY, viewHeight, contentHeight, margin);
}
