import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Voyalo

// One section's entry in the shell's navigation, the bottom bar's (icon over label) and the
// rail's (icon alone, or label beside it). The bar around it keeps the selection and moves the
// focus between entries; the entry reports presses and arrow keys to it.
T.TabButton {
    id: entry

    // The icon font's symbol of the section.
    property string iconSymbol
    property bool current: false
    // BarEntry: icon over label. RailEntry: icon alone unless extended, then label beside it.
    property int form: NavTab.BarEntry
    property bool extended: false
    // The object name of the rail's label, for the tests.
    property string labelObjectName

    // Not "Bottom": NavTab.Bottom would find the item's transform origin (Item.Bottom) first.
    enum Form { BarEntry, RailEntry }

    // Pressed, or Enter or Return with the focus on it.
    signal activated()
    // An arrow key towards the previous (-1) or the next (1) entry.
    signal neighbourWanted(int step)

    readonly property color tint: current ? "white" : Qt.rgba(1, 1, 1, 0.7)
    readonly property color indicatorColor: current ? Qt.rgba(1, 1, 1, 0.18)
                                          : pressed ? Qt.rgba(1, 1, 1, 0.12)
                                          : hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"

    // A tab is exclusive: pressing the selected entry keeps it checked.
    checked: current
    padding: 0

    // A tab by its type; its checked state is told explicitly, as Qt 6.4 does not.
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    // Qt's own press action does not click a Quick Controls button.
    Accessible.onPressAction: activated()

    ToolTip.visible: hovered && form === NavTab.RailEntry && !extended
    ToolTip.delay: 600
    ToolTip.text: text

    onClicked: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()
    Keys.onLeftPressed: event => {
        if (form === NavTab.BarEntry)
            neighbourWanted(-1)
        else
            event.accepted = false
    }
    Keys.onRightPressed: event => {
        if (form === NavTab.BarEntry)
            neighbourWanted(1)
        else
            event.accepted = false
    }
    Keys.onUpPressed: event => {
        if (form === NavTab.RailEntry)
            neighbourWanted(-1)
        else
            event.accepted = false
    }
    Keys.onDownPressed: event => {
        if (form === NavTab.RailEntry)
            neighbourWanted(1)
        else
            event.accepted = false
    }

    background: null
    contentItem: Item {
        // Bottom bar: a 64 by 32 indicator 12 from the top holding the icon, the label below.
        Rectangle {
            visible: entry.form === NavTab.BarEntry
            anchors.horizontalCenter: parent.horizontalCenter
            y: 12
            width: 64
            height: 32
            radius: 16
            color: entry.indicatorColor
            border.width: entry.visualFocus ? 2 : 0
            border.color: "white"

            Icon {
                anchors.centerIn: parent
                symbol: entry.iconSymbol
                size: 24
                color: entry.tint
            }
        }
        Text {
            visible: entry.form === NavTab.BarEntry
            // 4 below the indicator
            y: 12 + 32 + 4
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: entry.text
            color: entry.tint
            font.pixelSize: 12
            font.weight: Font.Medium
        }

        // Rail: a pill across the entry when extended, a 56 by 32 one around the icon when compact.
        Rectangle {
            visible: entry.form === NavTab.RailEntry
            x: entry.extended ? 12 : (parent.width - width) / 2
            width: entry.extended ? parent.width - 24 : 56
            height: entry.extended ? 48 : 32
            anchors.verticalCenter: parent.verticalCenter
            radius: height / 2
            color: entry.indicatorColor
            border.width: entry.visualFocus ? 2 : 0
            border.color: "white"
        }
        Icon {
            visible: entry.form === NavTab.RailEntry
            x: entry.extended ? 28 : (parent.width - width) / 2
            anchors.verticalCenter: parent.verticalCenter
            symbol: entry.iconSymbol
            size: 24
            color: entry.tint
        }
        Text {
            objectName: entry.labelObjectName
            // Only the extended rail writes the label beside the icon.
            visible: entry.form === NavTab.RailEntry && entry.extended
            // 12 beside the icon, which is 28 in and 24 wide
            anchors.left: parent.left
            anchors.leftMargin: 28 + 24 + 12
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: entry.text
            color: entry.tint
            font.pixelSize: 14
            font.weight: entry.current ? Font.Bold : Font.Normal
        }
    }
}
