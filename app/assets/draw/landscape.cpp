/*
 * Paints a picture from back to front on one canvas: sky, stars, clouds and birds, then each line
 * of hills with its town and mist, and last the dark bank, its plants and a finishing glow. Every
 * stage blends over what is already there, so the order of the stages is part of the result. The
 * crest lines are computed once, in the constructor, and later stages read them to place slopes,
 * houses, mist and plants. Stages that use chance seed their own generators from the composition's
 * seed, so a change in one leaves the others' random sequences alone. The functions at the end
 * supply the measurements of the two pictures.
 */
#include "landscape.h"

#include "city.h"
#include "flora.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace art {

namespace {

// Warm and lavender are the two ends of the haze; hazeAt picks between them by the sideways
// distance from the sun.
const Rgb warmLight = Rgb::bytes(255, 196, 132);
const Rgb lavender = Rgb::bytes(186, 150, 178);

// The crest line of one line of hills: its y for every x of the picture.
class Ridge {
public:
    // Stores one y per pixel column plus one for the right edge, so width + 1 values. lane selects
    // a separate strip of the shared noise; two lines with the same lane would wobble alike.
    Ridge(const HillSpec& hill, int width, int height, double unit, const Noise& noise, double lane) {
        m_y.resize(std::size_t(width) + 1);
        for (int x = 0; x <= width; ++x) {
            // The hilltops meet in soft valleys: a cubic norm of the bumps instead of their sum or max.
            double lift = 0.0;
            // Two bumps of 10 at the same spot give the cube root of 2000, about 12.6, rather than
            // 20; next to a bump of 10, one of 2 adds almost nothing.
            for (const Bump& b : hill.bumps) {
                // The distance from the bump's middle, measured in bump widths: at 1 the bump has
                // fallen to about 37% of its height.
                const double d = (x - b.x * width) / (b.width * width);
                lift += std::pow(b.height * height * std::exp(-d * d), 3.0);
            }
            lift = std::cbrt(lift);
            const double broad =
                (noise.fbm(x / (0.18 * width), lane, 4) - 0.5) * 2.0 * hill.roughness * height;
            // Unlike the broad waves, which scale with the picture, the fine ones scale with the
            // unit. The lane offset keeps them from repeating the broad pattern.
            const double fine = (noise.fbm(x / (5.0 * unit), lane + 7.7, 3) - 0.5) * 2.0 * hill.fuzz * unit;
            // y grows downward, so the lift is subtracted to raise the crest.
            m_y[std::size_t(x)] = hill.base * height - lift + broad + fine;
        }
    }

    // Positions outside the picture take the nearest edge's height, which lets callers place
    // things slightly beyond it. The index stops one before the last, so x = width reads the final
    // value as a full step from its neighbour.
    double at(double x) const {
        const double c = std::clamp(x, 0.0, double(m_y.size() - 1));
        const std::size_t i = std::min(std::size_t(c), m_y.size() - 2);
        return lerp(m_y[i], m_y[i + 1], c - double(i));
    }
    // The highest point has the smallest y and the lowest the largest, hence the swapped min and
    // max.
    double highest() const { return *std::min_element(m_y.begin(), m_y.end()); }
    double lowest() const { return *std::max_element(m_y.begin(), m_y.end()); }
    // x of the highest point between two x positions.
    double summit(double from, double to) const {
        // Tries whole-pixel steps from the start and keeps the leftmost of equal heights; an empty
        // range gives back from.
        double best = from;
        for (double x = from; x <= to; x += 1.0)
            if (at(x) < at(best))
                best = x;
        return best;
    }
    // The slope from the crest down to below the picture. Its sides and bottom lie on or beyond
    // the picture's borders, so no softened edge shows there.
    QPainterPath area(int height) const {
        QPainterPath path(QPointF(-2.0, height + 2.0));
        for (std::size_t x = 0; x < m_y.size(); x += 2)
            path.lineTo(double(x), m_y[x]);
        // The loop takes every second column and can miss the last one, so the right end is added
        // by itself.
        path.lineTo(double(m_y.size() - 1), m_y.back());
        path.lineTo(double(m_y.size() + 1), height + 2.0);
        path.closeSubpath();
        return path;
    }

private:
    std::vector<double> m_y;
};

// Holds the state of one picture while it is painted. A hill's index is the same in
// m_composition.hills and m_ridges, from the farthest line to the nearest.
class Landscape {
public:
    explicit Landscape(const Composition& composition)
        : m_composition(composition)
        , m_width(composition.width)
        , m_height(composition.height)
        , m_unit(composition.unit)
        , m_shortSide(std::min(composition.width, composition.height))
        , m_noise(composition.seed)
        , m_sun(composition.sunX * composition.width, composition.sunY * composition.height)
        , m_sunRadius(composition.sunRadius * std::min(composition.width, composition.height)) {
        // Lanes are 13 apart (40, 53, 66 and so on), so even with the fine waves' offset of 7.7 no
        // two lines read the same row of noise.
        for (std::size_t i = 0; i < m_composition.hills.size(); ++i)
            m_ridges.emplace_back(m_composition.hills[i], m_width, m_height, m_unit, m_noise,
                                  40.0 + 13.0 * double(i));
    }

    // Needs at least one line of hills. The last is painted outside the loop because town and mist
    // both read the ridge in front of theirs, and it has none.
    QImage draw() {
        // A new QImage starts with undefined pixels; paintSky must come first because it writes
        // every one of them without reading.
        m_canvas = QImage(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
        paintSky();
        paintStars();
        paintClouds();
        paintBirds();
        for (std::size_t i = 0; i + 1 < m_composition.hills.size(); ++i) {
            paintHill(i);
            paintCity(i);
            paintMist(i);
        }
        paintHill(m_composition.hills.size() - 1);
        paintForeground();
        paintFinish();
        return m_canvas.convertToFormat(QImage::Format_RGB32);
    }

private:
    // 1 directly below or above the sun and fading sideways, down to about 0.37 at 0.45 of the
    // short side, which is 648 pixels in the desktop picture. Height plays no part.
    double sunProximity(double x) const {
        const double d = (x - m_sun.x()) / (0.45 * m_shortSide);
        return std::exp(-d * d);
    }
    // The colour that distance gives: warm toward the sun, lavender away from it.
    Rgb hazeAt(double x) const { return mix(lavender, warmLight, sunProximity(x)); }
    QPointF towardSun(QPointF from) const {
        const QPointF d = m_sun - from;
        const double length = std::hypot(d.x(), d.y());
        return length > 0.0 ? d / length : QPointF(0.0, -1.0);
    }
    // The cast depends on the canvas keeping a 32-bit format.
    QRgb* canvasLine(int y) { return reinterpret_cast<QRgb*>(m_canvas.scanLine(y)); }

    void paintSky() {
        const double horizon = m_composition.horizon * m_height;
        const Ramp ramp{{0.0, Rgb::bytes(18, 28, 70)},     {0.25, Rgb::bytes(40, 54, 116)},
                        {0.48, Rgb::bytes(98, 86, 148)},   {0.68, Rgb::bytes(196, 122, 132)},
                        {0.85, Rgb::bytes(246, 164, 110)}, {1.0, Rgb::bytes(255, 206, 146)}};
        for (int y = 0; y < m_height; ++y) {
            QRgb* line = canvasLine(y);
            // 0 at the top and 1 at the horizon, matching the ramp's stops; rows further down go
            // above 1.
            const double t = y / horizon;
            const Rgb row = ramp.at(t);
            for (int x = 0; x < m_width; ++x) {
                // The warm tint grows only in the lower sky, from t = 0.45 to the horizon.
                Rgb c = mix(row, warmLight, 0.35 * sunProximity(x) * smoothstep(0.45, 1.0, t));
                const double dx = (x - m_sun.x()) / m_shortSide;
                // Stretching the vertical distance by 1.5 flattens the glow into a wide oval; the
                // disc below uses true distances and stays round.
                const double dy = (y - m_sun.y()) / m_shortSide * 1.5;
                const double d = std::hypot(dx, dy);
                // A narrow, sharp glow and a wide, soft one. Together they reach 0.95 at the sun's
                // centre.
                const double glow = 0.55 * std::exp(-d / 0.03) + 0.4 * std::exp(-d * d / 0.025);
                c = screen(c, Rgb::bytes(255, 214, 156) * glow);
                // The edges are given in falling order, so the result is 1 inside the disc and
                // fades to 0 over 2.4 pixels around the radius.
                const double disc = smoothstep(m_sunRadius + 1.2, m_sunRadius - 1.2,
                                               std::hypot(x - m_sun.x(), y - m_sun.y()));
                c = mix(c, Rgb::bytes(255, 248, 228), disc);
                line[x] = c.pixel();
            }
        }
    }

    void paintStars() {
        QPainter painter(&m_canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        Rng rng(m_composition.seed + 101u);
        // The number follows the area: 147 stars for 2560 x 1440 and 82 for 1080 x 1920.
        const int count = int(0.00004 * m_width * m_height);
        for (int i = 0; i < count; ++i) {
            const double x = rng.uniform() * m_width;
            const double y = rng.uniform() * m_composition.horizon * m_height * 0.42;
            // Stars fade to nothing at 42% of the way to the horizon, which is also the lowest
            // place one can appear, so the power never gets a negative base.
            const double fade = std::pow(1.0 - y / (m_composition.horizon * m_height * 0.42), 1.5);
            const double r = rng.range(0.45, 1.1) * m_unit;
            painter.setBrush(Rgb::bytes(236, 238, 255).color(fade * rng.range(0.3, 0.9)));
            painter.drawEllipse(QPointF(x, y), r, r);
        }
    }

    // Cloud density at a point: long thin streaks high up and a bank of evening clouds lower down.
    double cloudDensity(double x, double y) const {
        // t is the share of the way down to the horizon, so the bands below keep their place in
        // both picture shapes.
        const double t = y / (m_composition.horizon * m_height);
        double density = 0.0;
        // The streaks fade in between 0.12 and 0.3 and out again by 0.75. Outside the band the
        // costly noise is not computed.
        const double streakBand = smoothstep(0.12, 0.3, t) * (1.0 - smoothstep(0.55, 0.75, t));
        if (streakBand > 0.0) {
            // The noise is stretched 11 times wider than tall (0.55 against 0.05), which draws the
            // clouds out into streaks.
            const double n = m_noise.fbm(x / (0.55 * m_shortSide) + 3.1, y / (0.05 * m_shortSide), 5);
            density = std::max(density, smoothstep(0.52, 0.68, n) * streakBand);
        }
        const double base = m_composition.cloudBase;
        // With a base of 0.82 the bank builds up from 0.5 to 0.68 but ends between 0.805 and 0.82;
        // that quick ending makes the flat underside.
        const double bank =
            smoothstep(base - 0.32, base - 0.14, t) * (1.0 - smoothstep(base - 0.015, base, t));
        if (bank > 0.0) {
            // Denser toward the flat base, billowing upward.
            const double threshold = lerp(0.5, 0.6, smoothstep(base - 0.05, base - 0.3, t));
            const double n = m_noise.fbm(x / (0.2 * m_shortSide) + 11.0, y / (0.1 * m_shortSide) + 4.0, 6);
            // Taking the larger density instead of the sum keeps overlapping streaks and bank
            // within 1.
            density = std::max(density, smoothstep(threshold, threshold + 0.09, n) * bank);
        }
        return density;
    }

    void paintClouds() {
        // Runs slightly past the horizon. The limit is not clamped to the picture, so horizon has
        // to stay below about 0.98.
        const int bottom = int(m_composition.horizon * m_height * 1.02);
        const double step = 0.012 * m_shortSide;
        for (int y = 0; y < bottom; ++y) {
            QRgb* line = canvasLine(y);
            const double t = double(y) / (m_composition.horizon * m_height);
            for (int x = 0; x < m_width; ++x) {
                double density = cloudDensity(x, y);
                if (density <= 0.002)
                    continue;
                const double sunDistance = std::hypot(x - m_sun.x(), y - m_sun.y());
                // Clouds vanish within 1.1 sun radii and are whole again at 3, which keeps the
                // disc clear.
                density *= smoothstep(m_sunRadius * 1.1, m_sunRadius * 3.0, sunDistance);
                const QPointF toward = towardSun(QPointF(x, y));
                // A second look at the density one short step toward the sun tells whether this
                // point is on the lit side.
                const double ahead = cloudDensity(x + toward.x() * step, y + toward.y() * step);
                // Thinner cloud ahead means light gets through: 0.8 here and 0.5 ahead gives 0.95,
                // while equal densities leave the base value of 0.2.
                const double lit = clamp01((density - ahead) * 2.5 + 0.2);
                const double near = std::exp(-sunDistance / (0.3 * m_shortSide));
                const Rgb shadow =
                    mix(Rgb::bytes(62, 52, 98), Rgb::bytes(160, 96, 116), smoothstep(0.2, 0.95, t));
                const Rgb light = mix(Rgb::bytes(255, 150, 118), Rgb::bytes(255, 232, 186), near);
                // The second part brightens thin cloud close to the sun, as if light shone through
                // it.
                const Rgb c = mix(shadow, light, clamp01(lit * 0.85 + 0.35 * near * (1.0 - density)));
                const Rgb under = Rgb::fromPixel(line[x]);
                line[x] = mix(under, c, density * 0.93).pixel();
            }
        }
    }

    void paintBirds() {
        QPainter painter(&m_canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        Rng rng(m_composition.seed + 202u);
        // The flock gathers a little to the right of the sun, at 62% of the way to the horizon.
        const QPointF flock(m_sun.x() + 0.12 * m_shortSide, m_composition.horizon * m_height * 0.62);
        for (int i = 0; i < 7; ++i) {
            const QPointF at =
                flock + QPointF(rng.bell() * 0.12 * m_shortSide, rng.bell() * 0.05 * m_shortSide);
            const double span = rng.range(4.0, 8.0) * m_unit;
            const double lift = rng.range(0.2, 0.6);
            // Each bird is two curves, from the left wing tip to the body and on to the right wing
            // tip; lift sets how high the tips are held.
            QPainterPath bird(at + QPointF(-span, -span * lift));
            bird.quadTo(at + QPointF(-span * 0.45, -span * 0.55), at);
            bird.quadTo(at + QPointF(span * 0.45, -span * 0.55), at + QPointF(span, -span * lift));
            painter.setPen(QPen(Rgb::bytes(44, 34, 56).color(0.85), std::max(1.0, 0.9 * m_unit),
                                Qt::SolidLine, Qt::RoundCap));
            painter.drawPath(bird);
        }
    }

    // The shape of hill line i with its tree crowns and palm silhouettes, as an alpha mask.
    std::vector<std::uint8_t> hillMask(std::size_t i) {
        const HillSpec& hill = m_composition.hills[i];
        const Ridge& ridge = m_ridges[i];
        QImage mask(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        {
            // This block ends the painter before the mask's pixels are read.
            QPainter painter(&mask);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawPath(ridge.area(m_height));
            Rng rng(m_composition.seed + 300u + std::uint32_t(i));
            // The check is also what lets the loop end: with no fuzz the radius would be 0 and x
            // would never advance.
            if (hill.fuzz > 0.0) {
                // Tree crowns standing along the crest.
                double x = -10.0;
                while (x < m_width + 10) {
                    const double r = hill.fuzz * m_unit * rng.range(0.6, 2.2);
                    // The centre sits below the crest by 0.3 to 0.9 of the radius, so crowns stick
                    // out of the hill without floating above it.
                    painter.drawEllipse(QPointF(x, ridge.at(x) + r * rng.range(0.3, 0.9)),
                                        r * rng.range(0.9, 1.4), r);
                    x += r * rng.range(0.8, 2.4);
                }
            }
            // Only the alpha is read later, so the colours are plain white. A rimAlpha of 0
            // matters: a rim would add a shifted copy and widen the outline.
            const PlantLook white{Rgb{1, 1, 1}, Rgb{1, 1, 1}, Rgb{1, 1, 1},
                                  Rgb{1, 1, 1}, 0.0,          QPointF(0, -1)};
            // Half of hill.palms, rounded down, stand on the crest, rooted two units below it so
            // that no gap shows.
            for (int p = 0; p < hill.palms / 2; ++p) {
                const double x = rng.uniform() * m_width;
                drawPalm(painter, QPointF(x, ridge.at(x) + 2.0 * m_unit),
                         hill.palmSize * m_unit * rng.range(0.7, 1.2), rng.range(-0.15, 0.15), white, rng);
            }
        }
        // One byte per pixel, row after row: the pixel (x, y) is at y * width + x.
        std::vector<std::uint8_t> alpha(std::size_t(m_width) * std::size_t(m_height));
        for (int y = 0; y < m_height; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
            for (int x = 0; x < m_width; ++x)
                alpha[std::size_t(y) * m_width + x] = std::uint8_t(qAlpha(line[x]));
        }
        return alpha;
    }

    void paintHill(std::size_t i) {
        const HillSpec& hill = m_composition.hills[i];
        const Ridge& ridge = m_ridges[i];
        const std::vector<std::uint8_t> alpha = hillMask(i);
        // The margin above the highest crest leaves room for tree crowns and palms; rows above it
        // are not visited.
        const int top =
            std::max(0, int(ridge.highest() - hill.fuzz * m_unit * 3.0 - hill.palmSize * m_unit * 1.6));
        // Rows below the next line's lowest crest point will be covered by that line, so painting
        // stops a few pixels after it.
        const int bottom =
            i + 1 < m_ridges.size() ? std::min(m_height, int(m_ridges[i + 1].lowest()) + 3) : m_height;
        const double depthScale = 0.1 * m_height;
        const double rimReach = std::max(1.5, 2.2 * m_unit * (0.6 + hill.rim * 0.6));
        // Beyond the sides and the bottom the nearest pixel is repeated, and above the top there
        // is open sky. Without this the picture's side and bottom borders would count as edges and
        // catch rim light.
        auto alphaAt = [&](double x, double y) {
            const int xi = std::clamp(int(x), 0, m_width - 1);
            const int yi = int(y);
            if (yi < 0)
                return 0.0;
            return alpha[std::size_t(std::min(yi, m_height - 1)) * m_width + xi] / 255.0;
        };
        for (int y = top; y < bottom; ++y) {
            QRgb* line = canvasLine(y);
            for (int x = 0; x < m_width; ++x) {
                const double a = alpha[std::size_t(y) * m_width + x] / 255.0;
                if (a <= 0.0)
                    continue;
                // 0 at the crest and 1 from a tenth of the picture's height below it, 144 pixels
                // in the desktop picture. Crowns above the crest clamp to 0.
                const double depth = clamp01((y - ridge.at(x)) / depthScale);
                Rgb c = mix(hill.top, hill.bottom, depth);
                // The offsets by i give each line its own texture instead of repeating the one
                // behind it.
                const double fine = m_noise.fbm(x / (20.0 * m_unit), y / (14.0 * m_unit) + 50.0 * i, 3) - 0.5;
                const double broad =
                    m_noise.fbm(x / (110.0 * m_unit), y / (55.0 * m_unit) + 90.0 * i, 3) - 0.5;
                c = c * (1.0 + hill.texture * (0.7 * fine + 1.6 * broad));
                // Even far from the sun 70% of the line's haze remains, and under the sun it is
                // the full value.
                c = mix(c, hazeAt(x), hill.haze * (0.7 + 0.3 * sunProximity(x)));
                // Rim light where the shape's edge faces the sun.
                const QPointF toward = towardSun(QPointF(x, y));
                // Three samples toward the sun count how much open space lies there. Inside the
                // hill all three hit it and give 0; with two of them in the open, the rim gets two
                // thirds of its strength.
                double open = 0.0;
                for (int k = 1; k <= 3; ++k)
                    open += 1.0 - alphaAt(x + toward.x() * rimReach * k, y + toward.y() * rimReach * k);
                const double rim = open / 3.0 * hill.rim * (0.3 + 0.7 * sunProximity(x));
                c = screen(c, Rgb::bytes(255, 176, 104) * rim);
                const Rgb under = Rgb::fromPixel(line[x]);
                // The mask's partial alpha at the outline blends into whatever was painted behind.
                line[x] = mix(under, c, a).pixel();
            }
        }
    }

    // Where building starts below the crest. Mont Fébé's upper slopes are forest.
    double settledFrom(std::size_t i, double x) const {
        const double crest = m_ridges[i].at(x);
        // The larger y is the lower place, so building here begins near the hill's base level, or
        // at the crest wherever that already lies lower.
        if (int(i) == m_composition.febe.hill)
            return std::max(crest, (m_composition.hills[i].base - 0.015) * m_height);
        return crest;
    }

    std::function<Rgb(Rgb, double)> tintFor(std::size_t i) const {
        const double haze = m_composition.hills[i].haze;
        // The returned function keeps a pointer to this object and must not be used after it is
        // gone; haze is copied.
        return [this, haze](Rgb colour, double x) { return mix(colour, hazeAt(x), haze * 0.85); };
    }

    // Works from the back: landmarks of the summit, then roads, then everything standing on the
    // slope sorted by depth, and the lights last.
    void paintCity(std::size_t i) {
        const HillSpec& hill = m_composition.hills[i];
        const Ridge& ridge = m_ridges[i];
        const Ridge& next = m_ridges[i + 1];
        Rng rng(m_composition.seed + 500u + std::uint32_t(i) * 31u);
        // Lights are collected here and drawn at the very end, so a house painted later does not
        // cover the glow of one behind it.
        std::vector<Glow> glows;
        CityPainter city(m_unit, tintFor(i), rng, glows);
        QPainter painter(&m_canvas);
        painter.setRenderHint(QPainter::Antialiasing);

        if (int(i) == m_composition.febe.hill) {
            // The noise shifts the real hilltop a little, so it is searched for within 6% of the
            // width on both sides of the given place.
            const double x = ridge.summit(m_composition.febe.x * m_width - 0.06 * m_width,
                                          m_composition.febe.x * m_width + 0.06 * m_width);
            city.mast(painter, QPointF(x, ridge.at(x) + 2.0 * m_unit), m_composition.febe.size * m_height);
            const double hx = x + 0.035 * m_shortSide;
            city.tower(painter, QPointF(hx, ridge.at(hx) + 8.0 * m_unit), 30.0 * m_unit, 11.0 * m_unit, 3);
        }

        // How far below the crest anything is built: about 245 pixels in the desktop picture, less
        // where the next ridge comes sooner.
        const double limitDepth = 0.17 * m_height;
        // A road winding across the slope where it is built up, with its lamps; the houses in front
        // hide parts of it.
        if (hill.houses > 0) {
            // A list of unbroken stretches. A gap starts a new stretch only if the current one has
            // points, so a long gap does not pile up empty ones.
            std::vector<std::vector<QPointF>> roads(1);
            const double lane = 200.0 + 17.0 * i;
            for (double x = -10.0; x < m_width + 10.0; x += 4.0 * m_unit) {
                const double from = settledFrom(i, x);
                const double to = std::min(ridge.at(x) + limitDepth, next.at(x));
                // The road wanders between 0.3 and 0.9 of the usable slope, following smooth noise
                // so that it bends instead of jumping.
                const double share = lerp(0.3, 0.9, m_noise.fbm(x / (300.0 * m_unit), lane, 3));
                const bool built = m_noise.fbm(x / (200.0 * m_unit), lane + 3.0, 2) > 0.47;
                // The road breaks off where the visible slope is under 8 units high or the noise
                // marks the ground as not built up.
                if (to - from < 8.0 * m_unit || !built) {
                    if (!roads.back().empty())
                        roads.emplace_back();
                    continue;
                }
                roads.back().emplace_back(x, from + (to - from) * share);
            }
            // House sizes of 5.5, 8.5 and 12.5 give 0.6, 0.85 and 1.2, with the first and last
            // held at the limits.
            const double lampScale = std::clamp(hill.houseSize / 10.0, 0.6, 1.2);
            // One pen draws a whole road, so its haze is taken once, at the middle of the picture.
            const Rgb dust = tintFor(i)(Rgb::bytes(120, 86, 72), m_width / 2.0);
            for (const auto& road : roads) {
                if (road.size() < 2)
                    continue;
                QPainterPath path(road.front());
                for (const QPointF& p : road)
                    path.lineTo(p);
                painter.setBrush(Qt::NoBrush);
                painter.setPen(
                    QPen(dust.color(0.6), 1.3 * m_unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                painter.drawPath(path);
                city.lamps(painter, road, 12.0 * m_unit * lampScale, lampScale);
            }
        }

        // Everything on the slopes, drawn from the back (higher up) to the front.
        struct Item {
            // The y of the ground orders the items. The stored functions refer to this call's
            // painter and city, so they must run before it returns.
            double y;
            std::function<void()> draw;
        };
        std::vector<Item> items;
        const QPointF basilicaAt = [&] {
            const double x = m_composition.basilica.x * m_width;
            return QPointF(x, ridge.at(x) + 0.01 * m_height);
        }();
        const bool hasBasilica = int(i) == m_composition.basilica.hill;
        const double basilicaSize = m_composition.basilica.size * m_height;
        if (hasBasilica)
            items.push_back({basilicaAt.y(), [&] { city.basilica(painter, basilicaAt, basilicaSize); }});

        if (int(i) == m_composition.centre.hill) {
            // Spread evenly with some jitter, the tallest toward the middle: a skyline, not a heap.
            Rng towerRng(m_composition.seed + 77u);
            // Towers draw from towerRng, so changing their number does not move the houses, whose
            // places come from rng.
            const int towers = 13;
            for (int t = 0; t < towers; ++t) {
                // Slot centres run from -0.92 to 0.92, with the seventh of the 13 at 0, and the
                // jitter then moves each by up to 0.06.
                const double place = lerp(-1.0, 1.0, (t + 0.5) / towers) + towerRng.range(-0.06, 0.06);
                const double x =
                    m_composition.centre.x * m_width + place * m_composition.centreSpread * m_width;
                const double tall = m_composition.centre.size * m_height * towerRng.range(0.45, 1.0) *
                                    (1.0 - 0.55 * std::abs(place));
                const double width = towerRng.range(14.0, 28.0) * m_unit;
                const QPointF ground(x, ridge.at(x) + towerRng.range(0.008, 0.035) * m_height);
                const int style = towerRng.below(4);
                // Measurements are captured by value because they belong to one turn of the loop
                // and would be gone when the item is drawn.
                items.push_back({ground.y(), [&city, &painter, ground, width, tall, style] {
                                     city.tower(painter, ground, width, tall, style);
                                 }});
            }
        }

        const double size = hill.houseSize * m_unit;
        int placed = 0;
        int tries = 0;
        // Rejected places cost a try, so a slope with little room ends with fewer items after 20
        // tries per house instead of looping forever.
        while (placed < hill.houses && tries < hill.houses * 20) {
            ++tries;
            const double x = rng.range(-0.02, 1.02) * m_width;
            const double from = settledFrom(i, x) + 0.3 * size;
            // A house may stand up to 0.8 of its size below the next crest; that line, painted
            // later, hides its foot.
            const double to = std::min(ridge.at(x) + limitDepth, next.at(x) + size * 0.8);
            if (to <= from)
                continue;
            const double y = rng.range(from, to);
            const double cluster =
                smoothstep(0.38, 0.62, m_noise.fbm(x / (150.0 * m_unit), y / (80.0 * m_unit) + 33.0 * i, 3));
            // Squaring makes the quarters stand apart: a cluster value of 1 always builds, 0.5
            // does so about 27% of the time and 0 only 3%.
            if (!rng.chance(0.03 + 0.97 * cluster * cluster))
                continue;
            // Keeps the space beside and behind the basilica free; items far enough down the
            // slope, in front of it, are allowed.
            if (hasBasilica && std::abs(x - basilicaAt.x()) < basilicaSize * 0.95 &&
                y < basilicaAt.y() + 0.2 * basilicaSize)
                continue;
            // Nearer the viewer, a little larger.
            const double s = size * (0.8 + 0.4 * (y - from) / limitDepth) * rng.range(0.8, 1.2);
            // The shares are 66% houses, 1.5% flats, 27.5% trees and 5% palms. All of them count
            // toward hill.houses, so that number is not houses alone.
            const double kind = rng.uniform();
            const QPointF ground(x, y);
            if (kind < 0.66) {
                const double lit = hill.litShare;
                items.push_back(
                    {y, [&city, &painter, ground, s, lit] { city.house(painter, ground, s, lit); }});
            } else if (kind < 0.675) {
                // A block of flats among the houses.
                const double width = s * rng.range(1.4, 2.2);
                const double tall = s * rng.range(1.4, 2.8);
                const int style = rng.below(4);
                items.push_back({y, [&city, &painter, ground, width, tall, style] {
                                     city.tower(painter, ground, width, tall, style, false);
                                 }});
            } else if (kind < 0.95) {
                const PlantLook look = plantLook(i, ground);
                // The seed is drawn now, while the tree is drawn after sorting, so its shape does
                // not depend on its place in the order.
                const std::uint32_t seed = std::uint32_t(rng.uniform() * 1e9);
                items.push_back({y, [&painter, ground, s, look, seed] {
                                     Rng treeRng(seed);
                                     drawTree(painter, ground, s * 1.5, look, treeRng);
                                 }});
            } else {
                const PlantLook look = plantLook(i, ground);
                const std::uint32_t seed = std::uint32_t(rng.uniform() * 1e9);
                const double tall = hill.palmSize * m_unit * rng.range(0.8, 1.3);
                items.push_back({y, [&painter, ground, tall, look, seed] {
                                     Rng palmRng(seed);
                                     drawPalm(painter, ground, tall, palmRng.range(-0.12, 0.12), look,
                                              palmRng);
                                 }});
            }
            ++placed;
        }
        // A stable sort keeps items of equal y in the order they were placed, which makes the
        // picture repeatable.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.y < b.y; });
        for (const Item& item : items)
            item.draw();

        drawGlows(painter, glows);
    }

    // Trunk and leaves take the line's haze, but the rim colour does not; its strength goes from
    // 0.1 far from the sun to 0.55 under it.
    PlantLook plantLook(std::size_t i, QPointF at) const {
        const auto tint = tintFor(i);
        return {tint(Rgb::bytes(58, 48, 44), at.x()),
                tint(mix(m_composition.hills[i].top, Rgb::bytes(40, 76, 46), 0.6) * 0.8, at.x()),
                tint(Rgb::bytes(110, 130, 60), at.x()),
                Rgb::bytes(255, 180, 110),
                0.45 * sunProximity(at.x()) + 0.1,
                towardSun(at)};
    }

    // Runs after the line's town so that the mist lies over the houses, and before the next line,
    // which then rises out of it.
    void paintMist(std::size_t i) {
        const HillSpec& hill = m_composition.hills[i];
        if (hill.mist <= 0.0)
            return;
        // From the crest level between the hilltops down to the next line's: the summits stay clear.
        const double bottom = m_composition.hills[i + 1].base * m_height;
        // The second limit keeps the start at least 2% of the height above the bottom, so the fade
        // has room even if two bases nearly meet. For the desktop's first line it runs from y =
        // 554 to 662.
        const double start = std::min(hill.base * m_height - 0.03 * m_height, bottom - 0.02 * m_height);
        for (int y = std::max(0, int(start)); y < std::min(m_height, int(m_ridges[i + 1].lowest()) + 2);
             ++y) {
            QRgb* line = canvasLine(y);
            const double v = std::pow(smoothstep(start, bottom, y), 1.4);
            for (int x = 0; x < m_width; ++x) {
                const double patch = m_noise.fbm(x / (240.0 * m_unit), y / (40.0 * m_unit) + 70.0 * i, 4);
                // Patches break the mist up: noise of 0.18 or less leaves a clear hole, and 0.81
                // or more gives the full amount.
                const double a = hill.mist * v * clamp01(0.35 + 1.6 * (patch - 0.4));
                if (a <= 0.0)
                    continue;
                const Rgb colour = mix(Rgb::bytes(196, 168, 196), Rgb::bytes(255, 210, 172), sunProximity(x));
                line[x] = mix(Rgb::fromPixel(line[x]), colour, a).pixel();
            }
        }
    }

    // Grass, fireflies, palms and banana plants share one generator in that order, so changing an
    // earlier group reshapes the later ones.
    void paintForeground() {
        QPainter painter(&m_canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        const Ridge& ridge = m_ridges.back();
        Rng rng(m_composition.seed + 900u);
        // The shared dark look. Each group copies it and sets its own direction to the sun, so the
        // upward one here is only a start value.
        const PlantLook look{Rgb::bytes(32, 28, 28),
                             Rgb::bytes(16, 34, 25),
                             Rgb::bytes(58, 76, 34),
                             Rgb::bytes(255, 170, 96),
                             0.4,
                             QPointF(0, -1)};
        // Grass along the bank's edge.
        for (double x = 0.0; x < m_width; x += rng.range(8.0, 40.0) * m_unit) {
            // Noise leaves stretches of the edge bare, so the grass grows in patches.
            if (m_noise.fbm(x / (60.0 * m_unit), 500.0, 2) < 0.47)
                continue;
            PlantLook grass = look;
            grass.towardSun = towardSun(QPointF(x, ridge.at(x)));
            grass.rimAlpha = 0.25 + 0.5 * sunProximity(x);
            drawGrass(painter, QPointF(x, ridge.at(x) + 4.0 * m_unit), rng.range(8.0, 30.0) * m_unit, grass,
                      rng);
        }
        // Fireflies over the dark bank.
        std::vector<Glow> fireflies;
        const int flies = int(m_width * 0.018);
        for (int f = 0; f < flies; ++f) {
            const double x = rng.uniform() * m_width;
            // Anywhere from just below the bank's crest to the bottom of the picture.
            const double y = rng.range(ridge.at(x) + 0.02 * m_height, m_height);
            const Rgb light = Rgb::bytes(226, 255, 140);
            painter.setPen(Qt::NoPen);
            painter.setBrush(light.color(0.9));
            painter.drawEllipse(QPointF(x, y), 0.9 * m_unit, 0.9 * m_unit);
            fireflies.push_back({QPointF(x, y), rng.range(5.0, 9.0) * m_unit, light, rng.range(0.25, 0.5)});
        }
        // The halos go over the small bodies just drawn, but under the palms and banana plants
        // that follow.
        drawGlows(painter, fireflies);
        for (const Plant& p : m_composition.palms) {
            // Rooted 2% of the height below the picture, so the foot of the trunk is out of sight.
            const QPointF base(p.x * m_width, m_height + 0.02 * m_height);
            PlantLook palm = look;
            // Measured from the height of the crown, ignoring the lean, because that is where the
            // fronds catch the light.
            palm.towardSun = towardSun(base - QPointF(0.0, p.size * m_height));
            palm.rimAlpha = 0.3 + 0.35 * sunProximity(base.x());
            drawPalm(painter, base, p.size * m_height, p.lean, palm, rng);
        }
        for (const Plant& p : m_composition.bananas) {
            const QPointF base(p.x * m_width, m_height + 0.03 * m_height);
            PlantLook banana = look;
            banana.leaf = Rgb::bytes(18, 40, 27);
            banana.rimAlpha = 0.3;
            banana.towardSun = towardSun(base);
            drawBananaPlant(painter, base, p.size * m_height, banana, rng);
        }
    }

    // Haze of light around the low sun over everything, and darker corners.
    void paintFinish() {
        const double cx = m_width / 2.0;
        const double cy = m_height * 0.45;
        const double reach = std::hypot(m_width / 2.0, m_height / 2.0);
        for (int y = 0; y < m_height; ++y) {
            QRgb* line = canvasLine(y);
            for (int x = 0; x < m_width; ++x) {
                Rgb c = Rgb::fromPixel(line[x]);
                // The 1.3 makes this haze a flat oval as well. It goes over the finished picture,
                // so foreground plants near the sun are veiled too.
                const double d = std::hypot(x - m_sun.x(), (y - m_sun.y()) * 1.3) / m_shortSide;
                c = screen(c, Rgb::bytes(255, 170, 110) * (0.22 * std::exp(-d * d / 0.06)));
                const double r = std::hypot(x - cx, y - cy) / reach;
                // Nothing darkens within half the distance from the middle to a corner; beyond
                // that the loss grows toward 30%.
                c = c * (1.0 - 0.3 * smoothstep(0.5, 1.05, r));
                line[x] = c.pixel();
            }
        }
    }

    // Only a reference is kept, so the composition must outlive this object.
    const Composition& m_composition;
    int m_width;
    int m_height;
    double m_unit;
    double m_shortSide;
    Noise m_noise;
    QPointF m_sun;
    double m_sunRadius;
    std::vector<Ridge> m_ridges;
    QImage m_canvas;
};

// Sets the shape and colours of a line and leaves the rest at 0: without a later settle it has no
// houses, mist or palms. The values are positional and must follow the order of HillSpec's fields.
HillSpec hill(double base, std::vector<Bump> bumps, double roughness, double fuzz, Rgb top, Rgb bottom,
              double haze, double texture, double rim) {
    return HillSpec{
        base, std::move(bumps), roughness, fuzz, top, bottom, haze, texture, rim, 0, 0.0, 0.0, 0.0, 0, 0.0};
}

// houseSize and palmSize are in units, not pixels: 12.5 at a unit of 1.35 is about 17 pixels.
void settle(HillSpec& hill, int houses, double houseSize, double litShare, double mist, int palms,
            double palmSize) {
    hill.houses = houses;
    hill.houseSize = houseSize;
    hill.litShare = litShare;
    hill.mist = mist;
    hill.palms = palms;
    hill.palmSize = palmSize;
}

} // namespace

// The temporary lives until draw returns, so the reference it holds to composition stays valid
// throughout.
QImage drawLandscape(const Composition& composition) {
    return Landscape(composition).draw();
}

// Positions and most sizes are shares of the picture, while small details are multiples of unit.
// Hills go from the farthest to the nearest, with bases that move down the picture.
Composition desktopComposition() {
    Composition c{};
    c.width = 2560;
    c.height = 1440;
    c.unit = 1.35;
    c.horizon = 0.41;
    c.sunX = 0.4;
    // The sun's centre is at y = 540 with a radius of about 37, so the disc ends just above the
    // horizon at 590.
    c.sunY = 0.375;
    c.sunRadius = 0.026;
    c.cloudBase = 0.82;
    // Another seed changes the noise and every random sequence, and with them crests, clouds,
    // houses and plants.
    c.seed = 1960u;

    HillSpec far = hill(0.415, {{0.1, 0.03, 0.08}, {0.33, 0.02, 0.1}, {0.62, 0.035, 0.09}, {0.86, 0.03, 0.1}},
                        0.008, 1.2, Rgb::bytes(170, 134, 156), Rgb::bytes(160, 132, 156), 0.55, 0.05, 0.6);
    // No houses or palms on the farthest line, only mist.
    settle(far, 0, 0.0, 0.0, 0.5, 0, 0.0);
    // The first bump, at 0.24, is the summit that c.febe.x points to; move both together.
    HillSpec febe = hill(
        0.46,
        {{0.24, 0.145, 0.095}, {0.09, 0.06, 0.07}, {0.5, 0.035, 0.12}, {0.7, 0.05, 0.07}, {0.93, 0.07, 0.08}},
        0.006, 2.0, Rgb::bytes(64, 88, 88), Rgb::bytes(78, 92, 106), 0.22, 0.2, 0.7);
    settle(febe, 300, 5.5, 0.3, 0.5, 8, 14.0);
    HillSpec farCity = hill(
        0.51,
        {{0.13, 0.05, 0.06}, {0.36, 0.045, 0.07}, {0.56, 0.06, 0.06}, {0.8, 0.05, 0.07}, {0.99, 0.04, 0.05}},
        0.005, 2.5, Rgb::bytes(60, 82, 80), Rgb::bytes(66, 80, 92), 0.24, 0.16, 0.6);
    settle(farCity, 1800, 6.0, 0.32, 0.45, 10, 18.0);
    HillSpec centre = hill(
        0.58,
        {{0.5, 0.07, 0.1}, {0.27, 0.05, 0.07}, {0.74, 0.06, 0.06}, {0.04, 0.05, 0.06}, {0.95, 0.05, 0.06}},
        0.005, 2.6, Rgb::bytes(44, 70, 58), Rgb::bytes(48, 66, 70), 0.14, 0.2, 0.6);
    settle(centre, 1600, 8.5, 0.35, 0.38, 12, 26.0);
    HillSpec nearCity =
        hill(0.67, {{0.16, 0.05, 0.09}, {0.43, 0.03, 0.08}, {0.66, 0.045, 0.08}, {0.9, 0.06, 0.09}}, 0.004,
             3.0, Rgb::bytes(32, 58, 42), Rgb::bytes(30, 52, 46), 0.06, 0.24, 0.6);
    settle(nearCity, 900, 12.5, 0.4, 0.25, 14, 40.0);
    // The bumps at 0.0 and 1.0 raise the bank in both corners and leave the middle open. It is not
    // settled because the last line gets neither town nor mist.
    HillSpec bank =
        hill(0.83, {{0.0, 0.12, 0.12}, {1.0, 0.14, 0.13}, {0.32, 0.025, 0.06}, {0.62, 0.02, 0.07}}, 0.01, 8.0,
             Rgb::bytes(20, 40, 30), Rgb::bytes(10, 22, 17), 0.0, 0.2, 0.7);
    c.hills = {far, febe, farCity, centre, nearCity, bank};

    // The first number is an index into c.hills, here 1 and below 3 for centre and basilica.
    // Inserting or reordering lines means updating these.
    c.febe = {1, 0.24, 0.1};
    c.centre = {3, 0.52, 0.13};
    c.centreSpread = 0.06;
    c.basilica = {3, 0.74, 0.07};
    // Left palms lean right and right palms lean left, so the crowns tip toward the middle.
    c.palms = {{0.04, 0.64, 0.1}, {0.115, 0.46, 0.05}, {0.96, 0.68, -0.12}, {0.9, 0.44, -0.04}};
    c.bananas = {{0.17, 0.22, 0.0}, {0.78, 0.2, 0.0}};
    return c;
}

// Has seven lines of hills instead of six, with fewer and wider bumps because their widths are
// shares of a much narrower picture.
Composition portraitComposition() {
    Composition c{};
    c.width = 1080;
    c.height = 1920;
    c.unit = 1.05;
    c.horizon = 0.355;
    c.sunX = 0.44;
    c.sunY = 0.327;
    c.sunRadius = 0.035;
    c.cloudBase = 0.8;
    c.seed = 1889u;

    HillSpec far = hill(0.36, {{0.25, 0.02, 0.2}, {0.75, 0.03, 0.22}}, 0.006, 1.0, Rgb::bytes(170, 134, 156),
                        Rgb::bytes(160, 132, 156), 0.55, 0.05, 0.6);
    settle(far, 0, 0.0, 0.0, 0.5, 0, 0.0);
    HillSpec febe = hill(0.4, {{0.2, 0.085, 0.25}, {0.62, 0.025, 0.2}, {0.95, 0.045, 0.15}}, 0.005, 1.8,
                         Rgb::bytes(64, 88, 88), Rgb::bytes(78, 92, 106), 0.22, 0.2, 0.7);
    settle(febe, 120, 5.0, 0.3, 0.5, 4, 12.0);
    HillSpec farCity = hill(0.45, {{0.08, 0.035, 0.14}, {0.42, 0.03, 0.15}, {0.78, 0.04, 0.14}}, 0.004, 2.2,
                            Rgb::bytes(60, 82, 80), Rgb::bytes(66, 80, 92), 0.24, 0.16, 0.6);
    settle(farCity, 900, 5.5, 0.32, 0.45, 6, 16.0);
    HillSpec centre = hill(0.52, {{0.5, 0.05, 0.22}, {0.82, 0.045, 0.14}, {0.08, 0.035, 0.14}}, 0.004, 2.5,
                           Rgb::bytes(44, 70, 58), Rgb::bytes(48, 66, 70), 0.14, 0.2, 0.6);
    settle(centre, 850, 7.5, 0.35, 0.38, 6, 22.0);
    HillSpec nearCity = hill(0.61, {{0.22, 0.04, 0.2}, {0.78, 0.04, 0.2}}, 0.004, 2.8, Rgb::bytes(36, 64, 46),
                             Rgb::bytes(34, 58, 50), 0.08, 0.24, 0.6);
    settle(nearCity, 600, 10.5, 0.38, 0.3, 8, 32.0);
    // The additional line stands directly before the bank, so the indices of the lines behind it
    // match those of the desktop picture.
    HillSpec nearest = hill(0.71, {{0.1, 0.035, 0.2}, {0.6, 0.03, 0.22}, {0.98, 0.04, 0.15}}, 0.004, 3.2,
                            Rgb::bytes(30, 56, 40), Rgb::bytes(28, 50, 44), 0.04, 0.24, 0.6);
    settle(nearest, 400, 15.0, 0.4, 0.2, 8, 46.0);
    HillSpec bank = hill(0.84, {{0.0, 0.07, 0.2}, {1.0, 0.08, 0.22}, {0.5, 0.015, 0.2}}, 0.008, 8.0,
                         Rgb::bytes(20, 40, 30), Rgb::bytes(10, 22, 17), 0.0, 0.2, 0.7);
    c.hills = {far, febe, farCity, centre, nearCity, nearest, bank};

    c.febe = {1, 0.2, 0.075};
    c.centre = {3, 0.48, 0.085};
    c.centreSpread = 0.13;
    c.basilica = {3, 0.8, 0.042};
    // The first two palms are rooted outside the sides, at about x = -32 and 1134, and their lean
    // brings the crowns in to about 60 and 1063.
    c.palms = {{-0.03, 0.48, 0.1}, {1.05, 0.46, -0.08}, {0.93, 0.28, -0.04}};
    c.bananas = {{0.25, 0.1, 0.0}, {0.7, 0.09, 0.0}};
    return c;
}

} // namespace art
