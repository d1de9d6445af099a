import QtQuick
import Voyalo

// The bottom of a screen: the picture chosen by width, darkened by the overlay. Until the picture
// is decoded it shows black.
// It also makes the blurred copies of itself that every frosted panel above it shows: one per
// standard deviation, made again only when the size or the picture changes. The blur is a shader
// of our own, compiled with the application: a blur generated at run time costs a shader
// compilation per deviation at every start.
Item {
    id: background

    // Flat: black at 58%. SignIn: the sign-in gradient, plus the radial shade on wide windows.
    enum Overlay { Flat, SignIn }
    property int overlay: ScreenBackground.Flat
    // Nothing but the window's black lies under this background (a home screen's). It is then drawn
    // without blending: over black that is the same picture at any opacity, and it spares reading
    // every pixel of the window back at every frame.
    property bool overBlack: false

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

    // The picture, never drawn itself: the scene below draws it with the overlay in one pass.
    Image {
        id: image
        visible: false
        source: background.picture
        smooth: true
        // No mipmaps: the picture is drawn at about the size it is decoded at, and sampling
        // between two levels at every frame cost the destination grid 3 ms a frame with software
        // rendering. The quarter copy below is blurred enough that the levels made no visible
        // difference to the frosted panels.
        mipmap: false
    }

    ShaderEffect {
        id: scene
        anchors.fill: parent
        readonly property var source: image
        // The picture covers the screen; the overflow is cut off evenly across and at the bottom.
        property rect crop: PictureCrop.cover(width, height, image.implicitWidth, image.implicitHeight, true)
        property size size: Qt.size(width, height)
        property real radialShade: background.radialShade ? 1 : 0
        property point radialCenter: Qt.point(width * 0.325, height * 0.525)
        property real radialRadius: Math.max(1, 0.85 * Math.min(width, height))
        fragmentShader: background.overlay === ScreenBackground.SignIn ? "qrc:/Voyalo/shaders/background.frag.qsb"
                                                                      : "qrc:/Voyalo/shaders/background_flat.frag.qsb"
        blending: !background.overBlack
    }

    // Drawn again only when the scene changes. Left live, the copy was drawn again at every frame
    // of a scrolled page, and the three blurs with it: 10 ms of processor time a frame with
    // software rendering.
    ShaderEffectSource {
        id: quarter
        visible: false
        live: false
        sourceItem: scene
        width: Math.max(1, Math.round(background.width * background.blurScale))
        height: Math.max(1, Math.round(background.height * background.blurScale))
        textureSize.width: width
        textureSize.height: height
        smooth: true
    }

    // What the scene shows. A change draws the copy again at once, and once more after the next
    // frame, by when the scene graph has handed the scene its new texture.
    readonly property var sceneInputs: [image.status, image.source, scene.crop, scene.size, scene.fragmentShader,
                                        scene.radialShade, scene.radialCenter, scene.radialRadius]
    onSceneInputsChanged: redrawCopy()
    Component.onCompleted: redrawCopy()
    function redrawCopy() {
        quarter.scheduleUpdate()
        redrawAfterFrame.enabled = true
    }
    // A new scene graph (after the old one was released, or the graphics device lost) starts
    // with empty textures.
    Connections {
        target: background.Window.window
        function onSceneGraphInitialized() { background.redrawCopy() }
    }
    Connections {
        id: redrawAfterFrame
        enabled: false
        target: background.Window.window
        function onFrameSwapped() {
            redrawAfterFrame.enabled = false
            quarter.scheduleUpdate()
        }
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
