import QtQuick
import QtQuick.Templates as T
import Voyalo

// The filled button in the theme's primary colour. While busy it is disabled and a small spinner
// stands in for its label, or for its icon alone when the button has one; the label stays its
// accessible name.
T.Button {
    id: control

    // Whether the button's operation runs.
    property bool busy: false
    // A symbol of the icon font shown before the label, or none.
    property string iconSymbol
    property real iconSize: 18
    property real fontSize: 14
    property int fontWeight: Font.Medium
    // The spinner's side while busy.
    property real busyIndicatorSize: 18

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 48
    leftPadding: 24
    rightPadding: 24
    enabled: !busy

    Accessible.name: text
    // Qt's own press action does not click a Quick Controls button.
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    // Disabled by its operation, the button keeps its filled look so the spinner stays readable.
    background: Rectangle {
        implicitWidth: 64
        radius: height / 2
        color: control.busy ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.7)
             : !control.enabled ? Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.12)
             : control.down ? Qt.darker(AppTheme.primary, 1.15)
             : control.hovered ? Qt.lighter(AppTheme.primary, 1.08) : AppTheme.primary
        // The focus mark: a white ring inside the fill, and a ring in the fill's colour around the
        // button, so that it stands out on the fill and on light and dark surroundings alike.
        border.width: control.visualFocus ? 2 : 0
        border.color: "white"
        Rectangle {
            objectName: control.objectName + "FocusRing"
            visible: control.visualFocus
            anchors.fill: parent
            anchors.margins: -4
            radius: height / 2
            color: "transparent"
            border.width: 2
            border.color: AppTheme.primary
        }
    }

    contentItem: Item {
        // The label's row; no id inside a deferred item.
        implicitWidth: children[0].implicitWidth
        implicitHeight: 20
        Row {
            anchors.centerIn: parent
            visible: !control.busy || control.iconSymbol !== ""
            spacing: 8
            Item {
                visible: control.iconSymbol !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: control.iconSize
                height: control.iconSize
                Icon {
                    anchors.centerIn: parent
                    visible: !control.busy
                    symbol: control.iconSymbol
                    size: control.iconSize
                    color: AppTheme.onPrimary
                }
                ButtonBusyIndicator {
                    objectName: control.iconSymbol !== "" ? control.objectName + "Busy" : ""
                    anchors.centerIn: parent
                    width: control.busyIndicatorSize
                    height: control.busyIndicatorSize
                    visible: control.busy
                    running: visible
                    color: AppTheme.onPrimary
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font.pixelSize: control.fontSize
                font.weight: control.fontWeight
                color: AppTheme.onPrimary
                Accessible.ignored: true
            }
        }
        ButtonBusyIndicator {
            objectName: control.iconSymbol === "" ? control.objectName + "Busy" : ""
            anchors.centerIn: parent
            width: control.busyIndicatorSize
            height: control.busyIndicatorSize
            visible: control.busy && control.iconSymbol === ""
            running: visible
            color: AppTheme.onPrimary
        }
    }
}
