import QtQuick
import QtQuick.Templates as T
import Voyalo

// The quieter button: its label in a colour of its own, a thin border of that colour, a faint
// fill when pressed or hovered. Without the border it is a text button (the sign-in mode link).
T.Button {
    id: control

    // The label's, the border's and the fill's colour: primary on light surfaces, white on dark ones.
    property color tint: AppTheme.primary
    property bool bordered: true
    // The border's colour when it differs from the label's (white at 40% on dark panels).
    property color outlineColor: labelColor
    // A symbol of the icon font shown before the label, or none.
    property string iconSymbol
    property real fontSize: 14
    // While busy it is disabled and a small spinner stands in for its label.
    property bool busy: false

    enabled: !busy

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 40
    leftPadding: 20
    rightPadding: 20

    Accessible.name: text
    // Qt's own press action does not click a Quick Controls button.
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    readonly property color labelColor: enabled ? tint
                                                : Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.38)

    background: Rectangle {
        implicitWidth: 64
        radius: height / 2
        color: control.down ? Qt.rgba(control.tint.r, control.tint.g, control.tint.b, 0.16)
             : control.hovered ? Qt.rgba(control.tint.r, control.tint.g, control.tint.b, 0.08)
             : "transparent"
        // The focus mark is a thicker border.
        border.width: control.visualFocus ? 2 : control.bordered ? 1 : 0
        border.color: control.visualFocus ? control.tint : control.outlineColor
    }

    // The label's natural width. The drawn label is capped by the button's width, so a size taken
    // from the drawn row could never grow again when the text gets longer (another language).
    TextMetrics {
        id: labelMetrics
        text: control.text
        font.pixelSize: control.fontSize
        font.weight: Font.DemiBold
    }

    contentItem: Item {
        // The row; no id inside a deferred item.
        implicitWidth: (control.iconSymbol !== "" ? 18 + 8 : 0) + Math.ceil(labelMetrics.advanceWidth)
        implicitHeight: children[0].implicitHeight
        Row {
            anchors.centerIn: parent
            spacing: 8
            visible: !control.busy
            Icon {
                visible: control.iconSymbol !== ""
                anchors.verticalCenter: parent.verticalCenter
                symbol: control.iconSymbol
                size: 18
                color: control.labelColor
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, control.availableWidth - (control.iconSymbol !== "" ? 18 + 8 : 0))
                text: control.text
                elide: Text.ElideRight
                font.pixelSize: control.fontSize
                font.weight: Font.DemiBold
                color: control.labelColor
                Accessible.ignored: true
            }
        }
        ButtonBusyIndicator {
            objectName: control.objectName + "Busy"
            anchors.centerIn: parent
            visible: control.busy
            running: control.busy
            color: control.tint
        }
    }
}
