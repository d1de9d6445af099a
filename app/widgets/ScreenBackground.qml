import QtQuick
import QtQuick.Shapes as Shapes
import Qt5Compat.GraphicalEffects

// The two bottom layers of a screen: the picture chosen by width, and the overlay that darkens it.
// It also makes the blurred copies of itself that every frosted panel above it shows: one per
// standard deviation, made again only when the size or the picture changes.
Item {
    id: background

    // "flat": black at 58%; "signIn": the sign-in gradient, plus the radial shade from 1080 wide.
    property string overlay: "flat"

    readonly property bool widePicture: width >= 700
    readonly property url picture: widePicture ? "qrc:/Voyalo/assets/backgrounds/pc.png"
                                               : "qrc:/Voyalo/assets/backgrounds/mobile.png"
    readonly property bool radialShade: overlay === "signIn" && width >= 1080

    // The copies are blurred at a quarter of the size, with a quarter of the deviation: the same
    // look after filtering, at a sixteenth of the cost.
    readonly property real blurScale: 0.25

    // The texture of this background blurred with the given standard deviation (12, 14 or 18).
    function blurred(deviation) {
        if (deviation <= 12)
            return blur12
        return deviation <= 14 ? blur14 : blur18
    }

    Accessible.ignored: true

    Item {
        id: scene
        anchors.fill: parent

        Image {
            id: image
            anchors.fill: parent
            source: background.picture
            fillMode: Image.PreserveAspectCrop
            horizontalAlignment: Image.AlignHCenter
            verticalAlignment: Image.AlignTop
            smooth: true
            mipmap: true
        }

        Rectangle {
            anchors.fill: parent
            visible: background.overlay === "flat"
            color: Qt.rgba(0, 0, 0, 0.58)
        }

        Rectangle {
            anchors.fill: parent
            visible: background.overlay === "signIn"
            gradient: Gradient {
                GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.18) }
                GradientStop { position: 0.2; color: Qt.rgba(0, 0, 0, 0.18) }
                GradientStop { position: 0.7; color: Qt.rgba(0, 0, 0, 0.12) }
                GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.55) }
            }
        }

        Shapes.Shape {
            anchors.fill: parent
            visible: background.radialShade
            Shapes.ShapePath {
                strokeWidth: -1
                fillGradient: Shapes.RadialGradient {
                    centerX: background.width * 0.325
                    centerY: background.height * 0.525
                    centerRadius: 0.85 * Math.min(background.width, background.height)
                    focalX: centerX
                    focalY: centerY
                    GradientStop { position: 0.0; color: "#66000000" }
                    GradientStop { position: 1.0; color: "#00000000" }
                }
                startX: 0
                startY: 0
                PathLine { x: background.width; y: 0 }
                PathLine { x: background.width; y: background.height }
                PathLine { x: 0; y: background.height }
                PathLine { x: 0; y: 0 }
            }
        }
    }

    ShaderEffectSource {
        id: quarter
        visible: false
        sourceItem: scene
        width: Math.max(1, Math.round(background.width * background.blurScale))
        height: Math.max(1, Math.round(background.height * background.blurScale))
        textureSize: Qt.size(width, height)
        smooth: true
    }

    component Blur: GaussianBlur {
        required property real fullDeviation
        visible: true
        width: quarter.width
        height: quarter.height
        source: quarter
        deviation: fullDeviation * background.blurScale
        radius: Math.ceil(2.5 * deviation)
        samples: 2 * radius + 1
        transparentBorder: false
        cached: true
    }

    Blur { id: gauss12; fullDeviation: 12 }
    Blur { id: gauss14; fullDeviation: 14 }
    Blur { id: gauss18; fullDeviation: 18 }

    ShaderEffectSource { id: blur12; visible: false; sourceItem: gauss12; hideSource: true; smooth: true }
    ShaderEffectSource { id: blur14; visible: false; sourceItem: gauss14; hideSource: true; smooth: true }
    ShaderEffectSource { id: blur18; visible: false; sourceItem: gauss18; hideSource: true; smooth: true }
}
