// Draws the catalogue's pictures (800x500 PNG) into the folder given as the only argument, then writes
// "pictures.stamp" there. Run at build time; needs no display (offscreen platform).

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

// The canvas all scenes are written for, with y growing downwards. Many positions in the scenes
// are plain numbers, such as 500 for the bottom edge, so changing W or H alone would not rescale
// the pictures.
constexpr int W = 800;
constexpr int H = 500;
constexpr double pi = 3.14159265358979323846;

// A small deterministic generator, so that every build draws the same pictures.
class Rng {
public:
    // The multiplication spreads neighbouring seeds far apart: seed 1 starts at 2654435762, while
    // seed 2 wraps round 32 bits to 1013904227.
    explicit Rng(std::uint32_t seed)
        : m_state(seed * 2654435761u + 1u) {}
    double next() {
        // Unsigned arithmetic wraps at 32 bits, which serves as the generator's modulus. The low 8
        // bits are dropped because they repeat soonest in such a generator. The remaining 24 bits
        // divided by 2^24 give a value from 0 up to, but not including, 1.
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) / double(1u << 24);
    }
    // Takes one number from the sequence. Since next() stays below 1, range(0, 8) cast to int
    // gives 0 to 7. Adding or removing a call changes every later random detail of the same
    // picture.
    double range(double low, double high) { return low + (high - low) * next(); }

private:
    std::uint32_t m_state;
};

// Works on its own copy, so the caller's colour keeps its alpha. An alpha the colour already had
// is replaced, not multiplied.
QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

// Fills the whole canvas, not just the part above the horizon. Below the horizon the gradient
// stays at its last colour, so with horizon 330 the rows from 330 to 500 are plain `bottom` until
// other layers cover them.
void sky(QPainter& p, const QColor& top, const QColor& bottom, double horizon = H) {
    QLinearGradient g(0, 0, 0, horizon);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(0, 0, W, H, g);
}

// The glow reaches five radii and falls quickly, then slowly. For radius 26 it is 130 pixels wide
// from the centre, with alpha 150 in the middle, 50 at 39 pixels and 0 at the rim. The solid disc
// goes on top, or the glow would tint it.
void sun(QPainter& p, QPointF centre, double radius, const QColor& core) {
    QRadialGradient glow(centre, radius * 5);
    glow.setColorAt(0, withAlpha(core, 150));
    glow.setColorAt(0.3, withAlpha(core, 50));
    glow.setColorAt(1, withAlpha(core, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 5, radius * 5);
    p.setBrush(core);
    p.drawEllipse(centre, radius, radius);
}

void clouds(QPainter& p, Rng& rng, int count, double yLow, double yHigh, const QColor& colour) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // Centres may lie up to 50 pixels outside the canvas, so some clouds are cut by its edges
        // instead of all floating whole.
        const double cx = rng.range(-50, W + 50);
        const double cy = rng.range(yLow, yHigh);
        const double w = rng.range(70, 150);
        p.setBrush(withAlpha(colour, static_cast<int>(rng.range(90, 170))));
        for (int k = 0; k < 5; ++k) {
            const double dx = (k - 2) * w * 0.25 + rng.range(-8, 8);
            // The middle puff is the largest. For w = 100 the five radii are 22, 28, 34, 28 and
            // 22, at about 25 pixels from each other. Puffs are translucent, so the cloud grows
            // denser where they overlap.
            const double r = w * (0.22 + 0.12 * (2 - std::abs(k - 2)) / 2.0);
            p.drawEllipse(QPointF(cx + dx, cy - r * 0.3), r, r * 0.75);
        }
    }
}

// Builds a closed shape from the bottom edge up to a wavy crest. Three sine waves of different
// length are added; their weights 0.55, 0.3 and 0.15 sum to 1, so the crest stays within baseY
// plus or minus amplitude. A higher frequency gives shorter waves. Six random numbers are used per
// ridge, three for the wave lengths and three for the shifts.
QPainterPath ridge(double baseY, double amplitude, Rng& rng, double frequency = 1.0) {
    const double f1 = rng.range(0.004, 0.007) * frequency, f2 = rng.range(0.011, 0.017) * frequency,
                 f3 = rng.range(0.03, 0.05) * frequency;
    const double a = rng.range(0, 2 * pi), b = rng.range(0, 2 * pi), c = rng.range(0, 2 * pi);
    QPainterPath path(QPointF(0, H));
    // The step of 4 divides W exactly, so the last crest point lies on the right edge. With a step
    // that missed it, the crest would end in a slanted line down to the corner.
    for (int x = 0; x <= W; x += 4) {
        const double y = baseY - amplitude * (0.55 * std::sin(x * f1 + a) + 0.3 * std::sin(x * f2 + b) +
                                              0.15 * std::sin(x * f3 + c));
        path.lineTo(x, y);
    }
    path.lineTo(W, H);
    path.closeSubpath();
    return path;
}

void hills(QPainter& p, double baseY, double amplitude, const QColor& top, const QColor& bottom, Rng& rng,
           double frequency = 1.0) {
    // Starts at the highest point the crest can reach, so the top colour belongs to the tallest
    // waves and lower ones begin a little further along the gradient.
    QLinearGradient g(0, baseY - amplitude, 0, H);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(ridge(baseY, amplitude, rng, frequency));
}

// A hill with one rounded summit at `peakX`.
void summit(QPainter& p, double peakX, double peakY, double baseY, double halfWidth, const QColor& top,
            const QColor& bottom) {
    // The foot runs flat to both edges of the picture, so that no side of the hill is cut straight.
    QPainterPath path(QPointF(0, H));
    path.lineTo(0, baseY);
    path.lineTo(peakX - halfWidth * 1.6, baseY);
    // The control points share the height of the end they belong to, so the slope leaves the foot
    // and reaches the peak level, without a kink. With peakX 380 and halfWidth 190 the foot runs
    // from 76 to 684.
    path.cubicTo(peakX - halfWidth * 0.9, baseY, peakX - halfWidth * 0.45, peakY, peakX, peakY);
    path.cubicTo(peakX + halfWidth * 0.45, peakY, peakX + halfWidth * 0.9, baseY, peakX + halfWidth * 1.6,
                 baseY);
    path.lineTo(W, baseY);
    path.lineTo(W, H);
    path.closeSubpath();
    QLinearGradient g(0, peakY, 0, H);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
}

// A band that is densest at y and fades out `height` pixels above and below: y 300 and height 26
// cover 274 to 326. The three stops set their own alpha, so one given with the colour has no
// effect.
void mist(QPainter& p, double y, double height, const QColor& colour) {
    QLinearGradient g(0, y - height, 0, y + height);
    g.setColorAt(0, withAlpha(colour, 0));
    g.setColorAt(0.5, withAlpha(colour, 140));
    g.setColorAt(1, withAlpha(colour, 0));
    p.fillRect(QRectF(0, y - height, W, 2 * height), g);
}

// Covers everything from y down to the bottom edge, so whatever stands on the ground has to be
// drawn after it, and feet that should vanish behind it before.
void ground(QPainter& p, double y, const QColor& top, const QColor& bottom) {
    QLinearGradient g(0, y, 0, H);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(QRectF(0, y, W, H - y), g);
}

void water(QPainter& p, double y, const QColor& top, const QColor& bottom, Rng& rng) {
    QLinearGradient g(0, y, 0, H);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(QRectF(0, y, W, H - y), g);
    for (int i = 0; i < 70; ++i) {
        const double yy = rng.range(y + 4, H);
        // Glints grow towards the viewer: the factor is about 0.5 at the shore and 1.5 at the
        // bottom edge. With y = 310, a glint at 405 lies halfway and gets a factor of 1.
        const double length = rng.range(10, 50) * (0.5 + (yy - y) / (H - y));
        const double x = rng.range(0, W);
        // The pen stays on the painter after the last glint. The zoo scene, for one, turns it off
        // before it draws the gorilla.
        p.setPen(QPen(QColor(255, 255, 255, static_cast<int>(rng.range(25, 80))), 1.5));
        p.drawLine(QPointF(x, yy), QPointF(x + length, yy));
    }
}

// Sizes are fractions of `height`, and groundY is the foot of the trunk. The crown goes a little
// over the nominal height: for 100, the top ball is centred at 80 with a vertical radius of 27 and
// ends at 107. The trunk comes first, so the lower balls hide its upper end.
void roundTree(QPainter& p, double x, double groundY, double height, const QColor& leaf) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(92, 64, 44));
    p.drawRect(QRectF(x - height * 0.04, groundY - height * 0.45, height * 0.08, height * 0.45));
    const double r = height * 0.3;
    const QPointF centres[] = {{x - r * 0.55, groundY - height * 0.6},
                               {x + r * 0.55, groundY - height * 0.62},
                               {x, groundY - height * 0.8}};
    for (const auto& c : centres) {
        // The gradient's centre is moved up and to the left of the ball's, so each ball looks lit
        // from that side.
        QRadialGradient g(c + QPointF(-r * 0.3, -r * 0.3), r * 1.2);
        g.setColorAt(0, leaf.lighter(135));
        g.setColorAt(1, leaf.darker(125));
        p.setBrush(g);
        p.drawEllipse(c, r, r * 0.9);
    }
}

// The trunk bends from (x, groundY) to the top, which is shifted sideways by `lean` times the
// height. A negative lean tips the palm to the left, which the scenes use for palms on the right
// side.
void palm(QPainter& p, double x, double groundY, double height, const QColor& leaf, double lean = 0.12) {
    const QPointF top(x + height * lean, groundY - height);
    QPainterPath trunk(QPointF(x, groundY));
    trunk.quadTo(QPointF(x - height * 0.05, groundY - height * 0.5), top);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(110, 84, 58), height * 0.05, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(trunk);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        // Seven fronds fan over the upper half circle in steps of 30 degrees: i = 0 points left, 3
        // up and 6 right. With y growing downwards, negative angles point up.
        const double angle = -pi + i * pi / 6.0;
        const double length = height * 0.42;
        // Height is halved and then lowered, so the fronds droop. For a palm of 100 the length is
        // 42: the outer tips hang 14.7 below the top, and the middle one rises only 6.3 above it.
        const QPointF tip =
            top + QPointF(std::cos(angle) * length, std::sin(angle) * length * 0.5 + length * 0.35);
        const QPointF mid = (top + tip) / 2.0 + QPointF(0, -length * 0.25);
        QPainterPath frond(top);
        // Out along a curve slightly above the middle line and back along one slightly below,
        // which leaves a thin, pointed leaf.
        frond.quadTo(mid + QPointF(0, -length * 0.08), tip);
        frond.quadTo(mid + QPointF(0, length * 0.08), top);
        p.setBrush(i % 2 ? leaf : leaf.darker(115));
        p.drawPath(frond);
    }
}

void skyline(QPainter& p, Rng& rng, double baseY, double x0, double x1, double maxHeight,
             const QColor& colour, const QColor& windowColour) {
    double x = x0;
    // A building starts as long as x is left of x1, so the last one may reach past x1 by up to its
    // own width, at most 55 pixels.
    while (x < x1) {
        const double w = rng.range(22, 55);
        const double h = rng.range(maxHeight * 0.3, maxHeight);
        const QRectF block(x, baseY - h, w, h);
        p.setPen(Qt::NoPen);
        // The factor runs from 90 to 119. Below 100, lighter() darkens, so the buildings vary to
        // both sides of the given colour.
        p.setBrush(colour.lighter(static_cast<int>(rng.range(90, 120))));
        p.drawRect(block);
        p.setBrush(windowColour);
        for (double wy = block.top() + 6; wy < baseY - 8; wy += 9) {
            for (double wx = block.left() + 4; wx < block.right() - 5; wx += 8) {
                // Each window place uses one random number whether it is lit or not. The size of a
                // building therefore decides how many are used, and a changed grid spacing alters
                // the following buildings as well.
                if (rng.next() < 0.45)
                    p.drawRect(QRectF(wx, wy, 3.5, 4));
            }
        }
        x += w + rng.range(1, 6);
    }
}

// Stands with the feet on groundY. The head is centred at 0.88 of the height with a vertical
// radius of 0.12, so its top comes out exactly at `height`; the body ends just below it at 0.74.
void person(QPainter& p, double x, double groundY, double height, const QColor& clothes) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(72, 46, 32));
    p.drawEllipse(QPointF(x, groundY - height * 0.88), height * 0.11, height * 0.12);
    p.setBrush(clothes);
    p.drawRoundedRect(QRectF(x - height * 0.16, groundY - height * 0.74, height * 0.32, height * 0.74),
                      height * 0.1, height * 0.1);
}

void crowd(QPainter& p, Rng& rng, int count, double yLow, double yHigh, double size) {
    static const QColor clothes[] = {QColor(214, 48, 49),  QColor(253, 203, 110), QColor(9, 132, 227),
                                     QColor(0, 184, 148),  QColor(232, 67, 147),  QColor(255, 255, 255),
                                     QColor(108, 92, 231), QColor(225, 112, 85)};
    std::vector<QPointF> spots;
    for (int i = 0; i < count; ++i)
        spots.emplace_back(rng.range(0, W), rng.range(yLow, yHigh));
    // Sorted from the back to the front, so that people lower in the picture, who are nearer, are
    // painted over those behind them.
    std::sort(spots.begin(), spots.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    for (const auto& s : spots) {
        // People grow from 0.7 of `size` at yLow to 1.3 at yHigh: size 60 gives 42 to 78 pixels.
        // The divisor is kept at 1 or more, so equal limits do not divide by zero.
        const double scale = 0.7 + 0.6 * (s.y() - yLow) / std::max(1.0, yHigh - yLow);
        // The 8 in the range and in the remainder is the number of colours above; all three have
        // to change together.
        person(p, s.x(), s.y(), size * scale, clothes[static_cast<int>(rng.range(0, 8)) % 8]);
    }
}

// The flag hangs from the top of the pole to its right, in three upright bands of equal width. Its
// height is 0.66 of its width, whatever the pole's length.
void cameroonFlag(QPainter& p, double x, double top, double poleHeight, double flagWidth) {
    p.setPen(QPen(QColor(200, 200, 200), 3));
    p.drawLine(QPointF(x, top), QPointF(x, top + poleHeight));
    p.setPen(Qt::NoPen);
    const double stripe = flagWidth / 3.0;
    const double flagHeight = flagWidth * 0.66;
    p.setBrush(QColor(0, 122, 94));
    p.drawRect(QRectF(x + 1, top, stripe, flagHeight));
    p.setBrush(QColor(206, 17, 38));
    p.drawRect(QRectF(x + 1 + stripe, top, stripe, flagHeight));
    p.setBrush(QColor(252, 209, 22));
    p.drawRect(QRectF(x + 1 + 2 * stripe, top, stripe, flagHeight));
    QPainterPath star;
    const QPointF c(x + 1 + 1.5 * stripe, top + flagHeight / 2);
    // Ten corners, 36 degrees apart and starting straight up, alternate between a long and a short
    // radius, which makes five points. For a flag 54 wide the band is 18 and the radii are 6.84
    // and 2.88. The star is filled with the brush left from the yellow band.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? stripe * 0.16 : stripe * 0.38;
        const double a = -pi / 2 + i * pi / 5;
        const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.drawPath(star);
}

// Darkens the borders of the finished picture, so the scenes call it last. The gradient's radius
// is 600, and it stays clear up to 330 pixels from the centre. The corners, about 472 away, get an
// alpha near 47, and the middle of the left and right edges about 23.
void vignette(QPainter& p) {
    QRadialGradient g(QPointF(W / 2.0, H / 2.0), W * 0.75);
    g.setColorAt(0.55, QColor(0, 0, 0, 0));
    g.setColorAt(1, QColor(0, 0, 0, 90));
    p.fillRect(0, 0, W, H, g);
}

// Splits the area into equal cells with one window centred in each. `fill` is the window's share
// of the cell's width; its height is always 60 percent. An area of 170 by 120 with 5 columns and 2
// rows has cells of 34 by 60 and windows of 20.4 by 36. Both counts must be above 0.
void windowsGrid(QPainter& p, const QRectF& area, int columns, int rows, const QColor& colour,
                 double fill = 0.6) {
    const double cw = area.width() / columns;
    const double rh = area.height() / rows;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            p.drawRect(QRectF(area.left() + c * cw + cw * (1 - fill) / 2, area.top() + r * rh + rh * 0.2,
                              cw * fill, rh * 0.6));
    }
}

// ---- the places ---------------------------------------------------------------------------------------

void montFebe(QPainter& p, Rng& rng) {
    // Layers go from the back to the front, as in the other scenes, because each one simply paints
    // over what is there. The order of the calls is also the order in which they use random
    // numbers, so moving one changes the shapes of those after it.
    sky(p, QColor(120, 172, 220), QColor(250, 214, 170), 330);
    sun(p, QPointF(620, 120), 26, QColor(255, 240, 200));
    clouds(p, rng, 5, 60, 160, QColor(255, 255, 255));
    hills(p, 300, 40, QColor(132, 160, 170), QColor(150, 170, 160), rng);
    summit(p, 380, 120, 300, 190, QColor(46, 110, 62), QColor(30, 80, 44));
    // the monastery on the crest
    p.setBrush(QColor(240, 236, 226));
    // The building's foot at 124 lies a little below the summit's peak at 120, so it sits in the
    // hilltop without a gap under its corners.
    p.drawRect(QRectF(360, 104, 46, 20));
    p.setBrush(QColor(170, 70, 50));
    p.drawPolygon(QPolygonF({QPointF(356, 106), QPointF(383, 92), QPointF(410, 106)}));
    p.setPen(QPen(QColor(230, 230, 230), 2));
    p.drawLine(QPointF(420, 118), QPointF(420, 70));
    p.setPen(Qt::NoPen);
    mist(p, 300, 26, QColor(255, 245, 235));
    hills(p, 370, 30, QColor(60, 122, 70), QColor(38, 90, 50), rng, 1.5);
    skyline(p, rng, 420, 0, 260, 55, QColor(200, 190, 180), QColor(120, 110, 100));
    hills(p, 440, 20, QColor(52, 110, 58), QColor(26, 70, 36), rng, 2);
    // Nine trees from x = 20 to 780, each moved by up to 20 pixels, stand on the bottom edge and
    // frame the view from the front.
    for (int i = 0; i < 9; ++i)
        roundTree(p, 20 + i * 95 + rng.range(-20, 20), 500, rng.range(80, 130), QColor(40, 110, 50));
    vignette(p);
}

void basilique(QPainter& p, Rng& rng) {
    sky(p, QColor(40, 110, 200), QColor(170, 210, 240), 360);
    clouds(p, rng, 6, 40, 150, QColor(255, 255, 255));
    hills(p, 360, 20, QColor(90, 140, 90), QColor(70, 120, 70), rng);
    // Laid before the church, whose roof and glass end on this line at 380.
    ground(p, 380, QColor(214, 200, 176), QColor(170, 150, 120));
    // the sweeping roof rising to the tower
    QPainterPath roof(QPointF(170, 380));
    roof.cubicTo(QPointF(260, 360), QPointF(380, 250), QPointF(430, 110));
    roof.lineTo(QPointF(460, 110));
    roof.cubicTo(QPointF(480, 250), QPointF(560, 350), QPointF(650, 380));
    roof.closeSubpath();
    QLinearGradient white(0, 110, 0, 380);
    white.setColorAt(0, QColor(255, 255, 255));
    white.setColorAt(1, QColor(210, 214, 222));
    p.setBrush(white);
    p.drawPath(roof);
    // An alpha of 200 lets some of the white roof behind shine through the glass.
    p.setBrush(QColor(70, 120, 170, 200));
    QPainterPath glass(QPointF(300, 380));
    glass.cubicTo(QPointF(360, 330), QPointF(410, 260), QPointF(440, 170));
    glass.cubicTo(QPointF(465, 260), QPointF(500, 330), QPointF(540, 380));
    glass.closeSubpath();
    p.drawPath(glass);
    p.setPen(QPen(QColor(255, 255, 255, 120), 2));
    // Five ribs run from 340 to 500 along the base and meet in the tip of the glass. The places
    // 300 and 540 are left out, as they are the glass's own lower corners.
    for (int i = 1; i < 6; ++i)
        p.drawLine(QPointF(300 + i * 40, 380), QPointF(440, 170));
    p.setPen(QPen(QColor(250, 250, 250), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(445, 110), QPointF(445, 50));
    p.drawLine(QPointF(428, 70), QPointF(462, 70));
    p.setPen(Qt::NoPen);
    palm(p, 110, 400, 170, QColor(40, 130, 60));
    // Leans left while the palm at 110 leans right, so both bend towards the church.
    palm(p, 720, 410, 190, QColor(40, 130, 60), -0.15);
    crowd(p, rng, 14, 400, 470, 28);
    vignette(p);
}

void museeNational(QPainter& p, Rng& rng) {
    sky(p, QColor(60, 140, 220), QColor(200, 228, 245), 330);
    clouds(p, rng, 4, 50, 130, QColor(255, 255, 255));
    ground(p, 380, QColor(90, 160, 80), QColor(50, 110, 50));
    const QRectF body(130, 220, 540, 160);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(246, 238, 220));
    p.drawRect(body);
    p.setBrush(QColor(230, 220, 196));
    p.drawRect(QRectF(130, 210, 540, 14));
    p.setBrush(QColor(250, 244, 230));
    p.drawPolygon(QPolygonF({QPointF(320, 210), QPointF(400, 160), QPointF(480, 210)}));
    p.setBrush(QColor(255, 255, 255));
    // Eight columns between 330 and 478 stand under the gable, which spans 320 to 480. The two
    // window grids keep to the walls on either side.
    for (int i = 0; i < 8; ++i)
        p.drawRect(QRectF(330 + i * 20, 225, 8, 140));
    windowsGrid(p, QRectF(145, 240, 170, 120), 5, 2, QColor(90, 120, 150));
    windowsGrid(p, QRectF(490, 240, 170, 120), 5, 2, QColor(90, 120, 150));
    p.setBrush(QColor(200, 190, 170));
    p.drawRect(QRectF(300, 365, 200, 15));
    // The pole runs from 100 to 162 and so ends just inside the gable, whose tip is at 160.
    cameroonFlag(p, 400, 100, 62, 54);
    // Each pass plants a mirrored pair: x = 40 and 760 first, then 30 pixels further in and 8
    // pixels taller, with the right one leaning the other way.
    for (int i = 0; i < 4; ++i) {
        palm(p, 40 + i * 30, 420, 140 + i * 8, QColor(30, 120, 60));
        palm(p, 760 - i * 30, 420, 140 + i * 8, QColor(30, 120, 60), -0.12);
    }
    vignette(p);
}

void monumentReunification(QPainter& p, Rng& rng) {
    sky(p, QColor(70, 60, 130), QColor(250, 150, 90), 380);
    sun(p, QPointF(160, 300), 30, QColor(255, 210, 130));
    clouds(p, rng, 4, 80, 200, QColor(255, 190, 170));
    hills(p, 380, 25, QColor(80, 70, 90), QColor(60, 55, 70), rng);
    ground(p, 400, QColor(120, 100, 90), QColor(70, 60, 55));
    // the double spiral: rings narrowing towards the top
    const double cx = 470;
    // Seven rings rise in steps of 38, from y = 390 to 162, while their half-width shrinks from
    // 190 to 58. The side posts are 38 high as well, so each pair reaches down to the centre of
    // the ring below. Changing the step means changing the posts with it.
    for (int i = 0; i < 7; ++i) {
        const double y = 390 - i * 38;
        const double w = 190 - i * 22;
        // Runs across the ring, dark at both ends and light in the middle, which makes the flat
        // ellipse look round.
        QLinearGradient g(cx - w, 0, cx + w, 0);
        g.setColorAt(0, QColor(120, 115, 120));
        g.setColorAt(0.5, QColor(225, 220, 215));
        g.setColorAt(1, QColor(110, 105, 110));
        p.setBrush(g);
        p.drawEllipse(QPointF(cx, y), w, 16);
        p.setBrush(QColor(90, 85, 90));
        p.drawRect(QRectF(cx - w * 0.85, y, 8, 38));
        p.drawRect(QRectF(cx + w * 0.85 - 8, y, 8, 38));
    }
    p.setBrush(QColor(200, 195, 190));
    // Drawn after the rings and so in front of them, as a shaft that carries the ball at the top.
    p.drawRect(QRectF(cx - 10, 80, 20, 300));
    p.setBrush(QColor(240, 200, 120));
    p.drawEllipse(QPointF(cx, 78), 14, 14);
    for (int i = 0; i < 6; ++i)
        person(p, 230 + i * 30, 440, 36, QColor(60, 50, 50));
    roundTree(p, 70, 480, 150, QColor(40, 70, 50));
    roundTree(p, 740, 480, 170, QColor(40, 70, 50));
    vignette(p);
}

void lacMunicipal(QPainter& p, Rng& rng) {
    sky(p, QColor(100, 160, 220), QColor(250, 220, 180), 300);
    sun(p, QPointF(650, 150), 24, QColor(255, 236, 190));
    hills(p, 270, 30, QColor(110, 150, 130), QColor(100, 140, 120), rng);
    // A generator of its own with a fixed seed, so the same skyline can be drawn twice. It also
    // leaves the picture's own sequence untouched.
    Rng city(7);
    skyline(p, city, 300, 200, 620, 110, QColor(170, 170, 180), QColor(250, 230, 170));
    ground(p, 296, QColor(70, 130, 60), QColor(60, 120, 60));
    // reflection of the skyline
    p.save();
    // Together with the scaling, this maps y to 600 - y. The skyline's base at 300 stays in place
    // and a roof at 190 lands at 410, upside down below it.
    p.translate(0, 600);
    p.scale(1, -1);
    p.setOpacity(0.35);
    // The same seed and the same measurements as for `city` repeat every building and lit window;
    // only the colours differ.
    Rng mirrored(7);
    skyline(p, mirrored, 300, 200, 620, 110, QColor(150, 160, 180), QColor(230, 220, 180));
    // Ends the flip and the reduced opacity, which would otherwise apply to the water and the
    // trees too.
    p.restore();
    // Goes over the reflection. The upper colour is translucent and the lower one opaque, so the
    // mirrored buildings show best near the shore and fade with depth.
    water(p, 310, QColor(70, 130, 170, 210), QColor(30, 70, 110), rng);
    for (int i = 0; i < 6; ++i)
        roundTree(p, 30 + i * 30, 330, rng.range(110, 150), QColor(40, 120, 50));
    for (int i = 0; i < 5; ++i)
        roundTree(p, 640 + i * 35, 330, rng.range(110, 150), QColor(40, 120, 50));
    vignette(p);
}

// Shares the full width evenly among `count` stalls. The roof's tip rises a quarter of `height`
// above y and the poles end at y + height. No pen is set here; the callers have turned outlines
// off before.
void awnings(QPainter& p, Rng& rng, double y, double height, int count) {
    static const QColor prints[] = {QColor(231, 76, 60),  QColor(241, 196, 15), QColor(46, 204, 113),
                                    QColor(52, 152, 219), QColor(155, 89, 182), QColor(230, 126, 34)};
    const double w = W / static_cast<double>(count);
    for (int i = 0; i < count; ++i) {
        const double x = i * w;
        const QColor c = prints[static_cast<int>(rng.range(0, 6)) % 6];
        p.setBrush(QColor(120, 90, 60));
        p.drawRect(QRectF(x + 4, y, 4, height));
        p.drawRect(QRectF(x + w - 8, y, 4, height));
        p.setBrush(c);
        p.drawPolygon(
            QPolygonF({QPointF(x, y + 10), QPointF(x + w / 2, y - height * 0.25), QPointF(x + w, y + 10)}));
        p.setBrush(c.lighter(140));
        // Stripes and gaps are both an eighth of the stall: with a width of 100 they start at 0,
        // 25, 50 and 75 and are 12.5 wide.
        for (int s = 0; s < 4; ++s)
            p.drawRect(QRectF(x + s * w / 4, y + 10, w / 8, 8));
        // goods on the counter
        p.setBrush(QColor(150, 110, 70));
        p.drawRect(QRectF(x + 6, y + height * 0.6, w - 12, height * 0.12));
        for (int g = 0; g < 5; ++g) {
            // The colour moves on by one with each piece and each stall, so neighbouring goods
            // differ without using random numbers.
            p.setBrush(prints[(i + g) % 6].darker(110));
            p.drawEllipse(QPointF(x + 14 + g * (w - 28) / 4, y + height * 0.56), 6, 6);
        }
    }
}

void marcheMokolo(QPainter& p, Rng& rng) {
    sky(p, QColor(150, 190, 220), QColor(240, 220, 190), 200);
    skyline(p, rng, 200, 0, W, 70, QColor(190, 170, 150), QColor(120, 100, 90));
    ground(p, 200, QColor(180, 140, 100), QColor(140, 100, 70));
    // The back row comes first. The front row has fewer, taller stalls, 160 pixels wide against
    // about 114, which makes it look nearer.
    awnings(p, rng, 190, 90, 7);
    awnings(p, rng, 290, 110, 5);
    crowd(p, rng, 40, 330, 500, 60);
    vignette(p);
}

void zoo(QPainter& p, Rng& rng) {
    sky(p, QColor(120, 180, 230), QColor(210, 235, 210), 260);
    hills(p, 250, 30, QColor(60, 130, 70), QColor(40, 100, 50), rng);
    // Planted before the ground is laid, with their feet exactly on its upper edge at 280.
    for (int i = 0; i < 10; ++i)
        roundTree(p, rng.range(0, W), 280, rng.range(120, 200), QColor(35, 115, 45));
    ground(p, 280, QColor(110, 160, 70), QColor(70, 120, 50));
    water(p, 420, QColor(80, 140, 130), QColor(50, 100, 100), rng);
    // a gorilla resting on the bank
    const QPointF g(420, 360);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 38, 40));
    p.drawEllipse(g, 60, 48);
    p.drawEllipse(g + QPointF(-40, -55), 30, 28);
    p.drawEllipse(g + QPointF(-70, 20), 22, 40);
    p.drawEllipse(g + QPointF(55, 25), 24, 34);
    p.setBrush(QColor(80, 72, 70));
    p.drawEllipse(g + QPointF(-48, -50), 14, 12);
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(g + QPointF(-52, -56), 3, 3);
    // the fence
    p.setPen(QPen(QColor(110, 80, 50), 4));
    p.drawLine(QPointF(0, 470), QPointF(W, 470));
    p.drawLine(QPointF(0, 445), QPointF(W, 445));
    // Posts every 40 pixels, drawn last with the rails, so that the fence stands in front of the
    // animal and the water.
    for (int x = 10; x < W; x += 40)
        p.drawLine(QPointF(x, 430), QPointF(x, 500));
    p.setPen(Qt::NoPen);
    vignette(p);
}

void cathedrale(QPainter& p, Rng& rng) {
    sky(p, QColor(50, 120, 210), QColor(190, 220, 245), 400);
    clouds(p, rng, 5, 40, 140, QColor(255, 255, 255));
    ground(p, 400, QColor(190, 185, 175), QColor(150, 145, 135));
    p.setPen(Qt::NoPen);
    const QColor stone(236, 226, 205);
    p.setBrush(stone);
    p.drawRect(QRectF(290, 180, 220, 220));
    p.drawPolygon(QPolygonF({QPointF(290, 180), QPointF(400, 110), QPointF(510, 180)}));
    // One tower on each side of the nave: 230 to 290 and 510 to 570, touching the walls at 290 and
    // 510.
    for (const double x : {230.0, 510.0}) {
        p.setBrush(stone.darker(106));
        p.drawRect(QRectF(x, 120, 60, 280));
        p.setBrush(QColor(170, 80, 60));
        p.drawPolygon(QPolygonF({QPointF(x - 4, 122), QPointF(x + 30, 60), QPointF(x + 64, 122)}));
        p.setBrush(QColor(80, 90, 110));
        p.drawRoundedRect(QRectF(x + 20, 150, 20, 40), 10, 10);
    }
    QRadialGradient rose(QPointF(400, 220), 34);
    rose.setColorAt(0, QColor(250, 210, 90));
    rose.setColorAt(0.6, QColor(190, 60, 80));
    rose.setColorAt(1, QColor(60, 70, 140));
    p.setBrush(rose);
    p.drawEllipse(QPointF(400, 220), 34, 34);
    p.setBrush(QColor(90, 60, 40));
    p.drawRoundedRect(QRectF(370, 300, 60, 100), 28, 28);
    p.setPen(QPen(QColor(255, 255, 255), 4));
    p.drawLine(QPointF(400, 110), QPointF(400, 80));
    p.drawLine(QPointF(390, 92), QPointF(410, 92));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 205, 195));
    // Each step lies 10 pixels lower and is 12 wider on both sides, from 250 to 550 down to 214 to
    // 586, so the stairs stay centred on the door at 400.
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(250 - i * 12, 400 + i * 10, 300 + i * 24, 10));
    // The feet start at 440, where the lowest step ends, so people stand in front of the stairs.
    crowd(p, rng, 10, 440, 490, 34);
    vignette(p);
}

void monastere(QPainter& p, Rng& rng) {
    sky(p, QColor(140, 190, 230), QColor(240, 240, 220), 300);
    clouds(p, rng, 4, 50, 150, QColor(255, 255, 255));
    summit(p, 420, 190, 330, 260, QColor(70, 140, 70), QColor(40, 100, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(248, 246, 238));
    p.drawRect(QRectF(330, 200, 160, 70));
    p.setBrush(QColor(180, 80, 50));
    p.drawPolygon(QPolygonF({QPointF(322, 204), QPointF(410, 160), QPointF(498, 204)}));
    p.setBrush(QColor(248, 246, 238));
    // The tower overlaps the right end of the main building by 20 pixels and is drawn after its
    // roof, which it partly hides.
    p.drawRect(QRectF(470, 130, 30, 140));
    p.setBrush(QColor(180, 80, 50));
    p.drawPolygon(QPolygonF({QPointF(466, 132), QPointF(485, 100), QPointF(504, 132)}));
    p.setBrush(QColor(90, 80, 70));
    p.drawEllipse(QPointF(485, 150), 6, 8);
    windowsGrid(p, QRectF(340, 215, 120, 40), 5, 1, QColor(100, 90, 80));
    for (int i = 0; i < 7; ++i) {
        const double x = 120 + i * 95;
        p.setBrush(QColor(30, 90, 50));
        QPainterPath cypress(QPointF(x, 380));
        // Up one side to the tip at 250 and down the mirrored other side to the foot at 380. The
        // widest part is near the ground.
        cypress.cubicTo(QPointF(x - 22, 330), QPointF(x - 8, 270), QPointF(x, 250));
        cypress.cubicTo(QPointF(x + 8, 270), QPointF(x + 22, 330), QPointF(x, 380));
        p.drawPath(cypress);
    }
    hills(p, 420, 25, QColor(60, 130, 60), QColor(40, 90, 40), rng, 1.8);
    vignette(p);
}

void palaisDesSports(QPainter& p, Rng& rng) {
    sky(p, QColor(20, 30, 80), QColor(90, 110, 190), 360);
    for (int i = 0; i < 60; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, static_cast<int>(rng.range(60, 200))));
        p.drawEllipse(QPointF(rng.range(0, W), rng.range(0, 200)), 1.2, 1.2);
    }
    ground(p, 370, QColor(60, 60, 80), QColor(30, 30, 40));
    QLinearGradient dome(0, 170, 0, 330);
    dome.setColorAt(0, QColor(230, 235, 245));
    dome.setColorAt(1, QColor(140, 150, 170));
    p.setBrush(dome);
    // Angles are in sixteenths of a degree, so this is the upper half of the ellipse. Its centre
    // is at y = 330, and the dome's visible part runs from 170 to 330, the same span as its
    // gradient.
    p.drawChord(QRectF(150, 170, 500, 320), 0, 180 * 16);
    p.setBrush(QColor(255, 210, 120));
    p.drawRect(QRectF(170, 325, 460, 45));
    p.setPen(QPen(QColor(60, 60, 80), 3));
    // Bars every 30 pixels from 180 to 600 divide the lit band into panes.
    for (int x = 180; x < 630; x += 30)
        p.drawLine(QPointF(x, 325), QPointF(x, 370));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
        const double x = 60 + i * 100;
        p.setBrush(QColor(90, 90, 100));
        p.drawRect(QRectF(x, 330, 4, 90));
        // A radial fade to alpha 0 at radius 30, equal to the circle's own, so the light has no
        // visible rim.
        QRadialGradient lamp(QPointF(x + 2, 330), 30);
        lamp.setColorAt(0, QColor(255, 230, 160, 220));
        lamp.setColorAt(1, QColor(255, 230, 160, 0));
        p.setBrush(lamp);
        p.drawEllipse(QPointF(x + 2, 330), 30, 30);
    }
    p.setBrush(QColor(255, 220, 150, 60));
    // A thin, translucent wash starts where the lamp posts end and tints the ground below with
    // their light.
    p.drawRect(QRectF(0, 420, W, 80));
    vignette(p);
}

void marcheCentral(QPainter& p, Rng& rng) {
    sky(p, QColor(110, 170, 225), QColor(225, 235, 240), 250);
    skyline(p, rng, 220, 0, W, 90, QColor(200, 200, 205), QColor(130, 150, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(222, 210, 180));
    p.drawRect(QRectF(120, 110, 560, 240));
    p.setBrush(QColor(200, 90, 60));
    p.drawRect(QRectF(120, 100, 560, 14));
    windowsGrid(p, QRectF(130, 125, 540, 150), 14, 4, QColor(70, 100, 130), 0.5);
    // The sign covers part of the window grid, so it has to come after it; its twelve light blocks
    // stand in for lettering.
    p.setBrush(QColor(40, 120, 80));
    p.drawRect(QRectF(300, 120, 200, 30));
    p.setBrush(QColor(255, 255, 255));
    for (int i = 0; i < 12; ++i)
        p.drawRect(QRectF(312 + i * 15, 130, 9, 10));
    awnings(p, rng, 290, 60, 8);
    // Begins exactly where the stalls' poles end, at 290 + 60 = 350.
    ground(p, 350, QColor(90, 90, 95), QColor(60, 60, 65));
    for (int i = 0; i < 4; ++i) {
        // The shift is drawn once and kept in x, from which all parts of the car are measured, so
        // body, windows and wheels move together.
        const double x = 60 + i * 200 + rng.range(-20, 20);
        p.setBrush(QColor(250, 200, 30));
        p.drawRoundedRect(QRectF(x, 400, 110, 36), 12, 12);
        p.drawRoundedRect(QRectF(x + 20, 380, 66, 30), 10, 10);
        p.setBrush(QColor(120, 170, 210));
        p.drawRect(QRectF(x + 28, 386, 22, 16));
        p.drawRect(QRectF(x + 56, 386, 22, 16));
        p.setBrush(QColor(30, 30, 30));
        p.drawEllipse(QPointF(x + 24, 438), 12, 12);
        p.drawEllipse(QPointF(x + 88, 438), 12, 12);
    }
    // The feet lie between 360 and 380, no lower than the cars' roofs, so the crowd does not cover
    // the cars although it is drawn later.
    crowd(p, rng, 14, 360, 380, 34);
    vignette(p);
}

void stade(QPainter& p, Rng& rng) {
    sky(p, QColor(10, 20, 50), QColor(40, 60, 110), 240);
    for (int i = 0; i < 40; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, static_cast<int>(rng.range(60, 200))));
        p.drawEllipse(QPointF(rng.range(0, W), rng.range(0, 140)), 1.2, 1.2);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 75, 90));
    p.drawEllipse(QPointF(400, 360), 390, 150);
    const QColor tiers[] = {QColor(0, 122, 94), QColor(206, 17, 38), QColor(252, 209, 22)};
    // From the largest to the smallest: each ellipse covers the middle of the one before and
    // leaves a coloured ring about 35 pixels wide at the sides. In the reverse order only the
    // first colour would remain.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(tiers[i].darker(130));
        p.drawEllipse(QPointF(400, 362), 360 - i * 35, 135 - i * 14);
    }
    p.setBrush(QColor(60, 160, 70));
    p.drawEllipse(QPointF(400, 368), 245, 88);
    p.setBrush(QColor(80, 180, 85));
    p.drawRect(QRectF(260, 320, 280, 96));
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    // Without this the outlines below would be filled with the last green and hide the lines
    // already drawn.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(260, 320, 280, 96));
    p.drawLine(QPointF(400, 320), QPointF(400, 416));
    p.drawEllipse(QPointF(400, 368), 22, 14);
    p.setPen(Qt::NoPen);
    for (const double x : {60.0, 740.0}) {
        p.setBrush(QColor(150, 150, 160));
        p.drawRect(QRectF(x - 3, 120, 6, 200));
        p.setBrush(QColor(255, 250, 220));
        p.drawRect(QRectF(x - 24, 110, 48, 16));
        // The light fades from the lamp towards a point near the middle of the pitch. Both beams
        // end in the same place, 380 to 420, and add up where they cross.
        QLinearGradient beam(x, 120, 400, 380);
        beam.setColorAt(0, QColor(255, 250, 220, 110));
        beam.setColorAt(1, QColor(255, 250, 220, 0));
        p.setBrush(beam);
        p.drawPolygon(
            QPolygonF({QPointF(x - 20, 124), QPointF(x + 20, 124), QPointF(420, 420), QPointF(380, 420)}));
    }
    vignette(p);
}

void boisSainteAnastasie(QPainter& p, Rng& rng) {
    sky(p, QColor(150, 200, 230), QColor(220, 240, 220), 200);
    ground(p, 220, QColor(110, 170, 80), QColor(60, 120, 50));
    // The path is 160 pixels wide at the bottom edge and 15 at y = 220, which gives it depth.
    QPainterPath path(QPointF(340, 500));
    path.cubicTo(QPointF(360, 400), QPointF(520, 330), QPointF(430, 220));
    path.lineTo(QPointF(445, 220));
    path.cubicTo(QPointF(560, 330), QPointF(470, 420), QPointF(500, 500));
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(215, 190, 150));
    p.drawPath(path);
    std::vector<std::pair<double, double>> trees;
    for (int i = 0; i < 22; ++i)
        trees.emplace_back(rng.range(0, W), rng.range(230, 420));
    std::sort(trees.begin(), trees.end(), [](auto a, auto b) { return a.second < b.second; });
    for (const auto& [x, y] : trees) {
        // Keeps the path clear by leaving out trees whose foot is in its strip. Fewer than 22
        // trees are therefore drawn, and a skipped one uses no random number for its colour.
        if (x > 330 && x < 520)
            continue;
        // Trees grow towards the viewer: one at y = 230 is 87 high, one near 420 almost 220.
        roundTree(p, x, y, 80 + (y - 220) * 0.7, QColor(40, 120 + static_cast<int>(rng.range(0, 30)), 50));
    }
    p.setBrush(QColor(120, 80, 50));
    p.drawRect(QRectF(560, 430, 70, 8));
    p.drawRect(QRectF(565, 438, 5, 16));
    p.drawRect(QRectF(620, 438, 5, 16));
    for (int i = 0; i < 30; ++i) {
        // Very faint spots, drawn over trees and path alike, look like sunlight falling through
        // the leaves.
        p.setBrush(QColor(255, 250, 200, static_cast<int>(rng.range(20, 60))));
        p.drawEllipse(QPointF(rng.range(0, W), rng.range(260, 500)), rng.range(8, 20), rng.range(4, 8));
    }
    vignette(p);
}

void blackitude(QPainter& p, Rng& rng) {
    // An indoor scene, so a wall down to 360 takes the place of the sky.
    QLinearGradient wall(0, 0, 0, 360);
    wall.setColorAt(0, QColor(150, 70, 40));
    wall.setColorAt(1, QColor(190, 100, 55));
    p.fillRect(0, 0, W, 360, wall);
    ground(p, 360, QColor(90, 50, 30), QColor(50, 28, 18));
    p.setPen(QPen(QColor(230, 190, 120, 120), 3));
    // Each pass draws one V of 40 pixels whose end is the start of the next, so the zigzag runs
    // unbroken along the foot of the wall.
    for (int x = 0; x < W; x += 40) {
        p.drawLine(QPointF(x, 360), QPointF(x + 20, 380));
        p.drawLine(QPointF(x + 20, 380), QPointF(x + 40, 360));
    }
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        // Every second mask hangs 20 pixels lower. All its features are offsets from this centre,
        // which is also the centre of the light behind it.
        const QPointF c(110 + i * 145, 180 + (i % 2) * 20);
        QRadialGradient spot(c, 120);
        spot.setColorAt(0, QColor(255, 220, 160, 90));
        spot.setColorAt(1, QColor(255, 220, 160, 0));
        p.setBrush(spot);
        p.drawEllipse(c, 120, 120);
        // One random shade per mask, kept because nose and mouth use a darker form of the same
        // wood.
        const QColor wood = QColor(70, 40, 25).lighter(static_cast<int>(rng.range(90, 140)));
        p.setBrush(wood);
        p.drawEllipse(c, 34, 56);
        p.setBrush(QColor(240, 230, 210));
        p.drawEllipse(c + QPointF(-12, -14), 8, 5);
        p.drawEllipse(c + QPointF(12, -14), 8, 5);
        p.setBrush(wood.darker(150));
        p.drawRect(QRectF(c.x() - 4, c.y() - 6, 8, 24));
        p.drawEllipse(c + QPointF(0, 32), 10, 5);
        p.setBrush(QColor(230, 200, 90));
        for (int k = 0; k < 5; ++k)
            p.drawEllipse(c + QPointF(-20 + k * 10, -50), 3, 3);
    }
    p.setBrush(QColor(120, 70, 40));
    p.drawRect(QRectF(330, 390, 140, 20));
    p.setBrush(QColor(220, 160, 60));
    p.drawEllipse(QPointF(400, 380), 40, 24);
    vignette(p);
}

void bastos(QPainter& p, Rng& rng) {
    sky(p, QColor(40, 40, 100), QColor(240, 140, 100), 330);
    sun(p, QPointF(600, 320), 20, QColor(255, 200, 140));
    hills(p, 320, 18, QColor(70, 60, 90), QColor(60, 50, 80), rng);
    ground(p, 340, QColor(60, 70, 60), QColor(30, 35, 30));
    for (int i = 0; i < 4; ++i) {
        const double x = 40 + i * 190;
        // Heights alternate between 90 and 120, but every house stands on 340, since walls and
        // roof are measured upwards from there.
        const double w = 150, h = 90 + (i % 2) * 30;
        p.setBrush(QColor(230, 220, 205).darker(110 + i * 5));
        p.drawRect(QRectF(x, 340 - h, w, h));
        p.setBrush(QColor(150, 70, 50));
        p.drawPolygon(QPolygonF(
            {QPointF(x - 10, 340 - h), QPointF(x + w / 2, 340 - h - 40), QPointF(x + w + 10, 340 - h)}));
        // The grid starts 10 pixels below the eaves and ends at 320 for both heights, which leaves
        // a plain strip of wall above the ground.
        windowsGrid(p, QRectF(x + 10, 350 - h, w - 20, h - 30), 4, 2, QColor(255, 210, 120));
    }
    palm(p, 200, 400, 220, QColor(20, 50, 40));
    palm(p, 600, 410, 240, QColor(20, 50, 40), -0.14);
    // A second, darker ground over the lower part of the first makes the street. The palms, with
    // feet at 400 and 410, stay on the grass behind it, and the lamp posts end on its edge.
    ground(p, 420, QColor(50, 50, 60), QColor(30, 30, 40));
    for (int i = 0; i < 5; ++i) {
        const double x = 80 + i * 160;
        p.setBrush(QColor(60, 60, 70));
        p.drawRect(QRectF(x, 330, 4, 90));
        QRadialGradient lamp(QPointF(x + 2, 330), 40);
        lamp.setColorAt(0, QColor(255, 220, 150, 200));
        lamp.setColorAt(1, QColor(255, 220, 150, 0));
        p.setBrush(lamp);
        p.drawEllipse(QPointF(x + 2, 330), 40, 40);
    }
    vignette(p);
}

void hotelDeVille(QPainter& p, Rng& rng) {
    sky(p, QColor(70, 140, 215), QColor(215, 232, 245), 300);
    clouds(p, rng, 4, 40, 120, QColor(255, 255, 255));
    summit(p, 400, 250, 320, 330, QColor(80, 150, 80), QColor(60, 120, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 232, 225));
    p.drawRect(QRectF(260, 170, 280, 100));
    p.drawRect(QRectF(370, 90, 60, 180));
    windowsGrid(p, QRectF(270, 180, 100, 80), 5, 4, QColor(90, 120, 160));
    windowsGrid(p, QRectF(430, 180, 100, 80), 5, 4, QColor(90, 120, 160));
    // The tower gets its own narrow grid between those of the two wings, so no window crosses its
    // edges.
    windowsGrid(p, QRectF(375, 100, 50, 160), 2, 8, QColor(90, 120, 160));
    // The pole is 50 long and starts at 40, so it ends on the tower's roof at 90.
    cameroonFlag(p, 400, 40, 50, 36);
    water(p, 360, QColor(80, 140, 170), QColor(40, 80, 120), rng);
    for (int i = 0; i < 5; ++i)
        roundTree(p, 40 + i * 40, 370, rng.range(100, 140), QColor(40, 120, 50));
    for (int i = 0; i < 4; ++i)
        roundTree(p, 640 + i * 45, 370, rng.range(100, 140), QColor(40, 120, 50));
    vignette(p);
}

void marcheMfoundi(QPainter& p, Rng& rng) {
    sky(p, QColor(60, 80, 140), QColor(250, 180, 120), 260);
    sun(p, QPointF(140, 250), 26, QColor(255, 210, 140));
    hills(p, 250, 20, QColor(90, 90, 110), QColor(80, 80, 100), rng);
    ground(p, 260, QColor(150, 120, 90), QColor(110, 85, 60));
    water(p, 440, QColor(110, 120, 100), QColor(80, 90, 80), rng);
    for (int i = 0; i < 2; ++i) {
        // All parts of a lorry are offsets from this x, 400 pixels apart for the two of them.
        const double x = 90 + i * 400;
        p.setBrush(QColor(40, 90, 160).lighter(100 + i * 30));
        p.drawRect(QRectF(x, 250, 190, 90));
        p.setBrush(QColor(200, 60, 50));
        p.drawRoundedRect(QRectF(x + 190, 280, 70, 60), 8, 8);
        p.setBrush(QColor(150, 200, 230));
        p.drawRect(QRectF(x + 210, 288, 40, 22));
        p.setBrush(QColor(30, 30, 30));
        p.drawEllipse(QPointF(x + 40, 345), 18, 18);
        p.drawEllipse(QPointF(x + 220, 345), 18, 18);
    }
    // piles of plantains and fruit
    for (int pile = 0; pile < 6; ++pile) {
        const double cx = 60 + pile * 135;
        for (int k = 0; k < 30; ++k) {
            // Angles from 0 to pi give only the upper half of a circle, flattened to 0.6: a heap
            // up to 50 wide to each side and 30 high, resting on y = 420. The distance is evenly
            // spread, so fruit gathers towards the middle.
            const double a = rng.range(0, pi);
            const double r = rng.range(0, 50);
            const QPointF c(cx + std::cos(a) * r, 420 - std::sin(a) * r * 0.6);
            p.setBrush(pile % 2 ? QColor(120, 170, 50).lighter(static_cast<int>(rng.range(90, 130)))
                                : QColor(240, 190, 40).lighter(static_cast<int>(rng.range(90, 120))));
            p.drawEllipse(c, 14, 6);
        }
    }
    crowd(p, rng, 12, 360, 400, 40);
    vignette(p);
}

// Deep forest: layered canopies in the morning mist, a trail, and a chimpanzee on a branch.
void mefou(QPainter& p, Rng& rng) {
    sky(p, QColor(170, 200, 190), QColor(225, 235, 215), 260);
    hills(p, 230, 30, QColor(90, 130, 100), QColor(70, 110, 80), rng);
    // The alpha of 150 given here has no effect, because mist puts its own values in its place.
    mist(p, 200, 90, QColor(235, 240, 230, 150));
    ground(p, 330, QColor(60, 100, 45), QColor(30, 60, 25));
    std::vector<std::pair<double, double>> trees;
    for (int i = 0; i < 30; ++i)
        trees.emplace_back(rng.range(-40, W + 40), rng.range(250, 460));
    std::sort(trees.begin(), trees.end(), [](auto a, auto b) { return a.second < b.second; });
    for (const auto& [x, y] : trees)
        roundTree(p, x, y, 110 + (y - 240) * 0.9, QColor(30, 90 + static_cast<int>(rng.range(0, 50)), 40));
    // The trail between the enclosures.
    QPainterPath trail(QPointF(300, H));
    // Unlike in the wood with the path, no tree is left out: the trail is painted over them
    // afterwards, from 20 pixels wide at 360 to 170 at the bottom edge.
    trail.cubicTo(QPointF(330, 470), QPointF(470, 430), QPointF(420, 360));
    trail.lineTo(QPointF(440, 360));
    trail.cubicTo(QPointF(520, 440), QPointF(440, 480), QPointF(470, H));
    trail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 110, 70));
    p.drawPath(trail);
    // A branch, and a chimpanzee sitting on it.
    p.setBrush(QColor(80, 55, 35));
    p.drawRoundedRect(QRectF(560, 300, 240, 14), 7, 7);
    p.setBrush(QColor(35, 28, 24));
    // The body ends at 302, just below the branch's upper edge at 300, so the animal sits on it
    // without a gap. The two limbs drawn last hang down over the branch.
    p.drawEllipse(QPointF(680, 272), 26, 30);
    p.drawEllipse(QPointF(680, 232), 17, 16);
    p.setBrush(QColor(170, 135, 110));
    p.drawEllipse(QPointF(680, 236), 10, 9);
    p.setBrush(QColor(35, 28, 24));
    p.drawRoundedRect(QRectF(652, 280, 10, 40), 5, 5);
    p.drawRoundedRect(QRectF(698, 280, 10, 40), 5, 5);
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor(255, 250, 210, static_cast<int>(rng.range(15, 50))));
        p.drawEllipse(QPointF(rng.range(0, W), rng.range(120, 420)), rng.range(3, 9), rng.range(3, 9));
    }
    vignette(p);
}

// A white cultural centre in the evening: posters by the door, a lit hall, people at the garden café.
void institutFrancais(QPainter& p, Rng& rng) {
    sky(p, QColor(60, 80, 140), QColor(240, 170, 120), 260);
    ground(p, 400, QColor(120, 120, 115), QColor(80, 80, 78));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 232, 225));
    p.drawRect(QRectF(120, 170, 560, 230));
    p.setBrush(QColor(200, 196, 188));
    p.drawRect(QRectF(100, 150, 600, 26));
    windowsGrid(p, QRectF(150, 200, 500, 110), 8, 2, QColor(255, 220, 140));
    // The door and three posters beside it.
    p.setBrush(QColor(60, 45, 35));
    p.drawRect(QRectF(370, 330, 60, 70));
    const QColor posters[] = {QColor(200, 50, 60), QColor(40, 110, 190), QColor(240, 190, 40)};
    // Each pass hangs the same colour on the left and on the right of the door, so there are three
    // posters on each side.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(posters[i]);
        p.drawRect(QRectF(200 + i * 50, 330, 36, 52));
        p.drawRect(QRectF(470 + i * 50, 330, 36, 52));
    }
    palm(p, 60, 420, 230, QColor(40, 110, 50));
    palm(p, 760, 430, 210, QColor(40, 110, 50), -0.1);
    // Café tables with their lamps.
    for (int i = 0; i < 5; ++i) {
        const double x = 150 + i * 120;
        // The pool of light comes first, so the table's top and leg stand out dark against it.
        p.setBrush(QColor(255, 230, 160, 90));
        p.drawEllipse(QPointF(x, 420), 30, 12);
        p.setBrush(QColor(90, 60, 40));
        p.drawRect(QRectF(x - 24, 430, 48, 6));
        p.drawRect(QRectF(x - 2, 436, 4, 22));
    }
    crowd(p, rng, 14, 440, 480, 44);
    vignette(p);
}

// Pairs the file's base name with the function that draws it. The function gets a painter on a
// black canvas and a generator seeded for this picture.
struct Picture {
    const char* name;
    void (*draw)(QPainter&, Rng&);
};

// An entry's place decides its seed, counted from 1, so inserting or reordering entries changes
// the look of all that shift. New pictures belong at the end.
const Picture pictures[] = {
    {"mont-febe", montFebe},
    {"basilique-marie-reine", basilique},
    {"musee-national", museeNational},
    {"monument-reunification", monumentReunification},
    {"lac-municipal", lacMunicipal},
    {"marche-mokolo", marcheMokolo},
    {"zoo-mvog-betsi", zoo},
    {"cathedrale-notre-dame", cathedrale},
    {"monastere-mont-febe", monastere},
    {"palais-des-sports", palaisDesSports},
    {"marche-central", marcheCentral},
    {"stade-ahmadou-ahidjo", stade},
    {"bois-sainte-anastasie", boisSainteAnastasie},
    {"musee-blackitude", blackitude},
    {"quartier-bastos", bastos},
    {"hotel-de-ville", hotelDeVille},
    {"marche-mfoundi", marcheMfoundi},
    // Drawn after the others, which keep their seeds and so their looks.
    {"reserve-mefou", mefou},
    {"institut-francais", institutFrancais},
};

} // namespace

int main(int argc, char** argv) {
    // Has to happen before QGuiApplication is made, which chooses its platform plug-in then. A
    // value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after Qt has taken its own options out of argv, so those do not count as arguments.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Creates missing parent folders too and succeeds when the folder is already there.
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    std::uint32_t seed = 1;
    for (const auto& picture : pictures) {
        QImage image(W, H, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so it is given a known colour before anything is
        // painted.
        image.fill(Qt::black);
        {
            // The block ends the painter before the image is saved, as saving is only sound once
            // painting is complete.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            // A fresh generator per picture, so a change in one scene does not alter the random
            // details of another.
            Rng rng(seed++);
            picture.draw(painter, rng);
        }
        const QString file = out.filePath(QString::fromLatin1(picture.name) + QStringLiteral(".png"));
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    // Written only after every picture was saved; an earlier failure returns before a new stamp is
    // made. Its content is the number of table entries, at present "19 pictures".
    QFile stamp(out.filePath(QStringLiteral("pictures.stamp")));
    if (!stamp.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    stamp.write(QByteArray::number(static_cast<int>(std::size(pictures))) + " pictures\n");
    return 0;
}
