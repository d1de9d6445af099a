import QtQuick
import QtQuick.Templates as T
import Voyalo

// The two-segment language selector: English and French, exactly one selected. Choosing the other
// segment asks for that language; the selected one does nothing.
Item {
    id: selector

    // ProfilePageState.English or ProfilePageState.French.
    property int selected: ProfilePageState.English
    signal chosen(int language)

    readonly property real segmentWidth: Math.max(english.implicitWidth, french.implicitWidth)

    implicitWidth: 2 * segmentWidth
    implicitHeight: 40

    Accessible.role: Accessible.Grouping
    Accessible.name: qsTrId("languageLabel")

    // An inline component does not see this file's ids: the row below wires each segment.
    component Segment: T.Button {
        id: segment

        property int language
        property bool first: false
        property bool selected: false
        signal chosen

        implicitWidth: implicitContentWidth + 2 * 16
        implicitHeight: 40
        text: language === ProfilePageState.French ? qsTrId("languageFrench") : qsTrId("languageEnglish")
        focusPolicy: Qt.StrongFocus

        Accessible.role: Accessible.RadioButton
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: selected
        Accessible.onPressAction: chosen()
        Keys.onReturnPressed: chosen()
        Keys.onEnterPressed: chosen()
        onClicked: chosen()

        // The fill follows the stadium outline: the rounded end of the inner side is cut away.
        background: Item {
            clip: true
            Rectangle {
                x: segment.first ? 0 : -segment.height
                width: parent.width + segment.height
                height: parent.height
                radius: height / 2
                color: segment.selected ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.85)
                     : segment.down ? Qt.rgba(1, 1, 1, 0.16)
                     : segment.hovered ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(1, 1, 1, 0.08)
            }
        }
        contentItem: Text {
            text: segment.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 14
            font.weight: Font.Medium
            font.underline: segment.visualFocus
            color: segment.selected ? "white" : Qt.rgba(1, 1, 1, 0.7)
            Accessible.ignored: true
        }
    }

    Row {
        Segment {
            id: english
            objectName: "languageEnglish"
            width: selector.segmentWidth
            height: selector.height
            language: ProfilePageState.English
            first: true
            selected: selector.selected === language
            onChosen: selector.chosen(language)
        }
        Segment {
            id: french
            objectName: "languageFrench"
            width: selector.segmentWidth
            height: selector.height
            language: ProfilePageState.French
            selected: selector.selected === language
            onChosen: selector.chosen(language)
        }
    }

    // The outline and the line between the segments.
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.20)
    }
    Rectangle {
        x: selector.segmentWidth
        width: 1
        height: parent.height
        color: Qt.rgba(1, 1, 1, 0.20)
    }
}
