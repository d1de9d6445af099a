import QtQuick

// A soft shadow for a text over a photograph, as a layer effect:
//     layer.enabled: true
//     layer.sourceRect: Qt.rect(-m, -m, width + 2 * m, height + 2 * m)
//     layer.effect: TextShadow { margin: m; deviation: 8; verticalOffset: 2; color: ... }
// m is the room the shadow takes around the text: the layer's texture covers it, and the effect,
// which the layer sizes to the text, draws that much beyond its own edges.
// The blur is the background's precompiled two-pass shader, run once: the passes are kept as
// textures until the text changes. A blur generated at run time costs a shader compilation.
Item {
    id: effect

    // The layer's texture, set by the item whose effect this is.
    property var source
    property real margin: 0
    property real deviation: 8
    property real horizontalOffset: 0
    property real verticalOffset: 2
    property color color: Qt.rgba(0, 0, 0, 0.54)

    // The text's area and the margin around it. Inline components do not see the ids of this file:
    // what they need is handed to them.
    component Sheet: ShaderEffect {
        required property real margin
        required property size areaSize
        x: -margin
        y: -margin
        width: areaSize.width + 2 * margin
        height: areaSize.height + 2 * margin
    }

    // The passes run at half the text's resolution, with half the deviation in their own texels:
    // the same soft shadow once filtered up, at an eighth of the samples. At full resolution the
    // three shadows of the sign-in screen cost its first frame about 50 ms with software rendering.
    component Pass: Sheet {
        required property bool across
        property var source
        visible: false
        layer.enabled: true
        layer.smooth: true
        layer.textureSize.width: Math.max(1, Math.round(width * scale))
        layer.textureSize.height: Math.max(1, Math.round(height * scale))
        readonly property real scale: 0.5
        required property real fullDeviation
        readonly property real deviation: fullDeviation * scale
        // The shader takes at most 32 texels on each side.
        readonly property real radius: Math.min(32, Math.ceil(2.5 * deviation))
        // One texel of this pass's own texture along the pass.
        readonly property point texelStep: across ? Qt.point(1 / Math.max(1, width * scale), 0)
                                                  : Qt.point(0, 1 / Math.max(1, height * scale))
        fragmentShader: "qrc:/Voyalo/shaders/blur.frag.qsb"
        blending: false
    }

    Pass {
        id: acrossPass
        margin: effect.margin
        areaSize: Qt.size(effect.width, effect.height)
        fullDeviation: effect.deviation
        across: true
        source: effect.source
    }
    Pass {
        id: downPass
        margin: effect.margin
        areaSize: Qt.size(effect.width, effect.height)
        fullDeviation: effect.deviation
        across: false
        source: acrossPass
    }

    Sheet {
        margin: effect.margin
        areaSize: Qt.size(effect.width, effect.height)
        property var source: effect.source
        property var blurred: downPass
        property point offset: Qt.point(effect.horizontalOffset / Math.max(1, width),
                                        effect.verticalOffset / Math.max(1, height))
        property color color: effect.color
        fragmentShader: "qrc:/Voyalo/shaders/textshadow.frag.qsb"
    }
}
