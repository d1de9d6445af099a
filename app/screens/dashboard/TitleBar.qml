import QtQuick
import Voyalo

// The shell's title bar: the selected section's name on the bar surface, without a shadow.
GlassPanel {
    id: bar

    property string title

    look: GlassPanel.Bar
    height: 56
    // Only a surface: its heading is what assistive technology reads.
    Accessible.ignored: true

    Text {
        objectName: "dashboardTitle"
        anchors.fill: parent
        leftPadding: 16
        rightPadding: 16
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: "white"
        font.pixelSize: 22
        text: bar.title
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
