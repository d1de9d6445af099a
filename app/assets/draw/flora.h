// Plants of the pictures: palms, banana plants, round-crowned trees and grass, drawn as backlit
// shapes with a thin rim of light on the side that faces the sun.
#pragma once

#include "paint_kit.h"

#include <QPainter>
#include <QPointF>

namespace art {

struct PlantLook {
    Rgb trunk;
    Rgb leaf;
    Rgb leafLit;       // leaves that the low sun shines through
    Rgb rim;           // edge light
    double rimAlpha;   // 0 leaves the rim out
    QPointF towardSun; // unit vector, picture coordinates
};

// A coconut palm growing from base; lean is the sideways shift of the crown as a share of height.
void drawPalm(QPainter& painter, QPointF base, double height, double lean, const PlantLook& look, Rng& rng);

// A banana plant whose leaves spread over about size.
void drawBananaPlant(QPainter& painter, QPointF base, double size, const PlantLook& look, Rng& rng);

// A broad tree whose crown is a cluster of round clumps.
void drawTree(QPainter& painter, QPointF ground, double size, const PlantLook& look, Rng& rng);

// A tuft of grass blades about size tall.
void drawGrass(QPainter& painter, QPointF base, double size, const PlantLook& look, Rng& rng);

} // namespace art
