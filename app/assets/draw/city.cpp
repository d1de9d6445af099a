/*
 * Paints the buildings, mast and road lamps of a city picture with QPainter, building them from
 * flat shapes laid from back to front. Houses and towers are slanted boxes: a front face, a darker
 * side to the right and a roof, all raised toward the back by the same small rise. The painting
 * methods draw their solid shapes at once but only append their lights to the shared glow list,
 * which drawGlows paints when the caller asks. They also share one random generator, so adding,
 * dropping or reordering a draw alters everything painted after it. Each public method restores
 * the painter state it found.
 */
#include "city.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>
#include <utility>

namespace art {

namespace {

// Built on the first call and then shared by reference. The colours are daylight values: house
// scales its pick by 0.42 to 0.6 and tower halves it before the tint is applied. The number and
// order of entries decide what a random pick yields, so an edit here recolours existing pictures.
const std::vector<Rgb>& wallColours() {
    // Ochre, cream, pink and grey plaster, and bare brick.
    static const std::vector<Rgb> colours{
        Rgb::bytes(214, 178, 140), Rgb::bytes(226, 206, 176), Rgb::bytes(200, 150, 138),
        Rgb::bytes(186, 168, 160), Rgb::bytes(222, 190, 120), Rgb::bytes(170, 110, 84),
        Rgb::bytes(205, 196, 186), Rgb::bytes(160, 170, 176), Rgb::bytes(232, 170, 130)};
    return colours;
}

// Used by house for 88% of its roofs; the rest get a pale pink that is not in this list.
const std::vector<Rgb>& roofColours() {
    // Rusty and painted corrugated iron, grey sheet metal, dark tiles.
    static const std::vector<Rgb> colours{
        Rgb::bytes(150, 80, 56), Rgb::bytes(126, 66, 50), Rgb::bytes(98, 96, 108), Rgb::bytes(140, 138, 150),
        Rgb::bytes(110, 72, 64), Rgb::bytes(84, 64, 62),  Rgb::bytes(60, 96, 120)};
    return colours;
}

// Draws without an outline, so neighbouring faces meet edge to edge. Pen and brush stay changed
// afterwards, which is why callers wrap their work in save and restore and set a pen again before
// drawing lines.
void fillPolygon(QPainter& painter, const QPolygonF& polygon, Rgb colour, double alpha = 1.0) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour.color(alpha));
    painter.drawPolygon(polygon);
}

} // namespace

// Call it after the shapes are painted: an opaque shape drawn later would cover the light. An
// empty list changes nothing.
void drawGlows(QPainter& painter, const std::vector<Glow>& glows) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Plus adds each glow to the pixels below, so overlapping glows brighten one another instead
    // of the later one hiding the earlier.
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.setPen(Qt::NoPen);
    for (const Glow& glow : glows) {
        QRadialGradient gradient(glow.at, glow.radius);
        // The light falls off steeply, leaving a small bright core in a wide faint halo. A
        // strength of 0.6 gives an alpha of 0.6 at the centre, 0.27 at a fifth of the radius,
        // 0.072 at half and 0 at the rim, so the circle shows no edge.
        gradient.setColorAt(0.0, glow.colour.color(clamp01(glow.strength)));
        gradient.setColorAt(0.2, glow.colour.color(clamp01(glow.strength * 0.45)));
        gradient.setColorAt(0.5, glow.colour.color(clamp01(glow.strength * 0.12)));
        gradient.setColorAt(1.0, glow.colour.color(0.0));
        painter.setBrush(gradient);
        painter.drawEllipse(glow.at, glow.radius, glow.radius);
    }
    painter.restore();
}

// The generator and the glow list are held by reference and must outlive the painter. The tint
// must hold a callable, since an empty std::function throws when called.
CityPainter::CityPainter(double unit, Tint tint, Rng& rng, std::vector<Glow>& glows)
    : m_unit(unit)
    , m_tint(std::move(tint))
    , m_rng(rng)
    , m_glows(glows) {}

// One draw picks the kind of lamp, 60% yellow, 25% orange and 15% cold white, and a second varies
// its brightness. A pick of 0.7, for example, falls in the orange band.
Rgb CityPainter::windowLight() {
    const double pick = m_rng.uniform();
    if (pick < 0.6)
        return Rgb::bytes(255, 200, 120) * m_rng.range(0.85, 1.0);
    if (pick < 0.85)
        return Rgb::bytes(255, 168, 84) * m_rng.range(0.85, 1.0);
    return Rgb::bytes(226, 236, 255) * m_rng.range(0.8, 0.95); // tube lights
}

// Fits a grid of windows to the face. The cell is only a target size: the counts are rounded down,
// then the steps stretched to fill the face. A face of 20 by 13 with cell 4 gets 5 columns and 2
// rows (13 / 5.2 = 2.5), with steps of 4 and 6.5. The cell must be above zero; a face smaller than
// one cell still gets one window.
void CityPainter::paintWindows(QPainter& painter, const QRectF& face, double cell, double litShare, Rgb unlit,
                               bool big) {
    const int cols = std::max(1, int(face.width() / cell));
    const int rows = std::max(1, int(face.height() / (cell * 1.3)));
    const double stepX = face.width() / cols;
    const double stepY = face.height() / rows;
    // The lower limit of 0.9 keeps windows of distant buildings from thinning away: a step of 1.2
    // would give 0.6 and is raised to 0.9.
    const double w = std::max(0.9, stepX * 0.5);
    const double h = std::max(0.9, stepY * 0.55);
    painter.setPen(Qt::NoPen);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QRectF window(face.left() + stepX * (c + 0.5) - w / 2,
                                face.top() + stepY * (r + 0.5) - h / 2, w, h);
            // Unlit windows are painted only on big faces; on small ones the bare wall stands for
            // them.
            if (m_rng.chance(litShare)) {
                const Rgb light = windowLight();
                painter.setBrush(light.color());
                painter.drawRect(window);
                // Big lit windows always glow, small ones about one time in three. For big faces
                // the chance is not drawn at all, so the flag also shifts the random sequence.
                if (big || m_rng.chance(0.35))
                    m_glows.push_back({window.center(), std::max(w, h) * m_rng.range(2.2, 3.5), light,
                                       m_rng.range(0.12, 0.3)});
            } else if (big) {
                painter.setBrush(unlit.color());
                painter.drawRect(window);
            }
        }
    }
}

// The ground point is the middle of the front face's foot; the side face reaches further right,
// beyond half the width.
void CityPainter::house(QPainter& painter, QPointF ground, double size, double litShare) {
    const double w = size * m_rng.range(0.8, 1.5);
    double h = w * m_rng.range(0.5, 0.78);
    // About one house in five is a taller one, roughly as high as it is wide or more, instead of
    // half to three quarters of its width.
    if (m_rng.chance(0.22))
        h = w * m_rng.range(0.95, 1.3);
    const double side = w * m_rng.range(0.16, 0.3);
    const double rise = side * 0.35;
    const double x0 = ground.x() - w / 2;
    const double x1 = ground.x() + w / 2;
    const double yb = ground.y();
    const double yt = ground.y() - h;
    // Brightness is varied before the tint, so the haze goes on last. Side, door and unlit windows
    // are shades of this tinted wall and therefore need no tint of their own.
    const Rgb wall = m_tint(m_rng.pick(wallColours()) * m_rng.range(0.42, 0.6), ground.x());
    const Rgb roof = m_rng.chance(0.12)
                         ? m_tint(Rgb::bytes(214, 168, 168) * m_rng.range(0.75, 0.95), ground.x())
                         : m_tint(m_rng.pick(roofColours()) * m_rng.range(0.7, 0.95), ground.x());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    fillPolygon(painter, QPolygonF({{x1, yb}, {x1, yt}, {x1 + side, yt - rise}, {x1 + side, yb - rise}}),
                wall * 0.7);
    fillPolygon(painter, QPolygonF(QRectF(x0, yt, w, h)), wall);

    const double overhang = w * 0.06;
    const double roofHeight = w * m_rng.range(0.16, 0.3);
    // One draw chooses the roof: 55% hipped, 25% gabled, 20% flat.
    const double kind = m_rng.uniform();
    if (kind < 0.55) {
        // A low hipped roof seen from the front.
        const QPolygonF shape({{x0 - overhang, yt + overhang * 0.4},
                               {x1 + overhang, yt + overhang * 0.4},
                               {x1 + side + overhang * 0.5, yt - rise},
                               {x1 + side - roofHeight * 0.7, yt - rise - roofHeight},
                               {x0 + roofHeight * 0.7, yt - roofHeight}});
        fillPolygon(painter, shape, roof);
        // A dark line along the eaves and a lighter one along the ridge give the flat roof shape
        // some relief; the minimum pen width keeps them visible on small houses.
        painter.setPen(QPen((roof * 0.55).color(0.9), std::max(0.5, 0.35 * m_unit)));
        painter.drawLine(QPointF(x0 - overhang, yt + overhang * 0.4),
                         QPointF(x1 + overhang, yt + overhang * 0.4));
        painter.setPen(QPen(screen(roof, Rgb::bytes(120, 80, 60)).color(0.7), std::max(0.5, 0.3 * m_unit)));
        painter.drawLine(QPointF(x0 + roofHeight * 0.7, yt - roofHeight),
                         QPointF(x1 + side - roofHeight * 0.7, yt - rise - roofHeight));
    } else if (kind < 0.8) {
        // Gable end toward us; the roof slope shows on the side.
        const double cx = ground.x();
        fillPolygon(painter, QPolygonF({{x0, yt}, {cx, yt - roofHeight}, {x1, yt}}), wall * 0.95);
        fillPolygon(painter,
                    QPolygonF({{cx, yt - roofHeight},
                               {cx + side, yt - roofHeight - rise},
                               {x1 + side + overhang, yt - rise + overhang * 0.4},
                               {x1 + overhang, yt + overhang * 0.4}}),
                    roof);
        painter.setPen(QPen(roof.color(), std::max(0.6, w * 0.05)));
        // The left slope faces away and is seen edge on, so a thick line in the roof colour stands
        // for it.
        painter.drawLine(QPointF(x0 - overhang, yt + overhang * 0.4), QPointF(cx, yt - roofHeight));
    } else {
        // Flat concrete roof, sometimes with a water tank.
        fillPolygon(painter, QPolygonF({{x0, yt}, {x1, yt}, {x1 + side, yt - rise}, {x0 + side, yt - rise}}),
                    screen(wall, Rgb::bytes(40, 30, 40)));
        // The tank's foot lies half a rise above the front edge, which places it midway back on
        // the roof.
        if (m_rng.chance(0.4)) {
            const double tw = w * 0.18;
            fillPolygon(painter,
                        QPolygonF(QRectF(x0 + w * m_rng.range(0.2, 0.6), yt - rise * 0.5 - tw, tw, tw)),
                        m_tint(Rgb::bytes(60, 70, 90), ground.x()));
        }
    }

    // The windowed area is 0.8 of the width, so a cell of 0.2 gives at most four columns. On small
    // houses the limit of 2.6 units takes over: with a unit of 1 and a width of 10, 8 / 2.6 gives
    // three.
    const double cell = std::max(2.6 * m_unit, w * 0.2);
    paintWindows(painter, QRectF(x0 + w * 0.1, yt + h * 0.16, w * 0.8, h * 0.62), cell, litShare, wall * 0.45,
                 w > 16.0 * m_unit);
    // The door comes after the windows because it overlaps the lower ones: it reaches 0.45 of the
    // height, while the windows start 0.22 above the ground. Its offsets keep it within the front.
    if (w > 14.0 * m_unit && m_rng.chance(0.5)) {
        const double dw = w * 0.14;
        fillPolygon(painter,
                    QPolygonF(QRectF(ground.x() + w * m_rng.range(-0.3, 0.2), yb - h * 0.45, dw, h * 0.45)),
                    wall * 0.35);
    }
    painter.restore();
}

// Style 1 adds a stepped crown, 2 replaces single windows with bands and 3 slants the top; 0 and 2
// carry a roof box. Any other value gives the plain block without a box. The glass flag affects
// only the base colour, not the windows.
void CityPainter::tower(QPainter& painter, QPointF ground, double width, double height, int style,
                        bool glass) {
    const double x0 = ground.x() - width / 2;
    const double x1 = ground.x() + width / 2;
    const double yb = ground.y();
    const double yt = ground.y() - height;
    const double side = width * 0.32;
    const double rise = side * 0.3;
    const Rgb base = glass ? Rgb::bytes(62, 68, 90) : m_rng.pick(wallColours()) * 0.5;
    const Rgb facade = m_tint(base * m_rng.range(0.8, 1.15), ground.x());
    const Rgb sideFace = facade * 0.68;
    const Rgb unlit = facade * 0.55;
    const Rgb rim = Rgb::bytes(255, 178, 120);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Height of the highest roof so far. Styles 1 and 3 raise it, so that the aerial below stands
    // on the crown or slant and not inside it.
    double top = yt;
    if (style == 1) {
        // Stepped crown: a narrower storey block set back on the roof.
        const double inset = width * 0.2;
        const double crown = height * 0.12;
        // The crown is painted before the block's roof surface, which then covers the crown's foot
        // and makes it stand back from the front edge.
        fillPolygon(painter,
                    QPolygonF({{x1 - inset, yt},
                               {x1 - inset, yt - crown},
                               {x1 - inset + side, yt - crown - rise},
                               {x1 - inset + side, yt - rise}}),
                    sideFace);
        fillPolygon(painter, QPolygonF(QRectF(x0 + inset, yt - crown, width - 2 * inset, crown)),
                    facade * 0.92);
        paintWindows(painter,
                     QRectF(x0 + inset + 1.0 * m_unit, yt - crown + 1.5 * m_unit,
                            width - 2 * inset - 2 * m_unit, crown - 3 * m_unit),
                     4.0 * m_unit, 0.35, unlit, true);
        top = yt - crown;
    }
    fillPolygon(painter, QPolygonF({{x1, yb}, {x1, yt}, {x1 + side, yt - rise}, {x1 + side, yb - rise}}),
                sideFace);
    fillPolygon(painter, QPolygonF(QRectF(x0, yt, width, height)), facade);
    fillPolygon(painter, QPolygonF({{x0, yt}, {x1, yt}, {x1 + side, yt - rise}, {x0 + side, yt - rise}}),
                screen(facade, Rgb::bytes(60, 40, 50)));

    // Storeys are 4.6 units high and start 2 units below the roof edge. With a unit of 1 and a
    // height of 100, 98 / 4.6 gives 21 storeys, the last ending at 98.6. A block lower than 6.6
    // units gets none.
    const double floor = 4.6 * m_unit;
    const int floors = int((height - 2 * m_unit) / floor);
    // The width per column is passed on as the cell, but for a face 2 units narrower, so
    // paintWindows can fit one column fewer. With a unit of 1, a width of 30 gives 7 here and a
    // cell of 4.29; the face of 28 then holds 6, in a single row.
    const double cols = std::max(1, int(width / (4.2 * m_unit)));
    painter.setPen(Qt::NoPen);
    for (int f = 0; f < floors; ++f) {
        const double y = yt + 2.0 * m_unit + f * floor;
        // Light is decided per storey first: three in ten are mostly lit, the others nearly dark.
        // This gives lively and empty floors rather than an even sprinkle, with just under 30% lit
        // on average.
        const double share = m_rng.chance(0.3) ? 0.75 : 0.1;
        if (style == 2) {
            // Glass slab: continuous window bands.
            const bool lit = m_rng.chance(share);
            // The whole band is lit or dark together, and a lit one adds a single wide, faint glow
            // instead of one per window.
            const Rgb light = lit ? windowLight() * 0.9 : unlit;
            painter.setBrush(light.color());
            painter.drawRect(QRectF(x0 + 1.2 * m_unit, y, width - 2.4 * m_unit, floor * 0.5));
            if (lit)
                m_glows.push_back({QPointF(ground.x(), y), width * 0.5, light, 0.08});
            continue;
        }
        paintWindows(painter, QRectF(x0 + 1.0 * m_unit, y, width - 2.0 * m_unit, floor), width / cols, share,
                     unlit, true);
        // Windows on the side face, darker and skewed.
        for (int c = 0; c < 2; ++c) {
            if (!m_rng.chance(share * 0.6))
                continue;
            // The two columns sit at 0.25 and 0.65 of the side's width and are raised by the same
            // shares of the rise, so they follow its slant. Only lit ones are painted, and they
            // add no glow.
            const double sx = x1 + side * (0.25 + 0.4 * c);
            painter.setBrush((windowLight() * 0.7).color());
            painter.drawRect(QRectF(sx, y + floor * 0.2 - rise * (0.25 + 0.4 * c), side * 0.2, floor * 0.5));
        }
    }
    if (style == 3) {
        // Slanted top, like the hotel slabs.
        fillPolygon(
            painter,
            QPolygonF({{x0, yt + 0.5}, {x1 + side, yt - rise + 0.5}, {x1 + side, yt - rise - height * 0.08}}),
            facade * 0.85);
        // The slant climbs to 0.08 of the height at its right end; 0.06 is a middle value for the
        // aerial, which may stand anywhere from 0.3 to 0.8 of the width.
        top = yt - height * 0.06;
    }
    // Warm light on the edges that face the sun.
    painter.setPen(QPen(rim.color(0.35), std::max(0.6, 0.6 * m_unit)));
    painter.drawLine(QPointF(x0, yb), QPointF(x0, yt));
    painter.drawLine(QPointF(x0, yt), QPointF(x0 + side, yt - rise));

    // Roof furniture: a box and an aerial, some with a red light.
    painter.setPen(Qt::NoPen);
    if (style == 0 || style == 2) {
        fillPolygon(
            painter,
            QPolygonF(QRectF(x0 + width * 0.25, top - rise - 3.0 * m_unit, width * 0.3, 3.0 * m_unit)),
            facade * 0.8);
    }
    // Six towers in ten get an aerial and six in ten of those a light, so about 36% show a red
    // lamp.
    if (m_rng.chance(0.6)) {
        const QPointF foot(x0 + width * m_rng.range(0.3, 0.8), top - rise * 0.5);
        const double mastHeight = height * m_rng.range(0.08, 0.2);
        painter.setPen(QPen((facade * 0.7).color(), std::max(0.6, 0.5 * m_unit)));
        painter.drawLine(foot, foot - QPointF(0.0, mastHeight));
        if (m_rng.chance(0.6)) {
            const QPointF light = foot - QPointF(0.0, mastHeight);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Rgb::bytes(255, 70, 56).color());
            painter.drawEllipse(light, 0.9 * m_unit, 0.9 * m_unit);
            m_glows.push_back({light, 7.0 * m_unit, Rgb::bytes(255, 60, 40), 0.5});
        }
    }
    painter.restore();
}

// Every measure is a fraction of the size, which is the height from the ground to the roof's apex;
// the cross adds 0.16 more. Only the hall windows use the random generator.
void CityPainter::basilica(QPainter& painter, QPointF ground, double size) {
    const double x = ground.x();
    const double y = ground.y();
    const double s = size;
    const Rgb wall = m_tint(Rgb::bytes(214, 204, 192) * 0.62, x);
    const Rgb roof = m_tint(Rgb::bytes(96, 88, 104), x);
    const Rgb rim = Rgb::bytes(255, 186, 128);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Low side halls.
    fillPolygon(painter, QPolygonF(QRectF(x - 0.78 * s, y - 0.2 * s, 1.62 * s, 0.2 * s)), wall * 0.9);
    fillPolygon(painter,
                QPolygonF({{x - 0.84 * s, y - 0.19 * s},
                           {x - 0.7 * s, y - 0.3 * s},
                           {x + 0.74 * s, y - 0.3 * s},
                           {x + 0.9 * s, y - 0.19 * s}}),
                roof * 0.9);
    // These two groups lie just below the roof's lower edge and outside the glazed front, which is
    // painted later and would cover windows nearer the middle.
    paintWindows(painter, QRectF(x - 0.74 * s, y - 0.17 * s, 0.28 * s, 0.1 * s), 0.07 * s, 0.7, wall * 0.5,
                 true);
    paintWindows(painter, QRectF(x + 0.48 * s, y - 0.17 * s, 0.28 * s, 0.1 * s), 0.07 * s, 0.7, wall * 0.5,
                 true);

    // The great pointed roof, its sides drawn in.
    const QPointF apex(x + 0.02 * s, y - 1.0 * s);
    QPainterPath tent(QPointF(x - 0.62 * s, y - 0.18 * s));
    // The control point lies below the straight line from eave to apex, which bends the side
    // inward. Halfway along, the curve is 0.525 of the size high, where a straight side would be
    // at about 0.68.
    tent.quadTo(QPointF(x - 0.16 * s, y - 0.46 * s), apex);
    tent.quadTo(QPointF(x + 0.2 * s, y - 0.46 * s), QPointF(x + 0.7 * s, y - 0.18 * s));
    tent.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(roof.color());
    painter.drawPath(tent);

    // The glazed front under the roof, lit from inside.
    QPainterPath front(QPointF(x - 0.4 * s, y - 0.02 * s));
    front.quadTo(QPointF(x - 0.1 * s, y - 0.36 * s), QPointF(x + 0.0 * s, y - 0.82 * s));
    front.quadTo(QPointF(x + 0.12 * s, y - 0.36 * s), QPointF(x + 0.42 * s, y - 0.02 * s));
    front.closeSubpath();
    painter.setBrush(wall.color());
    painter.drawPath(front);
    QPainterPath glass(QPointF(x - 0.26 * s, y - 0.04 * s));
    glass.quadTo(QPointF(x - 0.06 * s, y - 0.32 * s), QPointF(x + 0.0 * s, y - 0.68 * s));
    glass.quadTo(QPointF(x + 0.08 * s, y - 0.32 * s), QPointF(x + 0.28 * s, y - 0.04 * s));
    glass.closeSubpath();
    QLinearGradient light(QPointF(x, y - 0.7 * s), QPointF(x, y));
    light.setColorAt(0.0, Rgb::bytes(255, 214, 150).color());
    light.setColorAt(1.0, Rgb::bytes(236, 130, 70).color());
    painter.setBrush(light);
    painter.drawPath(glass);
    painter.save();
    // The bars are drawn longer than the glass and cut to its curved outline by the clip. The
    // inner restore lifts the clip again; without it the roof edge and the cross would be cut
    // away.
    painter.setClipPath(glass);
    painter.setPen(QPen((wall * 0.6).color(), std::max(0.6, 0.018 * s)));
    for (int i = -5; i <= 5; ++i)
        painter.drawLine(QPointF(x + i * 0.05 * s, y), QPointF(x + i * 0.05 * s, y - s));
    for (int i = 1; i < 6; ++i)
        painter.drawLine(QPointF(x - s, y - i * 0.12 * s), QPointF(x + s, y - i * 0.12 * s));
    painter.restore();
    m_glows.push_back({QPointF(x, y - 0.25 * s), 0.7 * s, Rgb::bytes(255, 170, 100), 0.35});

    // Sunlit edge of the roof and the cross on top.
    QPainterPath edge(QPointF(x - 0.62 * s, y - 0.18 * s));
    // Repeats the left curve of the roof outline above, so the two must be changed together.
    edge.quadTo(QPointF(x - 0.16 * s, y - 0.46 * s), apex);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(rim.color(0.55), std::max(0.7, 0.02 * s)));
    painter.drawPath(edge);
    painter.setPen(QPen((roof * 0.8).color(), std::max(0.8, 0.025 * s)));
    painter.drawLine(apex, apex - QPointF(0.0, 0.16 * s));
    painter.drawLine(apex - QPointF(0.05 * s, 0.11 * s), apex - QPointF(-0.05 * s, 0.11 * s));
    painter.restore();
}

void CityPainter::mast(QPainter& painter, QPointF ground, double height) {
    const double x = ground.x();
    const double y = ground.y();
    const double baseHalf = height * 0.05;
    const double topHalf = height * 0.008;
    const Rgb steel = m_tint(Rgb::bytes(70, 66, 84), x);
    // Points on the two legs, with t running from 0 at the foot to 1 at the top. A mast 100 high
    // is 10 wide at the foot and 1.6 at the top.
    auto leftAt = [&](double t) { return QPointF(x - lerp(baseHalf, topHalf, t), y - height * t); };
    auto rightAt = [&](double t) { return QPointF(x + lerp(baseHalf, topHalf, t), y - height * t); };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(steel.color(), std::max(0.8, 0.7 * m_unit)));
    painter.drawLine(leftAt(0), leftAt(1));
    painter.drawLine(rightAt(0), rightAt(1));
    // A single needle continues a tenth of the height above the lattice.
    painter.drawLine(QPointF(x, y - height), QPointF(x, y - height * 1.1));
    painter.setPen(QPen(steel.color(0.8), std::max(0.5, 0.35 * m_unit)));
    const int bays = 14;
    for (int i = 0; i < bays; ++i) {
        const double t0 = double(i) / bays;
        const double t1 = double(i + 1) / bays;
        // Each bay gets two crossing braces and a bar along its top. Neighbouring bays share their
        // corner points, so the lattice has no gaps.
        painter.drawLine(leftAt(t0), rightAt(t1));
        painter.drawLine(rightAt(t0), leftAt(t1));
        painter.drawLine(leftAt(t1), rightAt(t1));
    }
    // Dishes and platforms.
    painter.setPen(Qt::NoPen);
    painter.setBrush(steel.color());
    for (double t : {0.55, 0.78}) {
        const QPointF at = (leftAt(t) + rightAt(t)) / 2.0;
        // The platform's width comes from the foot, not from the taper, so it juts out further the
        // higher it sits: on a mast 100 high it is 6 wide, against a lattice of about 5.4 and 3.4.
        painter.drawRect(
            QRectF(at.x() - baseHalf * 0.6, at.y() - 0.4 * m_unit, baseHalf * 1.2, 0.8 * m_unit));
        painter.drawEllipse(at + QPointF(-baseHalf * 0.7, 1.2 * m_unit), 1.3 * m_unit, 2.0 * m_unit);
    }
    // Red warning lights.
    for (double t : {1.1, 0.7, 0.35}) {
        // Here t may exceed 1: the value 1.1 puts the first light on the needle's tip.
        const QPointF at(x, y - height * t);
        painter.setBrush(Rgb::bytes(255, 72, 60).color());
        painter.drawEllipse(at, 1.2 * m_unit, 1.2 * m_unit);
        m_glows.push_back({at, 10.0 * m_unit, Rgb::bytes(255, 50, 36), 0.6});
    }
    painter.restore();
}

// Walks the road as one continuous line. Fewer than two points make no segment, so nothing is
// drawn and no random number used. The spacing must be above zero, because it is what carries the
// inner loop forward.
void CityPainter::lamps(QPainter& painter, const std::vector<QPointF>& road, double spacing, double scale) {
    if (road.size() < 2)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A random first distance keeps roads from all starting with a lamp on their first point.
    double untilNext = spacing * m_rng.uniform();
    for (std::size_t i = 1; i < road.size(); ++i) {
        const QPointF a = road[i - 1];
        const QPointF b = road[i];
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        double along = untilNext;
        while (along <= length) {
            const QPointF at = a + (b - a) * (along / length);
            const Rgb light = m_rng.chance(0.8) ? Rgb::bytes(255, 184, 96) : Rgb::bytes(236, 240, 255);
            painter.setBrush(light.color());
            painter.drawEllipse(at, 0.8 * m_unit * scale, 0.8 * m_unit * scale);
            // The scale shrinks the dot, the halo and its strength, but not the spacing, which the
            // caller has to shorten for far roads.
            m_glows.push_back({at, 6.0 * m_unit * scale, light, 0.45 * scale});
            along += spacing * m_rng.range(0.8, 1.2);
        }
        // What is left over carries into the next segment, so bends do not disturb the rhythm.
        // With a length of 10, a first lamp at 3 and steps of 4, lamps stand at 3 and 7; the next
        // would be at 11, so it comes 1 into the following segment.
        untilNext = along - length;
    }
    painter.restore();
}

} // namespace art
