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

    // The text's area and the margin around it.
    component Sheet: ShaderEffect {
        x: -effect.margin
        y: -effect.margin
        width: effect.width + 2 * effect.margin
        height: effect.height + 2 * effect.margin
    }

    component Pass: Sheet {
        required property bool across
        property var source
        visible: false
        layer.enabled: true
        layer.smooth: true
        readonly property real deviation: effect.deviation
        // The shader takes at most 32 texels on each side.
        readonly property real radius: Math.min(32, Math.ceil(2.5 * deviation))
        readonly property point texelStep: across ? Qt.point(1 / Math.max(1, width), 0)
                                                  : Qt.point(0, 1 / Math.max(1, height))
        fragmentShader: "qrc:/Voyalo/shaders/blur.frag.qsb"
        blending: false
    }

    Pass {
        id: acrossPass
        across: true
        source: effect.source
    }
    Pass {
        id: downPass
        across: false
        source: acrossPass
    }

    Sheet {
        property var source: effect.source
        property var blurred: downPass
        property point offset: Qt.point(effect.horizontalOffset / Math.max(1, width),
                                        effect.verticalOffset / Math.max(1, height))
        property color color: effect.color
        fragmentShader: "qrc:/Voyalo/shaders/textshadow.frag.qsb"
    }
}
