import QtQuick
import QtQuick.Shapes as Shapes
import Voyalo

// The two bottom layers of a screen: the picture chosen by width, and the overlay that darkens it.
// It also makes the blurred copies of itself that every frosted panel above it shows: one per
// standard deviation, made again only when the size or the picture changes. The blur is a shader
// of our own, compiled with the application: a blur generated at run time costs a shader
// compilation per deviation at every start.
Item {
    id: background

    // Flat: black at 58%. SignIn: the sign-in gradient, plus the radial shade on wide windows.
    enum Overlay { Flat, SignIn }
    property int overlay: ScreenBackground.Flat

    readonly property bool widePicture: Breakpoints.widePicture(width)
    readonly property url picture: BackgroundPictures.source(width, height, Screen.devicePixelRatio)
    readonly property bool radialShade: overlay === ScreenBackground.SignIn && Breakpoints.radialShade(width)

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
            // No mipmaps: the picture is drawn at about the size it is decoded at, and sampling
            // between two levels at every frame cost the destination grid 3 ms a frame with
            // software rendering. The quarter copy below is blurred enough that the levels made
            // no visible difference to the frosted panels.
            mipmap: false
        }

        Rectangle {
            anchors.fill: parent
            visible: background.overlay === ScreenBackground.Flat
            color: Qt.rgba(0, 0, 0, 0.58)
        }

        Rectangle {
            anchors.fill: parent
            visible: background.overlay === ScreenBackground.SignIn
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
        textureSize.width: width
        textureSize.height: height
        smooth: true
    }

    // One pass of the separable blur over `source`, a texture as large as the quarter copy.
    // The inline components are given what they need: they may not reach into this file.
    component BlurPass: ShaderEffect {
        required property real fullDeviation
        required property bool across
        required property real blurScale
        property var source
        readonly property real deviation: fullDeviation * blurScale
        readonly property real radius: Math.ceil(2.5 * deviation)
        readonly property point texelStep: across ? Qt.point(1 / width, 0) : Qt.point(0, 1 / height)
        fragmentShader: "qrc:/Voyalo/shaders/blur.frag.qsb"
        blending: false
    }

    // Across into a texture of its own, then down; the result is kept as a texture until the
    // quarter copy changes.
    component Blur: Item {
        id: blur
        required property real fullDeviation
        required property Item copy
        required property real blurScale
        readonly property alias texture: cache
        width: copy.width
        height: copy.height
        BlurPass {
            id: acrossPass
            fullDeviation: blur.fullDeviation
            blurScale: blur.blurScale
            width: blur.width
            height: blur.height
            across: true
            source: blur.copy
            visible: false
            layer.enabled: true
            layer.smooth: true
        }
        BlurPass {
            id: downPass
            fullDeviation: blur.fullDeviation
            blurScale: blur.blurScale
            width: blur.width
            height: blur.height
            across: false
            source: acrossPass
        }
        ShaderEffectSource {
            id: cache
            visible: false
            sourceItem: downPass
            hideSource: true
            smooth: true
        }
    }

    Blur { id: gauss12; fullDeviation: 12; copy: quarter; blurScale: background.blurScale }
    Blur { id: gauss14; fullDeviation: 14; copy: quarter; blurScale: background.blurScale }
    Blur { id: gauss18; fullDeviation: 18; copy: quarter; blurScale: background.blurScale }

    readonly property Item blur12: gauss12.texture
    readonly property Item blur14: gauss14.texture
    readonly property Item blur18: gauss18.texture
}
