import QtQuick
import QtQuick.Shapes
import QtQuick.Templates as T

// The small spinner that stands in for a button's label while its operation runs: 18 by 18,
// stroke 2. The button around it carries the name for screen readers.
T.BusyIndicator {
    id: control

    property color color: "white"

    implicitWidth: 18
    implicitHeight: 18
    padding: 0
    Accessible.ignored: true

    contentItem: Shape {
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            fillColor: "transparent"
            strokeColor: control.color
            strokeWidth: 2
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: control.availableWidth / 2
                centerY: control.availableHeight / 2
                radiusX: control.availableWidth / 2 - 1
                radiusY: control.availableHeight / 2 - 1
                startAngle: 0
                sweepAngle: 270
            }
        }
        RotationAnimator on rotation {
            running: control.running && control.visible
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }
}
