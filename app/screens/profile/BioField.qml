import QtQuick
import QtQuick.Templates as T

// The biography field: three lines tall, longer text scrolls inside it, Enter starts a new line.
// White text and cursor on a faint fill; its border turns solid white while it has the focus.
Rectangle {
    id: frame

    property alias text: area.text
    readonly property alias area: area
    signal edited(string text)

    readonly property real padding: 12
    implicitHeight: 3 * metrics.height + 2 * padding
    radius: 12
    color: Qt.rgba(1, 1, 1, 0.08)
    border.width: 1
    border.color: area.activeFocus ? "white" : Qt.rgba(1, 1, 1, 0.20)

    FontMetrics {
        id: metrics
        font: area.font
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.margins: 1
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        T.TextArea.flickable: T.TextArea {
            id: area
            objectName: "bioField"
            padding: frame.padding - 1
            wrapMode: TextEdit.Wrap
            color: "white"
            selectionColor: Qt.rgba(1, 1, 1, 0.3)
            selectedTextColor: "white"
            font.pixelSize: 14
            placeholderText: qsTrId("bioHint")
            onTextChanged: frame.edited(text)
            // Tab moves on rather than typing a tab, so that the keyboard is not trapped here.
            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)

            Accessible.name: qsTrId("aboutMe")
            Accessible.description: placeholderText

            Text {
                x: area.leftPadding
                y: area.topPadding
                width: area.width - area.leftPadding - area.rightPadding
                visible: area.length === 0 && area.preeditText === ""
                text: area.placeholderText
                font: area.font
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, 0.54)
                Accessible.ignored: true
            }
        }
    }
}
