import QtQuick
import Voyalo

// The logo beside the two-colour wordmark, on a frosted pill.
Item {
    id: lockup

    // The logo's height; every other measure follows from it.
    property real size: 46

    implicitWidth: content.implicitWidth + 0.6 * size
    implicitHeight: content.implicitHeight + 0.36 * size
    width: implicitWidth
    height: implicitHeight

    GlassSurface {
        anchors.fill: parent
        radius: 999
        deviation: 12
        fillColor: Qt.rgba(1, 1, 1, 0.55)
        borderColor: Qt.rgba(1, 1, 1, 0.40)
        borderWidth: 1
    }

    Row {
        id: content
        x: 0.3 * lockup.size
        y: 0.18 * lockup.size
        spacing: 10

        Image {
            id: logo
            anchors.verticalCenter: parent.verticalCenter
            height: lockup.size
            width: implicitHeight > 0 ? lockup.size * implicitWidth / implicitHeight : lockup.size
            source: "qrc:/Voyalo/assets/logo.png"
            fillMode: Image.PreserveAspectFit
            // Decoded at the size it is shown at: a small texture that goes into the shared atlas,
            // where a mipmapped one would need a texture, mipmap levels and a sampler of its own.
            sourceSize.height: Math.ceil(lockup.size * Screen.devicePixelRatio)
            smooth: true
            Accessible.ignored: true
        }

        // The product name, the same in every language: its first half ("voy", the first
        // floor(n/2) letters) in dark navy, the rest in blue, with a white glow.
        Text {
            id: wordmark
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.StyledText
            text: "<font color=\"#0D2A4A\">voy</font><font color=\"#1E88E5\">alo</font>"
            font.pixelSize: 0.6 * lockup.size
            font.weight: Font.ExtraBold
            // A white glow, 1 down, deviation 5; the layer leaves room for it around the text.
            layer.enabled: true
            layer.sourceRect: Qt.rect(-14, -14, width + 28, height + 28)
            layer.effect: TextShadow {
                margin: 14
                deviation: 5
                verticalOffset: 1
                color: Qt.rgba(1, 1, 1, 0.70)
            }
            Accessible.role: Accessible.StaticText
            Accessible.name: "voyalo"
        }
    }
}
