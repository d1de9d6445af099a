// Small numeric tools shared by the drawings: colours as doubles, a seeded random source and
// gradient noise. Everything is deterministic for a given seed.
#pragma once

#include <QColor>
#include <QRgb>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace art {

constexpr double pi = 3.14159265358979323846;

inline double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}
inline double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
inline double smoothstep(double edge0, double edge1, double x) {
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

// Components may leave 0..1 during arithmetic; they are clamped only on conversion to a pixel or
// QColor.
struct Rgb {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;

    static Rgb bytes(int red, int green, int blue) { return {red / 255.0, green / 255.0, blue / 255.0}; }
    static Rgb fromPixel(QRgb p) { return {qRed(p) / 255.0, qGreen(p) / 255.0, qBlue(p) / 255.0}; }
    QRgb pixel(double alpha = 1.0) const {
        // Premultiplied, as the canvases are.
        const double a = clamp01(alpha);
        return qRgba(channel(r * a), channel(g * a), channel(b * a), channel(a));
    }
    // QColor expects straight alpha, so the channels are not multiplied here as they are in
    // pixel().
    QColor color(double alpha = 1.0) const {
        return QColor(channel(r), channel(g), channel(b), channel(alpha));
    }

private:
    static int channel(double v) { return int(std::lround(clamp01(v) * 255.0)); }
};

inline Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator*(Rgb a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}
inline Rgb operator*(Rgb a, Rgb b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Rgb mix(Rgb a, Rgb b, double t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t)};
}
// Adds light without clipping: 1 - (1 - a)(1 - b).
inline Rgb screen(Rgb a, Rgb b) {
    // Only b is clamped, so a negative light cannot darken a. Two halves give 1 - 0.5 * 0.5 =
    // 0.75.
    return {1.0 - (1.0 - a.r) * (1.0 - clamp01(b.r)), 1.0 - (1.0 - a.g) * (1.0 - clamp01(b.g)),
            1.0 - (1.0 - a.b) * (1.0 - clamp01(b.b))};
}

// mt19937's sequence is fixed by the standard; the conversions are our own, so the pictures do not
// depend on a library's distributions.
class Rng {
public:
    explicit Rng(std::uint32_t seed)
        : m_engine(seed) {}
    // Dividing a 32-bit draw by 2^32 gives 0 up to but not including 1. Each call advances the
    // engine, so adding or reordering draws changes everything drawn after them.
    double uniform() { return m_engine() / 4294967296.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // n must be at least 1. A draw of 0.7 with n = 6 gives int(4.2) = 4.
    int below(int n) { return std::min(n - 1, int(uniform() * n)); }
    bool chance(double p) { return uniform() < p; }
    // Roughly bell-shaped around 0, within -1..1.
    double bell() { return (uniform() + uniform() + uniform() - 1.5) / 1.5; }
    // The list must not be empty; the reference stays valid only as long as the list's element
    // does.
    template <typename T> const T& pick(const std::vector<T>& items) {
        return items[below(int(items.size()))];
    }

private:
    std::mt19937 m_engine;
};

// Two-dimensional gradient noise in 0..1, centred on 0.5.
class Noise {
public:
    // Fills a table of unit vectors at random angles, then shuffles the indices that assign them
    // to grid corners.
    explicit Noise(std::uint32_t seed) {
        Rng rng(seed);
        for (int i = 0; i < 256; ++i) {
            const double angle = rng.uniform() * 2.0 * pi;
            m_gx[i] = std::cos(angle);
            m_gy[i] = std::sin(angle);
            m_perm[i] = i;
        }
        for (int i = 255; i > 0; --i)
            std::swap(m_perm[i], m_perm[rng.below(i + 1)]);
    }

    double at(double x, double y) const {
        // floor rather than truncation keeps dx and dy within 0..1 for negative input: -0.3 gives
        // cell -1 and dx = 0.7.
        const double fx = std::floor(x);
        const double fy = std::floor(y);
        const int ix = int(fx);
        const int iy = int(fy);
        const double dx = x - fx;
        const double dy = y - fy;
        const double n00 = gradientDot(ix, iy, dx, dy);
        const double n10 = gradientDot(ix + 1, iy, dx - 1.0, dy);
        const double n01 = gradientDot(ix, iy + 1, dx, dy - 1.0);
        const double n11 = gradientDot(ix + 1, iy + 1, dx - 1.0, dy - 1.0);
        const double u = fade(dx);
        const double v = fade(dy);
        // With unit gradients the blend stays within about 0.7071 either side of zero, so this
        // factor maps it to 0..1. At grid corners the result is exactly 0.5.
        return 0.5 + 0.7071 * lerp(lerp(n00, n10, u), lerp(n01, n11, u), v);
    }

    // Fractal sum of octaves; each octave is turned and shifted so the grid does not show.
    double fbm(double x, double y, int octaves) const {
        // Dividing by the summed amplitudes keeps the result in the range of a single octave;
        // three octaves sum to 0.875. octaves must be at least 1, or this divides zero by zero.
        double sum = 0.0;
        double amplitude = 0.5;
        double total = 0.0;
        for (int i = 0; i < octaves; ++i) {
            sum += amplitude * at(x, y);
            total += amplitude;
            // 0.8 and 0.6 form a pure rotation, and 2.03 roughly doubles the frequency. Both new
            // coordinates need the old x and y, hence the temporaries.
            const double nx = (x * 0.8 - y * 0.6) * 2.03 + 17.31;
            const double ny = (x * 0.6 + y * 0.8) * 2.03 + 5.17;
            x = nx;
            y = ny;
            amplitude *= 0.5;
        }
        return sum / total;
    }

private:
    double gradientDot(int cx, int cy, double px, double py) const {
        // The masks wrap the coordinates, negative ones included (-1 becomes 255), so the pattern
        // repeats every 256 cells.
        const int h = m_perm[(m_perm[cx & 255] + cy) & 255];
        return m_gx[h] * px + m_gy[h] * py;
    }
    // Slope and curvature are zero at 0 and 1, so neighbouring cells join without visible creases.
    static double fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

    std::array<double, 256> m_gx{};
    std::array<double, 256> m_gy{};
    std::array<int, 256> m_perm{};
};

// A colour ramp over 0..1 with any number of stops.
class Ramp {
public:
    // Needs at least one stop, in ascending order of position, because at() takes the first stop
    // that t does not exceed.
    Ramp(std::initializer_list<std::pair<double, Rgb>> stops)
        : m_stops(stops) {}
    Rgb at(double t) const {
        if (t <= m_stops.front().first)
            return m_stops.front().second;
        for (std::size_t i = 1; i < m_stops.size(); ++i) {
            if (t <= m_stops[i].first) {
                const auto& [t0, c0] = m_stops[i - 1];
                const auto& [t1, c1] = m_stops[i];
                // Earlier returns guarantee t > t0 here, so two stops at one position make a hard
                // step, not a division by zero. Between stops at 0.4 and 1.0, t = 0.7 mixes them
                // equally.
                return mix(c0, c1, (t - t0) / (t1 - t0));
            }
        }
        return m_stops.back().second;
    }

private:
    std::vector<std::pair<double, Rgb>> m_stops;
};

} // namespace art
