import QtQuick

// An indeterminate circular progress indicator, light enough for the window's first frame: one
// shader, no style. It turns and its arc breathes on the render thread, so it keeps moving while
// the rest of the window is being made.
Item {
    id: spinner

    property color color: "white"
    property bool running: visible

    implicitWidth: 48
    implicitHeight: 48

    Accessible.role: Accessible.Indicator
    Accessible.focusable: false

    ShaderEffect {
        id: arc
        // Sized as the style's own indicator: a ring 6 in from the edge, 4 wide.
        anchors.fill: parent
        anchors.margins: 6
        property real size: width
        property real thickness: 4
        // Set by the animator below on the render thread only.
        property real phase
        property color color: spinner.color
        fragmentShader: "qrc:/Voyalo/shaders/spinner.frag.qsb"

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1400
            loops: Animation.Infinite
            running: spinner.running
        }
        UniformAnimator {
            target: arc
            uniform: "phase"
            from: 0
            to: 4
            duration: 4 * 1400
            loops: Animation.Infinite
            running: spinner.running
        }
    }
}
