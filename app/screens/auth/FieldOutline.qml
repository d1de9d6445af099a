import QtQuick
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

    // One piece of the outline: the whole rounded border, seen through a rectangular clip.
    component Piece: Item {
        id: piece
        required property size outlineSize
        required property real strokeWidth
        required property color strokeColor
        height: outlineSize.height - y
        clip: true
        Rectangle {
            x: -piece.x
            y: -piece.y
            width: piece.outlineSize.width
            height: piece.outlineSize.height
            radius: 4
            color: "transparent"
            antialiasing: true
            border.width: piece.strokeWidth
            border.color: piece.strokeColor
        }
    }

    // The outline, open at the top where the floating label sits: the border in three pieces, left
    // of the gap, under it (below the top edge) and right of it. Drawn as a path it needed a
    // multisampled layer per field to be smooth, which cost the sign-in screen's first frame about
    // 55 ms with software rendering.
    Item {
        id: outline
        anchors.fill: parent
        readonly property real stroke: box.focused ? 2 : 1
        readonly property color strokeColor: box.hasError ? AppTheme.error
                                           : box.focused ? AppTheme.primary
                                           : box.hovered ? AppTheme.onSurface : AppTheme.outline
        readonly property real gapStart: floatingLabel.x - 4
        readonly property real gapEnd: box.lift > 0.5 ? floatingLabel.x + floatingLabel.width * floatingLabel.scale + 4
                                                      : gapStart

        Piece {
            x: 0
            width: Math.max(0, outline.gapStart)
            outlineSize: Qt.size(outline.width, outline.height)
            strokeWidth: outline.stroke
            strokeColor: outline.strokeColor
        }
        Piece {
            x: outline.gapStart
            y: outline.stroke
            width: Math.max(0, outline.gapEnd - outline.gapStart)
            outlineSize: Qt.size(outline.width, outline.height)
            strokeWidth: outline.stroke
            strokeColor: outline.strokeColor
        }
        Piece {
            x: outline.gapEnd
            width: Math.max(0, outline.width - outline.gapEnd)
            outlineSize: Qt.size(outline.width, outline.height)
            strokeWidth: outline.stroke
            strokeColor: outline.strokeColor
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
