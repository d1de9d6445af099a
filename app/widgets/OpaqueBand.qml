import QtQuick

// One horizontal band of a surface drawn by a shader whose inside is opaque (a picture, the
// frosting): the surface is drawn as a blended top band, an opaque body and a blended bottom band,
// so that the renderer draws nothing of what lies under the body. Both shaders read `part`, the
// band within the drawn area.
// The body has a shader of its own, without the edges' work: software rendering runs every branch
// of a shader for every pixel, and a body that skipped the edges with a branch cost as much as an
// edge (8.2 ms against 6.2 for a window of 1280 by 720).
ShaderEffect {
    // What the band belongs to: the band is as wide as it.
    required property Item surface
    // In the surface's pixels.
    required property real bandTop
    required property real bandBottom
    // Where the drawn area of the surface begins (the rest of its top is not drawn).
    property real areaTop: 0

    y: bandTop
    width: surface.width
    height: Math.max(0, bandBottom - bandTop)

    readonly property real areaHeight: Math.max(1, surface.height - areaTop)
    // The band drawn, as a part of the drawn area.
    property rect part: Qt.rect(0, (bandTop - areaTop) / areaHeight, 1, height / areaHeight)
    // The shader of the blended top and bottom bands, and the body's, drawn without blending.
    required property url edgeShader
    required property url bodyShader
    fragmentShader: blending ? edgeShader : bodyShader
}
