import QtQuick

// The indeterminate circular progress indicator of the loading view: an arc of three quarters
// turning, 48 by 48 with the arc inside a margin of 6, as the style's busy indicator. Drawn by a
// shader of its own so that the root view shows it before the controls and their style are
// loaded.
Item {
    id: spinner

    property color color: "white"
    property bool running: true

    implicitWidth: 48
    implicitHeight: 48

    Accessible.role: Accessible.Indicator

    ShaderEffect {
        id: arc
        anchors.fill: parent
        anchors.margins: 6
        property color color: spinner.color
        property real side: width
        property real stroke: 4
        property real sweep: 1.5 * Math.PI
        fragmentShader: "qrc:/Voyalo/shaders/spinner.frag.qsb"

        RotationAnimator on rotation {
            running: spinner.running && spinner.visible
            from: 0
            to: 360
            duration: 1200
            loops: Animation.Infinite
        }
    }
}
