pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Voyalo

// The planning form: a title, the destinations to visit in the order they are picked, the start
// time and the time available, and the button that lays out the plan and stores it. The state
// holds every value and does the saving; this file only draws it.
GlassPanel {
    id: form

    required property ItinerariesPageState plan

    borderRadius: 20
    padding: 16
    Accessible.name: qsTrId("planItineraryTitle")

    function toggle(row) {
        form.plan.picker.toggle(row)
    }

    Column {
        width: parent.width

        Text {
            text: qsTrId("planItineraryTitle")
            color: "white"
            font.pixelSize: 16
            font.weight: Font.ExtraBold
            width: parent.width
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { width: 1; height: 14 }

        // The title field: the label floats above the text once there is text or focus.
        T.TextField {
            id: titleField
            objectName: "itineraryTitleField"
            width: parent.width
            implicitHeight: 60
            leftPadding: 14
            rightPadding: 14
            topPadding: 26
            bottomPadding: 8
            color: "white"
            selectionColor: AppTheme.primary
            selectedTextColor: "white"
            font.pixelSize: 15
            text: form.plan.title
            onTextEdited: form.plan.title = text
            placeholderText: activeFocus ? qsTrId("itineraryTitleHint") : ""
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.38)
            Accessible.name: qsTrId("itineraryTitleLabel")

            readonly property bool lifted: activeFocus || text !== ""

            background: Rectangle {
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.08)
                border.width: 1
                border.color: titleField.activeFocus ? "white" : Qt.rgba(1, 1, 1, 0.20)
                Text {
                    x: 14
                    y: titleField.lifted ? 6 : (parent.height - height) / 2
                    text: qsTrId("itineraryTitleLabel")
                    color: Qt.rgba(1, 1, 1, 0.70)
                    font.pointSize: TextSize.points(titleField.lifted ? 11.5 : 15)
                    Accessible.ignored: true
                    Behavior on y { NumberAnimation { duration: 120 } }
                }
            }
        }
        Item { width: 1; height: 16 }

        Text {
            text: qsTrId("destinationsLabel")
            color: Qt.rgba(1, 1, 1, 0.70)
            font.pointSize: TextSize.points(12.5)
            font.weight: Font.DemiBold
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item { width: 1; height: 8 }

        Text {
            objectName: "noDestinationsText"
            visible: form.plan.picker.count === 0
            text: qsTrId("noDestinationsAvailable")
            color: Qt.rgba(1, 1, 1, 0.60)
            width: parent.width
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        // The chips are one stop of the Tab chain, as a group of toggles is: the arrow keys move
        // through them, Space toggles the one with the focus. Each chip is as wide as it is when
        // selected, so that choosing one moves none of the others.
        Flow {
            id: chips
            objectName: "destinationChips"
            visible: form.plan.picker.count > 0
            width: parent.width
            spacing: 8
            Accessible.role: Accessible.Grouping
            Accessible.name: qsTrId("destinationsLabel")

            // The chip that Tab reaches: the one last focused.
            property int current: 0

            function focusChip(row: int) {
                const chip = chipRepeater.itemAt(Math.max(0, Math.min(chipRepeater.count - 1, row)))
                if (chip)
                    chip.forceActiveFocus(Qt.TabFocusReason)
            }

            Repeater {
                id: chipRepeater
                model: form.plan.picker
                T.AbstractButton {
                    id: chip
                    required property int index
                    required property string name
                    required property bool selected
                    objectName: "chip_" + name
                    // The label, the check mark and the space between them, selected or not.
                    implicitWidth: Math.ceil(labelWidth.advanceWidth) + 6 + 16 + 24
                    implicitHeight: 34
                    focusPolicy: Qt.StrongFocus
                    activeFocusOnTab: index === chips.current
                    onActiveFocusChanged: if (activeFocus) chips.current = index
                    // A toggle: the selection in the state is what it shows, never its own flag. Every
                    // way of choosing (pointer, Space, Enter, a screen reader's action) arrives as a
                    // click; toggle() would only flip the flag, with no signal.
                    checkable: true
                    checked: selected
                    onClicked: {
                        form.toggle(index)
                        checked = Qt.binding(() => chip.selected)
                    }
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    Accessible.onPressAction: clicked()
                    Accessible.onToggleAction: clicked()
                    Keys.onLeftPressed: chips.focusChip(index - 1)
                    Keys.onUpPressed: chips.focusChip(index - 1)
                    Keys.onRightPressed: chips.focusChip(index + 1)
                    Keys.onDownPressed: chips.focusChip(index + 1)
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Home || event.key === Qt.Key_End) {
                            event.accepted = true
                            chips.focusChip(event.key === Qt.Key_Home ? 0 : chipRepeater.count - 1)
                        }
                    }
                    Accessible.role: Accessible.Button
                    Accessible.name: name
                    Accessible.checkable: true
                    Accessible.checked: selected

                    background: Rectangle {
                        radius: 10
                        color: chip.selected ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.85)
                                             : Qt.rgba(1, 1, 1, chip.hovered ? 0.20 : 0.14)
                        border.width: chip.visualFocus ? 2 : 1
                        border.color: chip.visualFocus ? "white" : Qt.rgba(1, 1, 1, 0.28)
                    }
                    font.pointSize: TextSize.points(12.5)
                    font.weight: Font.DemiBold
                    TextMetrics {
                        id: labelWidth
                        font: chip.font
                        text: chip.name
                    }
                    contentItem: Item {
                        Row {
                            anchors.centerIn: parent
                            spacing: 6
                            Icon {
                                visible: chip.selected
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: Icons.check
                                size: 16
                                color: "white"
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.name
                                color: chip.selected ? "white" : Qt.rgba(0x60 / 255, 0xC1 / 255, 0xB1 / 255, 0.92)
                                font: chip.font
                                Accessible.ignored: true
                            }
                        }
                    }
                }
            }
        }
        Item { width: 1; height: 16 }

        // The start time: a tap anywhere on the row opens the time picker.
        T.AbstractButton {
            id: startRow
            objectName: "startTimeRow"
            width: parent.width
            implicitHeight: implicitContentHeight + 24
            focusPolicy: Qt.StrongFocus
            onClicked: picker.openAt(form.plan.startHour, form.plan.startMinute)
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            Accessible.role: Accessible.Button
            Accessible.name: form.plan.startTimeText
            Accessible.onPressAction: clicked()

            background: Rectangle {
                radius: 12
                color: Qt.rgba(1, 1, 1, startRow.hovered ? 0.12 : 0.08)
                border.width: startRow.visualFocus ? 2 : 1
                border.color: startRow.visualFocus ? "white" : Qt.rgba(1, 1, 1, 0.20)
            }
            contentItem: Item {
                implicitHeight: children[0].implicitHeight
                Row {
                    x: 14
                    y: 12
                    width: parent.width - 28
                    spacing: 10
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: Icons.schedule
                        size: 18
                        color: Qt.rgba(1, 1, 1, 0.70)
                    }
                    Text {
                        objectName: "startTimeText"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 54
                        text: form.plan.startTimeText
                        color: "white"
                        font.pointSize: TextSize.points(13.5)
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: Icons.edit
                        size: 16
                        color: Qt.rgba(1, 1, 1, 0.54)
                    }
                }
            }
        }
        Item { width: 1; height: 14 }

        Text {
            objectName: "availableTimeText"
            text: form.plan.availableText
            color: "white"
            font.pointSize: TextSize.points(13.5)
            font.weight: Font.DemiBold
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Slider {
            id: slider
            objectName: "availableTimeSlider"
            width: parent.width
            from: 1
            to: 12
            stepSize: 0.5
            snapMode: Slider.SnapAlways
            value: form.plan.availableHours
            onMoved: form.plan.availableHours = value
            Accessible.name: form.plan.availableText
            // Screen readers read the range from these names.
            readonly property real minimumValue: from
            readonly property real maximumValue: to
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Home || event.key === Qt.Key_End) {
                    event.accepted = true
                    form.plan.availableHours = event.key === Qt.Key_Home ? from : to
                }
            }

            background: Item {
                x: slider.leftPadding
                y: slider.topPadding + slider.availableHeight / 2 - 2
                implicitWidth: 200
                implicitHeight: 4
                width: slider.availableWidth
                height: 4
                Rectangle {
                    anchors.fill: parent
                    radius: 2
                    color: Qt.rgba(1, 1, 1, 0.20)
                }
                Rectangle {
                    width: slider.visualPosition * parent.width
                    height: parent.height
                    radius: 2
                    color: AppTheme.primary
                }
            }
            handle: Rectangle {
                x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                implicitWidth: 20
                implicitHeight: 20
                radius: 10
                color: "white"
                border.width: slider.visualFocus ? 2 : 0
                border.color: AppTheme.primary
                Rectangle {
                    anchors.centerIn: parent
                    visible: slider.pressed || slider.hovered
                    width: 40
                    height: 40
                    radius: 20
                    color: Qt.rgba(1, 1, 1, 0.15)
                }
                // The value label while the thumb is dragged.
                Rectangle {
                    objectName: "availableTimeValueLabel"
                    visible: slider.pressed
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.top
                    anchors.bottomMargin: 8
                    width: children[0].implicitWidth + 16
                    height: children[0].implicitHeight + 8
                    radius: 6
                    color: AppTheme.primary
                    Text {
                        anchors.centerIn: parent
                        text: form.plan.availableDuration
                        color: AppTheme.onPrimary
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        Accessible.ignored: true
                    }
                }
            }
        }
        Item { width: 1; height: 16 }

        Item {
            width: parent.width
            height: createButton.height
            FilledButton {
                id: createButton
                objectName: "createItineraryButton"
                anchors.right: parent.right
                text: qsTrId("createItineraryButton")
                busy: form.plan.isCreating
                busyIndicatorSize: 16
                onClicked: form.plan.create()
            }
        }
    }

    TimePickerDialog {
        id: picker
        onPicked: (hour, minute) => form.plan.setStartTime(hour, minute)
        // The row that opened the dialog has the focus again, whichever way it closed.
        onClosed: startRow.forceActiveFocus(Qt.PopupFocusReason)
    }
}
