import QtQuick
import Voyalo

// The traveller's avatar: a 96-pixel circle with a 3-pixel ring on a primary-to-tertiary gradient,
// holding the chosen picture, or the initials when there is none or it cannot be read, or a spinner
// while a pick runs. A camera badge sits at its bottom-right corner. A tap anywhere asks for a new
// picture, except while a pick runs.
Item {
    id: avatar

    property string initials
    property url source
    property bool picking: false
    signal pickRequested

    // The picture only once it has been read: a moved or deleted file leaves the initials.
    readonly property bool showsPicture: !picking && picture.status === Image.Ready

    implicitWidth: 96
    implicitHeight: 96
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: qsTrId("changeAvatarName")
    Accessible.onPressAction: avatar.request()
    Keys.onReturnPressed: avatar.request()
    Keys.onEnterPressed: avatar.request()
    Keys.onSpacePressed: avatar.request()

    function request() {
        if (!picking)
            pickRequested()
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: AppTheme.primary }
            GradientStop { position: 1; color: AppTheme.tertiary }
        }
    }

    Image {
        id: picture
        objectName: "avatarPicture"
        anchors.fill: parent
        anchors.margins: 3
        visible: avatar.showsPicture
        source: avatar.source
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        // Decoded at the size shown, not at the camera's.
        sourceSize.width: width * Screen.devicePixelRatio
        sourceSize.height: height * Screen.devicePixelRatio
        // Drawn as shown (cropped) into a layer, and the layer through a circle.
        layer.enabled: avatar.showsPicture
        layer.effect: ShaderEffect {
            readonly property size size: Qt.size(width * Screen.devicePixelRatio, height * Screen.devicePixelRatio)
            fragmentShader: "qrc:/Voyalo/shaders/circle.frag.qsb"
        }
    }

    Text {
        objectName: "avatarInitials"
        anchors.centerIn: parent
        visible: !avatar.picking && !avatar.showsPicture
        text: avatar.initials
        color: "white"
        font.pixelSize: 30
        font.weight: Font.ExtraBold
        Accessible.ignored: true
    }

    ButtonBusyIndicator {
        objectName: "avatarBusy"
        anchors.centerIn: parent
        width: 36
        height: 36
        visible: avatar.picking
        running: avatar.picking
    }

    // The ring, over the picture's edge.
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: avatar.activeFocus ? 4 : 3
        border.color: avatar.activeFocus ? "white" : Qt.rgba(1, 1, 1, 0.6)
    }

    Rectangle {
        objectName: "cameraBadge"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 15 + 2 * 6 + 2 * 2
        height: width
        radius: width / 2
        color: "white"
        border.width: 2
        border.color: AppTheme.primary
        Icon {
            anchors.centerIn: parent
            symbol: Icons.camera
            size: 15
            color: AppTheme.primary
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: avatar.picking ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: avatar.request()
    }
}
