pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Voyalo

// One saved itinerary as a timeline, over the whole window: the header with the number of stops
// and the total time, then each stop with its time range, picture and place, and a travel
// connector between two stops. It only shows what it was given; its one action saves the plan as
// a calendar file (also Ctrl+E).
Item {
    id: page
    objectName: "itineraryDetailPage"

    required property ItineraryDetailState detail

    function addToCalendar() {
        page.detail.saveCalendar()
    }

    CalendarFileDialog {
        choice: page.detail.calendarFile
        parentWindow: page.Window.window
    }

    // The page holds the focus once pushed, and keys not taken by a control come up to it. A
    // Shortcut would wait for the window manager to call this window active.
    readonly property string calendarKeys: "Ctrl+E"
    Keys.onPressed: event => {
        if (event.key === Qt.Key_E && event.modifiers === Qt.ControlModifier) {
            event.accepted = true
            page.addToCalendar()
            return
        }
        // The timeline reads by keyboard too: arrows, Page Up and Down, Space, Home and End scroll it.
        if (scroller.scrollForKey(event))
            event.accepted = true
    }

    Connections {
        target: page.detail
        function onMessage(text: string) {
            AppWindow.messages.show(text)
        }
    }

    ScreenBackground {
        id: background
        objectName: "detailBackground"
        anchors.fill: parent
        overlay: ScreenBackground.Flat
    }
    property Item glassBackdrop: background

    PageFlickable {
        id: scroller
        objectName: "timelineScroller"
        Accessible.name: page.detail.title
        anchors.fill: parent
        contentHeight: column.height

        Column {
            id: column
            width: Math.min(760, scroller.width - 32)
            x: (scroller.width - width) / 2
            topPadding: 64
            bottomPadding: 16

            GlassPanel {
                objectName: "timelineHeader"
                Accessible.name: page.detail.title
                width: parent.width
                borderRadius: 22
                padding: 16
                Column {
                    width: parent.width
                    spacing: 6
                    Text {
                        text: page.detail.title
                        width: parent.width
                        color: "white"
                        font.pixelSize: 20
                        font.weight: Font.ExtraBold
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        objectName: "stopsSummary"
                        text: page.detail.summary
                        width: parent.width
                        color: Qt.rgba(1, 1, 1, 0.70)
                        font.pointSize: TextSize.points(13.5)
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
            Item { width: 1; height: 18 }
            Text {
                text: qsTrId("itineraryPlanTitle")
                color: "white"
                font.pixelSize: 16
                font.weight: Font.ExtraBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Item { width: 1; height: 12 }

            Column {
                objectName: "timeline"
                visible: page.detail.hasSchedule
                width: parent.width
                Repeater {
                    model: page.detail.stops
                    // One timed stop, after the travel connector from the stop before it: the dot
                    // on the rail, then the panel with the picture, the time range, the name and
                    // the place.
                    Column {
                        id: stop
                        width: parent ? parent.width : 0

                        required property string name
                        required property string locationText
                        required property string imageUrl
                        required property bool hasImage
                        required property string timeRange
                        required property bool hasConnector


                        // The travel connector: always the fixed travel gap, whatever the stored times say.
                        Row {
                            objectName: "travelConnector"
                            visible: stop.hasConnector
                            x: 5
                            topPadding: 4
                            bottomPadding: 4
                            spacing: 0
                            Rectangle {
                                width: 2
                                height: 32
                                color: Qt.rgba(1, 1, 1, 0.35)
                            }
                            Item { width: 14; height: 1 }
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: Icons.walk
                                size: 14
                                color: Qt.rgba(1, 1, 1, 0.60)
                            }
                            Item { width: 6; height: 1 }
                            Text {
                                objectName: "travelConnectorText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: page.detail.travelText
                                color: Qt.rgba(1, 1, 1, 0.60)
                                font.pointSize: TextSize.points(11.5)
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }

                        Item {
                            width: parent.width
                            height: panel.height + 4

                            Rectangle {
                                // The dot on the rail.
                                width: 12
                                height: 12
                                radius: 6
                                color: AppTheme.primary
                                border.width: 2
                                border.color: "white"
                            }

                            GlassPanel {
                                id: panel
                                objectName: "stopPanel"
                                x: 26
                                width: parent.width - 26
                                borderRadius: 16
                                padding: 12
                                Accessible.role: Accessible.StaticText
                                Accessible.name: stop.timeRange + ", " + stop.name

                                Row {
                                    width: parent.width
                                    spacing: 12

                                    // The thumbnail: the picture, or the place icon while there is none or it failed.
                                    DestinationPicture {
                                        objectName: "stopThumbnail"
                                        width: 56
                                        height: 56
                                        look: DestinationPicture.Stop
                                        topRadius: 12
                                        bottomRadius: 12
                                        source: stop.hasImage ? stop.imageUrl : ""
                                    }

                                    Column {
                                        width: parent.width - 68
                                        Text {
                                            objectName: "stopTimeRange"
                                            text: stop.timeRange
                                            color: AppTheme.primaryOnGlass
                                            font.pointSize: TextSize.points(12.5)
                                            font.weight: Font.Bold
                                            Accessible.role: Accessible.StaticText
                                            Accessible.name: text
                                        }
                                        Item { width: 1; height: 4 }
                                        Text {
                                            objectName: "stopName"
                                            text: stop.name
                                            width: parent.width
                                            color: "white"
                                            font.pointSize: TextSize.points(14.5)
                                            font.weight: Font.Bold
                                            wrapMode: Text.Wrap
                                            Accessible.role: Accessible.StaticText
                                            Accessible.name: text
                                        }
                                        Item { width: 1; height: 2 }
                                        Row {
                                            width: parent.width
                                            spacing: 3
                                            Icon {
                                                anchors.verticalCenter: parent.verticalCenter
                                                symbol: Icons.place
                                                size: 13
                                                color: Qt.rgba(1, 1, 1, 0.70)
                                            }
                                            Text {
                                                width: parent.width - 16
                                                text: stop.locationText
                                                color: Qt.rgba(1, 1, 1, 0.70)
                                                font.pixelSize: 12
                                                elide: Text.ElideRight
                                                maximumLineCount: 1
                                                Accessible.ignored: true
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            GlassPanel {
                objectName: "emptySchedulePanel"
                Accessible.name: qsTrId("itineraryNoTimedPlan")
                visible: !page.detail.hasSchedule
                width: parent.width
                borderRadius: 18
                padding: 16
                Column {
                    width: parent.width
                    spacing: 10
                    Text {
                        text: qsTrId("itineraryNoTimedPlan")
                        width: parent.width
                        color: Qt.rgba(1, 1, 1, 0.70)
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Flow {
                        objectName: "emptyScheduleChips"
                        width: parent.width
                        spacing: 6
                        Repeater {
                            model: page.detail.destinationNames
                            Rectangle {
                                required property string modelData
                                implicitWidth: chipText.implicitWidth + 20
                                implicitHeight: chipText.implicitHeight + 10
                                radius: height / 2
                                color: Qt.rgba(1, 1, 1, 0.14)
                                border.width: 1
                                border.color: Qt.rgba(1, 1, 1, 0.24)
                                Accessible.role: Accessible.StaticText
                                Accessible.name: modelData
                                Text {
                                    id: chipText
                                    x: 10
                                    y: 5
                                    text: parent.modelData
                                    color: "white"
                                    font.pixelSize: 12
                                    Accessible.ignored: true
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    BackButton {
        x: 16
        y: 16
    }

    // The calendar action floats opposite the back button.
    GlassPanel {
        x: page.width - width - 16
        y: 16
        height: 48
        borderRadius: height / 2
        padding: 4

        OutlinedButton {
            id: calendarButton
            objectName: "addToCalendarButton"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("calendarAction")
            iconSymbol: Icons.event
            tint: "white"
            bordered: false
            busy: page.detail.savingCalendar
            ToolTip.text: text + " (" + page.calendarKeys + ")"
            ToolTip.visible: hovered || visualFocus
            ToolTip.delay: 500
            onClicked: page.addToCalendar()
        }
    }
}
