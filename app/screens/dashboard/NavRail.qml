import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Voyalo

// The side navigation from 700 wide, on the bar surface: icons only (compact), or each label
// beside its icon (extended). Reports a chosen section; the shell decides what follows.
GlassPanel {
    id: rail

    // The shell's section list: labelKey, icon, page.
    property var sections: []
    property int selectedIndex: 0
    property bool extended: false

    signal selected(int index)

    // The entry that last had the keyboard focus.
    property int focusedIndex: selectedIndex

    // Gives the keyboard focus to an entry.
    function focusEntry(index) {
        const entry = tabs.itemAt(index)
        if (entry)
            entry.forceActiveFocus(Qt.OtherFocusReason)
    }
    function focusCurrent() {
        focusEntry(selectedIndex)
    }
    // Moves the focus to the neighbouring entry, round the ends; Space or Enter then selects it.
    function focusNeighbour(index, step) {
        const count = tabs.count
        const next = tabs.itemAt((index + step + count) % count)
        if (next)
            next.forceActiveFocus(Qt.TabFocusReason)
    }

    // Only a surface: the tab list inside is what assistive technology lists.
    Accessible.ignored: true

    look: GlassPanel.Bar
    width: extended ? 256 : 80

    Column {
        id: entries
        y: 12
        width: parent.width
        spacing: 4
        Accessible.role: Accessible.PageTabList
        Accessible.name: qsTrId("sectionsName")

        Repeater {
            id: tabs
            model: rail.sections

            T.TabButton {
                id: entry

                required property var modelData
                required property int index
                readonly property bool current: index === rail.selectedIndex
                readonly property color tint: current ? "white" : Qt.rgba(1, 1, 1, 0.7)

                objectName: "railEntry" + index
                width: entries.width
                height: rail.extended ? 48 : 56
                text: qsTrId(modelData.labelKey)
                // A tab is exclusive: pressing the selected entry keeps it checked.
                checked: current
                padding: 0

                // A tab by its type; its checked state is told explicitly, as Qt 6.4 does not.
                Accessible.name: text
                Accessible.checkable: true
                Accessible.checked: checked

                ToolTip.visible: hovered && !rail.extended
                ToolTip.delay: 600
                ToolTip.text: text

                // Qt's own press action does not click a Quick Controls button.
                Accessible.onPressAction: rail.selected(index)

                onClicked: rail.selected(index)
                onActiveFocusChanged: if (activeFocus) rail.focusedIndex = index
                Keys.onUpPressed: rail.focusNeighbour(index, -1)
                Keys.onDownPressed: rail.focusNeighbour(index, 1)
                Keys.onReturnPressed: rail.selected(index)
                Keys.onEnterPressed: rail.selected(index)

                background: null
                contentItem: Item {
                    Rectangle {
                        x: rail.extended ? 12 : (parent.width - width) / 2
                        width: rail.extended ? parent.width - 24 : 56
                        height: rail.extended ? 48 : 32
                        anchors.verticalCenter: parent.verticalCenter
                        radius: height / 2
                        color: entry.current ? Qt.rgba(1, 1, 1, 0.18)
                             : entry.pressed ? Qt.rgba(1, 1, 1, 0.12)
                             : entry.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                        border.width: entry.visualFocus ? 2 : 0
                        border.color: "white"
                    }

                    Icon {
                        id: icon
                        x: rail.extended ? 28 : (parent.width - width) / 2
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: entry.modelData.icon
                        size: 24
                        color: entry.tint
                    }

                    Text {
                        objectName: "railLabel" + entry.index
                        visible: rail.extended
                        anchors.left: icon.right
                        anchors.leftMargin: 12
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
        }
    }
}
