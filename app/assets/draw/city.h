// The built city: houses with lit windows, the towers of the centre, the basilica, the mast on
// Mont Fébé and the lamps along the roads. Lights are collected as glows and added at the end.
#pragma once

#include "paint_kit.h"

#include <QPainter>
#include <QPointF>

#include <functional>
#include <vector>

namespace art {

struct Glow {
    QPointF at;
    double radius;
    Rgb colour;
    double strength;
};

// Adds the glows' light onto what is drawn.
void drawGlows(QPainter& painter, const std::vector<Glow>& glows);

class CityPainter {
public:
    // tint turns a colour into how it looks at this distance (haze) at picture x.
    using Tint = std::function<Rgb(Rgb colour, double x)>;

    CityPainter(double unit, Tint tint, Rng& rng, std::vector<Glow>& glows);

    // A house standing on ground, about size wide; litShare is the share of windows with a light on.
    void house(QPainter& painter, QPointF ground, double size, double litShare);
    // An office or hotel block; style chooses the crown (0..3). Glass towers are blue-grey, the
    // others painted concrete.
    void tower(QPainter& painter, QPointF ground, double width, double height, int style, bool glass = true);
    // The basilica of Mvolyé: a great pointed roof over a low hall, with a cross.
    void basilica(QPainter& painter, QPointF ground, double size);
    // The lattice antenna mast with its red warning lights.
    void mast(QPainter& painter, QPointF ground, double height);
    // Lamps along a road: one small light every spacing along the points; scale shrinks far ones.
    void lamps(QPainter& painter, const std::vector<QPointF>& road, double spacing, double scale);

private:
    void paintWindows(QPainter& painter, const QRectF& face, double cell, double litShare, Rgb unlit,
                      bool big);
    Rgb windowLight();

    double m_unit;
    Tint m_tint;
    Rng& m_rng;
    std::vector<Glow>& m_glows;
};

} // namespace art
