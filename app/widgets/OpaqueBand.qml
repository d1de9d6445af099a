import QtQuick

// One horizontal band of a surface drawn by a shader whose inside is opaque (a picture, the
// frosting): the surface is drawn as a blended top band, an opaque body and a blended bottom band,
// so that the renderer draws nothing of what lies under the body. The shader reads `part`, the
// band within the drawn area, and `opaque`.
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
    // Without blending, a side edge that falls inside a pixel could not be faded into what lies
    // below: the body draws it whole rather than darkened.
    property real opaque: blending ? 0 : 1
}
