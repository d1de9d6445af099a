// Yaoundé's hills and city at dusk, painted back to front: sky and clouds, ranges of hills with mist in
// the valleys, the city on the slopes, and palms and banana plants in the foreground.
#pragma once

#include "paint_kit.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace art {

// A rounded hilltop: centre x and width as shares of the picture's width, height as a share of its height.
struct Bump {
    double x;
    double height;
    double width;
};

// One line of hills and what stands on it. Sizes marked "units" scale with Composition::unit.
struct HillSpec {
    double base;             // crest level between the bumps, share of height
    std::vector<Bump> bumps; // the hilltops
    double roughness;        // broad irregularity of the crest, share of height
    double fuzz;             // tree crowns along the crest, units
    Rgb top;                 // colour at the crest
    Rgb bottom;              // colour lower down the slope
    double haze;             // how far distance tints it with the evening light, 0..1
    double texture;          // strength of the forest's light and shade
    double rim;              // light along the crest facing the sun
    int houses;              // houses on its slopes
    double houseSize;        // units
    double litShare;         // share of windows with a light on
    double mist;             // mist in the valley in front of it, 0..1
    int palms;               // palms standing on its crest and slopes
    double palmSize;         // units
};

// A landmark on a hill line: its position and its size as a share of the picture's height.
struct Landmark {
    int hill;
    double x;
    double size;
};

// A foreground plant: x as a share of width, size as a share of height.
struct Plant {
    double x;
    double size;
    double lean;
};

struct Composition {
    int width;
    int height;
    double unit;                 // pixels per unit for small features
    double horizon;              // where the sky meets the farthest hills, share of height
    double sunX;                 // share of width
    double sunY;                 // share of height
    double sunRadius;            // share of the shorter side
    double cloudBase;            // base of the evening clouds, share of the horizon's height
    std::vector<HillSpec> hills; // back to front; the last is the foreground bank
    Landmark febe;               // Mont Fébé's mast; x is where the summit is looked for
    Landmark centre;             // the towers of the centre; size is the tallest tower
    double centreSpread;         // how far the towers spread, share of width
    Landmark basilica;
    std::vector<Plant> palms;
    std::vector<Plant> bananas;
    std::uint32_t seed;
};

QImage drawLandscape(const Composition& composition);

// The wide picture, shown from 700 logical pixels up.
Composition desktopComposition();
// The tall picture, for narrow windows.
Composition portraitComposition();

} // namespace art
