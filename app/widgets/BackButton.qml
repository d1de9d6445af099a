import QtQuick
import QtQuick.Controls
import Voyalo

// The round frosted back button of a page pushed over the shell: closes the top page. Its tooltip
// and name are the toolkit's own word for going back, from Qt's catalogue in the current language.
GlassPanel {
    id: back

    borderRadius: width / 2
    width: 48
    height: 48

    ToolButton {
        id: button
        objectName: "backButton"
        anchors.fill: parent
        padding: 0
        readonly property string tip: qsTranslate("QShortcut", "Back")
        ToolTip.text: tip
        ToolTip.visible: hovered || visualFocus
        ToolTip.delay: 500
        Accessible.name: tip
        onClicked: {
            const pages = AppWindow.pages as PageStack
            if (pages)
                pages.pop()
        }

        contentItem: Icon {
            symbol: Icons.arrowBack
        }
    }
}
