import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Voyalo

// The start time picker: the hour and minute as spin boxes (arrow keys step them, round their
// ends), the period on a 12-hour clock, OK and Cancel. Enter confirms, Escape dismisses; only a
// confirmed time is reported.
Dialog {
    id: dialog
    objectName: "timePickerDialog"

    signal picked(int hour, int minute)

    function openAt(hour, minute) {
        time.hour = hour
        time.minute = minute
        open()
    }

    TimePickerState {
        id: time
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    Material.accent: AppTheme.primary
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: qsTrId("timePickerTitle")

    onOpened: hourBox.forceActiveFocus(Qt.TabFocusReason)
    onAccepted: picked(time.hour, time.minute)

    FocusScope {
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Keys.onReturnPressed: dialog.accept()
        Keys.onEnterPressed: dialog.accept()

        Row {
            id: row
            spacing: 12

            SpinBox {
                id: hourBox
                objectName: "timePickerHour"
                from: time.displayHourMin
                to: time.displayHourMax
                wrap: true
                editable: true
                value: time.displayHour
                onValueModified: time.displayHour = value
                textFromValue: (value, locale) => time.use24Hour ? String(value).padStart(2, "0") : String(value)
                Accessible.name: qsTrId("timePickerHour")
                Keys.onReturnPressed: dialog.accept()
                Keys.onEnterPressed: dialog.accept()
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: ":"
                font.pixelSize: 20
                Accessible.ignored: true
            }
            SpinBox {
                id: minuteBox
                objectName: "timePickerMinute"
                from: 0
                to: 59
                wrap: true
                editable: true
                value: time.minute
                onValueModified: time.minute = value
                textFromValue: (value, locale) => String(value).padStart(2, "0")
                Accessible.name: qsTrId("timePickerMinute")
                Keys.onReturnPressed: dialog.accept()
                Keys.onEnterPressed: dialog.accept()
            }
            Column {
                visible: !time.use24Hour
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                RadioButton {
                    objectName: "timePickerAm"
                    text: time.amText
                    checked: !time.isPm
                    onToggled: time.isPm = false
                    Accessible.name: text
                    Keys.onReturnPressed: dialog.accept()
                    Keys.onEnterPressed: dialog.accept()
                }
                RadioButton {
                    objectName: "timePickerPm"
                    text: time.pmText
                    checked: time.isPm
                    onToggled: time.isPm = true
                    Accessible.name: text
                    Keys.onReturnPressed: dialog.accept()
                    Keys.onEnterPressed: dialog.accept()
                }
            }
        }
    }

    // Our own buttons: their texts come from the catalogue.
    footer: Item {
        implicitWidth: buttons.implicitWidth + 24
        implicitHeight: buttons.implicitHeight + 16
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Button {
                objectName: "timePickerCancel"
                text: qsTrId("dialogCancel")
                flat: true
                onClicked: dialog.reject()
                Accessible.name: text
            }
            Button {
                objectName: "timePickerOk"
                text: qsTrId("dialogOk")
                flat: true
                onClicked: dialog.accept()
                Accessible.name: text
            }
        }
    }
}
