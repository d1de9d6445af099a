/*
 * Builds plants as closed outlines and paints their main shapes through fillWithRim, which gives a
 * shape and its lit edge in two fills. Trunks, stems and frond spines are cubic curves that
 * taperedStroke thickens, while leaflets, leaf strips and grass blades are gathered by addPiece
 * into one path, so a whole leaf or tuft gets a single rim. Parts are painted from back to front,
 * and later ones cover earlier ones. All variation comes from the caller's Rng, so adding,
 * removing or moving a draw changes everything made from that generator afterwards. The public
 * functions save and restore the painter around their work.
 */
#include "flora.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

namespace {

// A zero vector has no direction, so it becomes straight up (y grows downward) instead of dividing
// by zero; curves with coinciding control points can produce one.
QPointF unit(QPointF v) {
    const double length = std::hypot(v.x(), v.y());
    return length > 0.0 ? v / length : QPointF(0.0, -1.0);
}

// A quarter turn that keeps the length: for a stem going up, (0, -1), it gives (1, 0), the
// right-hand side.
QPointF normal(QPointF tangent) {
    return {-tangent.y(), tangent.x()};
}

double dot(QPointF a, QPointF b) {
    return a.x() * b.x() + a.y() * b.y();
}

// Adds a closed piece turned the same way as all others, so that with the winding rule overlapping
// pieces fill instead of cancelling.
void addPiece(QPainterPath& shape, const QPainterPath& piece) {
    // Curves are flattened only to measure the turning direction; the path that gets added keeps
    // its real curves.
    const QPolygonF polygon = piece.toFillPolygon();
    double area = 0.0;
    for (int i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % polygon.size()];
        // The shoelace sum is twice the signed area, and only its sign is used. The square (0,0),
        // (1,0), (1,1), (0,1) gives +2 and is kept; the same corners in reverse give -2 and are
        // turned round.
        area += a.x() * b.y() - b.x() * a.y();
    }
    shape.addPath(area < 0.0 ? piece.toReversed() : piece);
    shape.setFillRule(Qt::WindingFill);
}

// A cubic Bézier curve for t from 0 to 1: it starts at p0, ends at p3 and is pulled toward p1 and
// p2 without usually touching them.
struct Cubic {
    QPointF p0, p1, p2, p3;
    QPointF at(double t) const {
        const double s = 1.0 - t;
        return p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t);
    }
    // The curve's derivative scaled to length 1. Where it vanishes, as at t = 0 when p0 equals p1,
    // unit answers with straight up.
    QPointF tangent(double t) const {
        const double s = 1.0 - t;
        return unit((p1 - p0) * (3 * s * s) + (p2 - p1) * (6 * s * t) + (p3 - p2) * (3 * t * t));
    }
};

// Fills a shape twice: shifted toward the sun in the rim colour, then in place, so a thin crescent
// of light stays on the lit side.
void fillWithRim(QPainter& painter, const QPainterPath& shape, QColor fill, const PlantLook& look,
                 double rimWidth) {
    // The painter keeps no pen and the fill brush afterwards; callers that stroke lines next have
    // to set both again.
    painter.setPen(Qt::NoPen);
    if (look.rimAlpha > 0.0 && rimWidth > 0.0) {
        painter.setBrush(look.rim.color(look.rimAlpha));
        // towardSun has length 1, so the shift is exactly rimWidth pixels, and the second fill
        // hides all but that strip.
        painter.drawPath(shape.translated(look.towardSun * rimWidth));
    }
    painter.setBrush(fill);
    painter.drawPath(shape);
}

// Turns a curve into a closed outline whose width runs evenly from widthStart to widthEnd. steps
// is the number of straight segments per side and must be at least 1, because it divides.
QPainterPath taperedStroke(const Cubic& curve, double widthStart, double widthEnd, int steps) {
    std::vector<QPointF> left;
    std::vector<QPointF> right;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const QPointF n = normal(curve.tangent(t)) * (lerp(widthStart, widthEnd, t) / 2.0);
        left.push_back(curve.at(t) + n);
        right.push_back(curve.at(t) - n);
    }
    QPainterPath path(left.front());
    for (std::size_t i = 1; i < left.size(); ++i)
        path.lineTo(left[i]);
    // The second side is walked backward so that the outline goes round the stroke; in forward
    // order the two sides would cross.
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        path.lineTo(*it);
    path.closeSubpath();
    return path;
}

// angle is in radians from straight up, positive to the right: 0 points up and pi/2 points right.
// droop is how far the tip sinks, as a share of length.
void drawFrond(QPainter& painter, QPointF crown, double angle, double length, double droop, Rgb colour,
               const PlantLook& look, Rng& rng) {
    const QPointF dir(std::sin(angle), -std::cos(angle));
    // With length 100, angle 0 and droop 0.5, the tip rises 85 and sinks 50, so it ends 35 above
    // the crown.
    const QPointF end = crown + dir * (length * 0.85) + QPointF(0.0, length * droop);
    const Cubic spine{crown, crown + dir * (length * 0.4) + QPointF(0.0, -length * 0.05),
                      crown + dir * (length * 0.72) + QPointF(0.0, length * droop * 0.35), end};

    QPainterPath leaflets;
    const int count = 24;
    const double gravity = 0.55 + 0.25 * std::abs(std::sin(angle));
    // Starting at 2 leaves the stalk bare next to the crown.
    for (int i = 2; i <= count; ++i) {
        const double t = double(i) / count;
        const QPointF s = spine.at(t);
        const QPointF tan = spine.tangent(t);
        // Leaflets are longest near the middle and shrink toward both ends. The cap at 1.0 keeps
        // the sine from turning negative near the tip, where a fractional power would give NaN.
        const double size =
            length * 0.23 * std::pow(std::sin(pi * std::min(1.0, t * 1.05)), 0.55) * rng.range(0.8, 1.1);
        // Skipped leaflets take no further random draws, so changing a frond's length can also
        // change the plants drawn after it.
        if (size < 1.0)
            continue;
        for (int side : {-1, 1}) {
            // Each leaflet points mostly sideways, a little along the spine, and is pulled down
            // more on fronds that reach sideways than on upright ones.
            const QPointF out = unit(tan * 0.45 + normal(tan) * (0.85 * side) +
                                     QPointF(0.0, gravity + rng.range(-0.15, 0.15)));
            const QPointF tip = s + out * size;
            const double base = std::max(0.6, size * 0.07);
            const QPointF mid = (s + tip) / 2.0 + QPointF(0.0, size * 0.12);
            QPainterPath leaflet(s + tan * base);
            leaflet.quadTo(mid + tan * (base * 0.7), tip);
            leaflet.quadTo(mid - tan * (base * 0.7), s - tan * base);
            leaflet.closeSubpath();
            addPiece(leaflets, leaflet);
        }
    }
    // The spine joins the same path as the leaflets, so no rim light appears along it inside the
    // frond.
    addPiece(leaflets, taperedStroke(spine, std::max(1.0, length * 0.02), 0.6, 16));
    fillWithRim(painter, leaflets, colour.color(), look, std::max(0.6, length * 0.004));
}

} // namespace

void drawPalm(QPainter& painter, QPointF base, double height, double lean, const PlantLook& look, Rng& rng) {
    const QPointF top = base + QPointF(lean * height, -height);
    const double bow = rng.range(-0.08, 0.08) * height;
    // bow pushes both control points the same way, up to 8% of the height, so the trunk bends
    // while base and top stay where the caller put them.
    const Cubic trunk{base, base + QPointF(bow, -height * 0.4),
                      top + QPointF(-lean * height * 0.35 + bow * 0.5, height * 0.3), top};
    const double width = height * 0.038;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // Hanging dead fronds first, behind the trunk's top.
    const int dead = rng.below(3);
    // These angles, about 146 to 166 degrees from upright, let the dead fronds hang almost
    // straight down beside the trunk.
    for (int i = 0; i < dead; ++i) {
        const double side = rng.chance(0.5) ? 1.0 : -1.0;
        drawFrond(painter, top, side * rng.range(2.55, 2.9), height * rng.range(0.22, 0.3), 0.05,
                  mix(look.trunk, Rgb::bytes(120, 90, 55), 0.45), look, rng);
    }

    // The factors 1.25 and 0.62 return in the leaf scars below; change them together or the rings
    // no longer reach the trunk's edges.
    const QPainterPath trunkShape = taperedStroke(trunk, width * 1.25, width * 0.62, 28);
    PlantLook trunkLook = look;
    trunkLook.rimAlpha *= 0.6;
    fillWithRim(painter, trunkShape, look.trunk.color(), trunkLook, width * 0.08);
    // Leaf scars: rings across the trunk.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen((look.trunk * 0.62).color(0.75), std::max(0.6, width * 0.07)));
    // Since width is a fixed share of height, this comes to 47 at any size: 1 / (0.038 * 0.55) is
    // about 47.8.
    const int rings = int(height / (width * 0.55));
    for (int i = 1; i < rings; ++i) {
        const double t = double(i) / rings;
        const QPointF c = trunk.at(t);
        const QPointF tan = trunk.tangent(t);
        const QPointF n = normal(tan) * (lerp(width * 1.25, width * 0.62, t) / 2.0);
        QPainterPath ring(c + n);
        // The control point lies toward the base, so each ring sags in the middle and the trunk
        // looks round.
        ring.quadTo(c - tan * (width * 0.18), c - n);
        painter.drawPath(ring);
    }

    // Fronds: the most drooping first so the upright ones lie on top.
    struct Frond {
        double angle, length, droop;
    };
    // Fronds are collected before painting because their stacking order is known only after
    // sorting.
    std::vector<Frond> fronds;
    const int count = 11 + rng.below(4);
    for (int i = 0; i < count; ++i) {
        // Few fronds stand upright; most spread and droop.
        const double u = lerp(-1.0, 1.0, (i + 0.5) / count);
        // With 11 fronds the first has u = -0.91 and a spread of about -2.45 radians before the
        // jitter. The smallest spread is 0.5, which leaves a gap at the top for the spear leaf.
        const double spread = (u < 0 ? -1.0 : 1.0) * lerp(0.5, 2.65, std::abs(u)) + rng.range(-0.12, 0.12);
        const double upright = std::cos(spread);
        const double length = height * rng.range(0.34, 0.44) * (1.0 - 0.3 * std::max(0.0, upright));
        const double droop = 0.12 + 0.42 * std::abs(std::sin(spread)) + rng.range(0.0, 0.12);
        fronds.push_back({spread, length, droop});
    }
    fronds.push_back({rng.range(-0.2, 0.2), height * 0.16, 0.02}); // the new spear leaf
    // The spear leaf's angle stays within 0.2, below the 0.38 that any other frond can reach, so
    // it sorts last and lies on top.
    std::sort(fronds.begin(), fronds.end(),
              [](const Frond& a, const Frond& b) { return std::abs(a.angle) > std::abs(b.angle); });
    for (const Frond& f : fronds) {
        const QPointF dir(std::sin(f.angle), -std::cos(f.angle));
        // Fronds pointing away from the sun have a negative dot product, which the clamp turns
        // into no extra light.
        const double lit = clamp01(dot(dir, look.towardSun)) * rng.range(0.15, 0.4);
        const Rgb colour = mix(look.leaf, look.leafLit, lit) * rng.range(0.85, 1.1);
        drawFrond(painter, top, f.angle, f.length, f.droop, colour, look, rng);
    }

    // Coconuts under the crown.
    painter.setPen(Qt::NoPen);
    const int nuts = 2 + rng.below(4);
    for (int i = 0; i < nuts; ++i) {
        const QPointF at = top + QPointF(rng.range(-1.0, 1.0) * width * 0.9, rng.range(0.2, 0.9) * width);
        painter.setBrush(mix(look.trunk, Rgb::bytes(70, 62, 28), 0.5).color());
        painter.drawEllipse(at, width * 0.42, width * 0.42);
    }
    painter.restore();
}

void drawBananaPlant(QPainter& painter, QPointF base, double size, const PlantLook& look, Rng& rng) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF top = base + QPointF(rng.range(-0.05, 0.05) * size, -size * 0.42);
    const Cubic stem{base, base + QPointF(0.0, -size * 0.15), top + QPointF(0.0, size * 0.12), top};
    fillWithRim(painter, taperedStroke(stem, size * 0.09, size * 0.05, 10), (look.trunk * 1.1).color(), look,
                size * 0.006);

    const int leaves = 5 + rng.below(3);
    for (int i = 0; i < leaves; ++i) {
        // Leaves fan out to about 83 degrees on both sides of upright, evenly spaced before the
        // jitter.
        const double angle = lerp(-1.45, 1.45, (i + 0.5) / leaves) + rng.range(-0.2, 0.2);
        const QPointF dir(std::sin(angle), -std::cos(angle));
        const double length = size * rng.range(0.7, 1.0);
        const double droop = 0.1 + rng.range(0.25, 0.6) * std::abs(std::sin(angle));
        const Cubic rib{top, top + dir * (length * 0.35) + QPointF(0.0, -length * 0.12),
                        top + dir * (length * 0.75) + QPointF(0.0, length * droop * 0.3),
                        top + dir * length + QPointF(0.0, length * droop)};
        const double lit = clamp01(dot(dir, look.towardSun)) * 0.5;
        const Rgb colour = mix(look.leaf, look.leafLit, lit) * rng.range(0.85, 1.1);

        // The blade, torn into strips from the edge to the rib.
        QPainterPath blade;
        for (int side : {-1, 1}) {
            double t0 = 0.12;
            while (t0 < 0.97) {
                // A strip that reaches 0.97 ends the side, because the gap added after it carries
                // t0 past the loop's limit.
                const double t1 = std::min(0.97, t0 + rng.range(0.05, 0.18));
                const int steps = 6;
                std::vector<QPointF> ribPoints;
                std::vector<QPointF> edgePoints;
                for (int k = 0; k <= steps; ++k) {
                    const double t = lerp(t0, t1, double(k) / steps);
                    const QPointF s = rib.at(t);
                    // The half width peaks at 11% of the length where t is 0.55. Because t stays
                    // between 0.12 and 0.97, the sine stays positive and the root is defined.
                    const double w =
                        length * 0.11 * std::pow(std::sin(pi * std::min(1.0, (t - 0.1) / 0.9)), 0.5);
                    const QPointF out = unit(normal(rib.tangent(t)) * double(side) + QPointF(0.0, 0.35));
                    ribPoints.push_back(s);
                    edgePoints.push_back(s + out * w);
                }
                QPainterPath strip(ribPoints.front());
                for (const QPointF& pt : ribPoints)
                    strip.lineTo(pt);
                for (auto it = edgePoints.rbegin(); it != edgePoints.rend(); ++it)
                    strip.lineTo(*it);
                strip.closeSubpath();
                // Strips on opposite sides of the rib are mirrored and turn opposite ways;
                // addPiece evens that out.
                addPiece(blade, strip);
                // The small gap is the tear itself, through which the background shows.
                t0 = t1 + rng.range(0.004, 0.012);
            }
        }
        fillWithRim(painter, blade, colour.color(), look, size * 0.003);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(
            QPen((colour * 1.3).color(0.6), std::max(0.8, size * 0.006), Qt::SolidLine, Qt::RoundCap));
        QPainterPath ribPath(rib.p0);
        ribPath.cubicTo(rib.p1, rib.p2, rib.p3);
        painter.drawPath(ribPath);
        painter.setPen(Qt::NoPen);
    }
    painter.restore();
}

// The trunk goes first and without a rim, so the crown's clumps cover its upper end.
void drawTree(QPainter& painter, QPointF ground, double size, const PlantLook& look, Rng& rng) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double trunkHeight = size * rng.range(0.35, 0.5);
    painter.setBrush(look.trunk.color());
    painter.drawRect(QRectF(ground.x() - size * 0.04, ground.y() - trunkHeight, size * 0.08, trunkHeight));

    QPainterPath crown;
    const QPointF centre = ground + QPointF(0.0, -trunkHeight - size * 0.25);
    const int clumps = 4 + rng.below(4);
    for (int i = 0; i < clumps; ++i) {
        const double r = size * rng.range(0.16, 0.28);
        const QPointF at = centre + QPointF(rng.bell() * size * 0.35, rng.bell() * size * 0.18);
        crown.addEllipse(at, r, r * 0.9);
    }
    // Ellipses are all added turning the same way, so the winding rule alone makes overlapping
    // clumps solid, without addPiece.
    crown.setFillRule(Qt::WindingFill);
    fillWithRim(painter, crown, (look.leaf * rng.range(0.85, 1.15)).color(), look, size * 0.05);
    // A lighter clump or two where the light catches the crown.
    painter.setBrush(mix(look.leaf, look.leafLit, 0.5).color(0.35));
    // The clip keeps the light clumps from spilling past the crown's outline, and the restore at
    // the end removes it.
    painter.setClipPath(crown);
    for (int i = 0; i < 2; ++i) {
        const double r = size * rng.range(0.12, 0.2);
        const QPointF at = centre + look.towardSun * (size * 0.25) + QPointF(rng.bell() * size * 0.2, 0.0);
        painter.drawEllipse(at, r, r);
    }
    painter.restore();
}

void drawGrass(QPainter& painter, QPointF base, double size, const PlantLook& look, Rng& rng) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath blades;
    const int count = 5 + rng.below(6);
    for (int i = 0; i < count; ++i) {
        const double lean = rng.range(-0.7, 0.7);
        const double h = size * rng.range(0.5, 1.0);
        const QPointF root = base + QPointF(rng.range(-0.15, 0.15) * size, 0.0);
        // A leaning blade also ends lower: a lean of 0.7 leaves 79% of h.
        const QPointF tip = root + QPointF(lean * h, -h * (1.0 - 0.3 * std::abs(lean)));
        const QPointF ctrl = root + QPointF(lean * h * 0.2, -h * 0.7);
        const double w = size * 0.035;
        QPainterPath blade(root + QPointF(-w, 0.0));
        blade.quadTo(ctrl, tip);
        // The way back passes slightly to the right of the way up, which gives the blade its body
        // while both edges meet in a sharp tip.
        blade.quadTo(ctrl + QPointF(w * 1.5, 0.0), root + QPointF(w, 0.0));
        blade.closeSubpath();
        addPiece(blades, blade);
    }
    fillWithRim(painter, blades, look.leaf.color(), look, std::max(0.8, size * 0.03));
    painter.restore();
}

} // namespace art
