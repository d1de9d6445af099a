/*
 * Draws a map pin holding a small landscape into a transparent image of the requested height. A
 * helper builds the outline from a circle and a tip; the drawing function fills it, clips to a
 * round window, paints from the sky forward to the road, then lifts the clip to add a highlight.
 * Lengths all derive from the height, so the picture scales as a whole. Later shapes cover earlier
 * ones, so the painting order matters.
 */
#include "logo.h"

#include "paint_kit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// The wordmark's colours.
const QColor navy(0x0D, 0x2A, 0x4A);
const QColor blue(0x1E, 0x88, 0xE5);

// A pin: a circle whose two tangents meet in a rounded point below it.
QPainterPath pinShape(QPointF centre, double radius, double tipY) {
    const double distance = tipY - centre.y();
    // Angle at the centre between straight down and either tangent point. The tip must lie farther
    // from the centre than the radius, or acos has no usable result. At height 100 the radius is
    // 36.8 and the distance 60.8, so beta is about 53 degrees.
    const double beta = std::acos(radius / distance);
    const QPointF right = centre + QPointF(radius * std::sin(beta), radius * std::cos(beta));
    const QPointF left = centre + QPointF(-radius * std::sin(beta), radius * std::cos(beta));
    const QPointF tip(centre.x(), tipY);
    const double rounding = 0.14;
    QPainterPath path(right);
    const double betaDegrees = beta * 180.0 / pi;
    // Qt measures arc angles counter-clockwise from three o'clock, so the right tangent point sits
    // at beta - 90 and the sweep runs over the top to the left one: -37 and 254 degrees for a beta
    // of 53.
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), betaDegrees - 90.0,
               360.0 - 2.0 * betaDegrees);
    // Both sides stop 14% short of the tip, which serves only as the curve's control point, so the
    // pin ends slightly above tipY.
    path.lineTo(tip + (left - tip) * rounding);
    path.quadTo(tip, tip + (right - tip) * rounding);
    path.closeSubpath();
    return path;
}

} // namespace

QImage drawLogo(int height) {
    const int width = int(std::lround(height * 0.76));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const double margin = height * 0.012;
    const double radius = width / 2.0 - margin;
    const QPointF centre(width / 2.0, margin + radius);
    const double tipY = height - margin;

    const QPainterPath pin = pinShape(centre, radius, tipY);
    QLinearGradient body(QPointF(centre.x() - radius * 0.8, margin),
                         QPointF(centre.x() + radius * 0.5, tipY));
    body.setColorAt(0.0, blue);
    body.setColorAt(0.45, QColor(0x15, 0x65, 0xC0));
    body.setColorAt(1.0, navy);
    painter.setBrush(body);
    painter.drawPath(pin);

    // The window: evening sky, sun and hills.
    const double r = radius * 0.62;
    QPainterPath window;
    window.addEllipse(centre, r, r);
    painter.save();
    // The hills reach 1.1 r sideways from the centre, so this clip is what gives them a round
    // edge. It holds until the restore below.
    painter.setClipPath(window);
    QLinearGradient sky(QPointF(0, centre.y() - r), QPointF(0, centre.y() + r * 0.4));
    sky.setColorAt(0.0, QColor(0xFF, 0xF8, 0xEC));
    sky.setColorAt(1.0, QColor(0xFF, 0xDD, 0xA8));
    painter.setBrush(sky);
    painter.drawEllipse(centre, r, r);

    const QPointF sunAt = centre + QPointF(r * 0.3, -r * 0.26);
    QRadialGradient sun(sunAt, r * 0.27);
    sun.setColorAt(0.0, QColor(0xFF, 0xC1, 0x07));
    sun.setColorAt(1.0, QColor(0xFB, 0x8C, 0x00));
    painter.setBrush(sun);
    painter.drawEllipse(sunAt, r * 0.26, r * 0.26);

    QPainterPath backHill(QPointF(centre.x() - r * 1.1, centre.y() + r * 0.55));
    backHill.quadTo(QPointF(centre.x() + r * 0.3, centre.y() - r * 0.35),
                    QPointF(centre.x() + r * 1.1, centre.y() + r * 0.2));
    backHill.lineTo(centre.x() + r * 1.1, centre.y() + r * 1.1);
    backHill.lineTo(centre.x() - r * 1.1, centre.y() + r * 1.1);
    backHill.closeSubpath();
    painter.setBrush(QColor(0x66, 0xBB, 0x6A));
    painter.drawPath(backHill);

    QPainterPath frontHill(QPointF(centre.x() - r * 1.1, centre.y() + r * 0.1));
    frontHill.quadTo(QPointF(centre.x() - r * 0.45, centre.y() - r * 0.3),
                     QPointF(centre.x() + r * 0.15, centre.y() + r * 0.32));
    frontHill.quadTo(QPointF(centre.x() + r * 0.55, centre.y() + r * 0.62),
                     QPointF(centre.x() + r * 1.1, centre.y() + r * 0.5));
    frontHill.lineTo(centre.x() + r * 1.1, centre.y() + r * 1.1);
    frontHill.lineTo(centre.x() - r * 1.1, centre.y() + r * 1.1);
    frontHill.closeSubpath();
    painter.setBrush(QColor(0x2E, 0x7D, 0x32));
    painter.drawPath(frontHill);

    // A road winding up the hill toward the sun, narrowing with distance.
    const QPointF p0(centre.x() - r * 0.05, centre.y() + r * 1.05);
    const QPointF p1(centre.x() + r * 0.5, centre.y() + r * 0.72);
    const QPointF p2(centre.x() - r * 0.8, centre.y() + r * 0.45);
    const QPointF p3(centre.x() - r * 0.36, centre.y() + r * 0.08);
    auto along = [&](double t) {
        const double s = 1.0 - t;
        return p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t);
    };
    QPolygonF left;
    QPolygonF right;
    const int steps = 40;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        // The direction comes from two nearby points on the curve; the clamps keep both within
        // 0..1 at its ends, where the difference becomes one-sided.
        const QPointF d = along(std::min(1.0, t + 0.01)) - along(std::max(0.0, t - 0.01));
        const double length = std::hypot(d.x(), d.y());
        const QPointF n(-d.y() / length, d.x() / length);
        const double half = r * lerp(0.1, 0.025, t);
        left << along(t) + n * half;
        // Prepending reverses this side, so left + right runs up one edge and back down the other;
        // appending would make the outline cross itself.
        right.prepend(along(t) - n * half);
    }
    painter.setBrush(QColor(0xFF, 0xF3, 0xE0));
    painter.drawPolygon(left + right);
    painter.restore();

    // A soft sheen on the upper left of the pin.
    painter.setBrush(Qt::NoBrush);
    QPen sheen(QColor(255, 255, 255, 70), radius * 0.05, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(sheen);
    const double sheenRadius = radius * 0.82;
    // drawArc takes sixteenths of a degree: this runs from 110 to 170 degrees, between the
    // window's edge at 0.62 and the pin's.
    painter.drawArc(
        QRectF(centre.x() - sheenRadius, centre.y() - sheenRadius, 2 * sheenRadius, 2 * sheenRadius),
        int(110 * 16), int(60 * 16));
    painter.end();
    return image;
}

} // namespace art
