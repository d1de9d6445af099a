import QtQuick
import QtQuick.Shapes
import Voyalo

// The background of a sign-in field: its outline, open at the top where the label floats, and the
// label itself, which rests inside the field and rises onto the border. Its own file, so that the
// outline and the label can name each other: ids inside a control's deferred background cannot.
Item {
    id: box

    property string label
    // 0 resting inside the field, 1 on the top border.
    property real lift: 0
    property bool hasError: false
    property bool focused: false
    property bool hovered: false

    // The outline, open at the top where the floating label sits.
    Shape {
        id: outline
        anchors.fill: parent
        readonly property real stroke: box.focused ? 2 : 1
        readonly property real inset: stroke / 2
        readonly property real r: 4
        readonly property real gapStart: floatingLabel.x - 4
        readonly property real gapEnd: box.lift > 0.5 ? floatingLabel.x + floatingLabel.width * floatingLabel.scale + 4
                                                      : gapStart
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            fillColor: "transparent"
            strokeWidth: outline.stroke
            strokeColor: box.hasError ? AppTheme.error
                       : box.focused ? AppTheme.primary
                       : box.hovered ? AppTheme.onSurface : AppTheme.outline
            startX: outline.gapEnd
            startY: outline.inset
            PathLine { x: outline.width - outline.r; y: outline.inset }
            PathArc {
                x: outline.width - outline.inset; y: outline.r
                radiusX: outline.r - outline.inset; radiusY: outline.r - outline.inset
            }
            PathLine { x: outline.width - outline.inset; y: outline.height - outline.r }
            PathArc {
                x: outline.width - outline.r; y: outline.height - outline.inset
                radiusX: outline.r - outline.inset; radiusY: outline.r - outline.inset
            }
            PathLine { x: outline.r; y: outline.height - outline.inset }
            PathArc {
                x: outline.inset; y: outline.height - outline.r
                radiusX: outline.r - outline.inset; radiusY: outline.r - outline.inset
            }
            PathLine { x: outline.inset; y: outline.r }
            PathArc {
                x: outline.r; y: outline.inset
                radiusX: outline.r - outline.inset; radiusY: outline.r - outline.inset
            }
            PathLine { x: outline.gapStart; y: outline.inset }
        }
    }

    Text {
        id: floatingLabel
        x: 16 - 4 * box.lift
        y: (box.height - height) / 2 * (1 - box.lift) - height / 2 * box.lift
        transformOrigin: Item.Left
        scale: 1 - 0.25 * box.lift
        text: box.label
        font.pixelSize: 16
        color: box.hasError ? AppTheme.error
             : box.focused ? AppTheme.primary : AppTheme.onSurfaceVariant
        Accessible.ignored: true
    }
}
