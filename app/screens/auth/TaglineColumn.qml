import QtQuick
import Voyalo

// The wide layout's left column: the tagline over the background, and what the service offers.
Column {
    id: column

    objectName: "taglineColumn"

    component TaglineText: Text {
        width: parent ? parent.width : 0
        wrapMode: Text.Wrap
        color: "white"
        Accessible.name: text
    }

    // White text over a photograph needs a soft shadow: black 54%, 2 down, blur radius 16. The two
    // texts share one: each shadow is three textures drawn before the screen's first frame.
    Column {
        width: column.width
        // The layer leaves room for the shadow around the texts.
        layer.enabled: true
        layer.sourceRect: Qt.rect(-26, -26, width + 52, height + 52)
        layer.effect: TextShadow {
            margin: 26
            // A blur radius of 16 is a deviation of 0.57735 × 16 + 0.5, as the toolkit converts it.
            deviation: 9.74
            verticalOffset: 2
            color: Qt.rgba(0, 0, 0, 0.54)
        }

        TaglineText {
            objectName: "authTagline"
            text: qsTrId("authTagline")
            font.pixelSize: 36
            font.weight: Font.ExtraBold
            lineHeight: 1.1
            Accessible.role: Accessible.Heading
        }
        Item { width: 1; height: 14 }
        TaglineText {
            objectName: "authTaglineBody"
            text: qsTrId("authTaglineBody")
            font.pixelSize: 16
            lineHeight: 1.2
            Accessible.role: Accessible.StaticText
        }
    }
    Item { width: 1; height: 22 }
    Flow {
        objectName: "featurePills"
        width: column.width
        spacing: 10
        FeaturePill { icon: Icons.phone; label: qsTrId("featureMobile") }
        FeaturePill { icon: Icons.web; label: qsTrId("featureWeb") }
        FeaturePill { icon: Icons.desktop; label: qsTrId("featureDesktop") }
    }
}
