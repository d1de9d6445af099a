import QtQuick
import QtQuick.Templates as T
import Voyalo

// The frosted panel. Standard look: blur 14, white fill 12%, border white 20%. Raised (the
// sign-in card): blur 18, the surface colour at 52%, border white 35%, a drop shadow, margin 24.
// Bar (the shell's bars): blur 18, white fill 16%, no rounding, no border, no margin.
T.Pane {
    id: panel

    property real borderRadius: 18
    enum Look { Standard, Raised, Bar }
    property int look: GlassPanel.Standard
    // How much of the top the content covers opaquely; the frosting is not drawn there.
    property real hiddenTop: 0

    // The template has no size of its own: as large as the content plus the margins.
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    padding: look === GlassPanel.Raised ? 24 : 0

    background: Item {
        // The raised card's shadow: black 25%, 12 down, blur radius 30. A blur radius becomes a
        // deviation as the toolkit converts it: 0.57735 × radius + 0.5, about 17.8 here.
        ShaderEffect {
            visible: panel.look === GlassPanel.Raised
            readonly property real blurRadius: 30
            // The falloff ends two deviations beyond the edge.
            readonly property real reach: Math.ceil(2 * sigma) + 12
            x: -reach
            y: -reach + 12
            width: parent.width + 2 * reach
            height: parent.height + 2 * reach
            property size size: Qt.size(width, height)
            property rect box: Qt.rect(reach, reach, parent.width, parent.height)
            property real radius: panel.borderRadius
            property real sigma: 0.57735 * blurRadius + 0.5
            property color color: Qt.rgba(0, 0, 0, 0.25)
            fragmentShader: "qrc:/Voyalo/shaders/shadow.frag.qsb"
        }

        GlassSurface {
            anchors.fill: parent
            radius: panel.look === GlassPanel.Bar ? 0 : panel.borderRadius
            deviation: panel.look === GlassPanel.Standard ? 14 : 18
            fillColor: panel.look === GlassPanel.Raised ? Qt.rgba(AppTheme.surface.r, AppTheme.surface.g, AppTheme.surface.b, 0.52)
                     : panel.look === GlassPanel.Bar ? Qt.rgba(1, 1, 1, 0.16) : Qt.rgba(1, 1, 1, 0.12)
            borderColor: Qt.rgba(1, 1, 1, panel.look === GlassPanel.Raised ? 0.35 : 0.20)
            borderWidth: panel.look === GlassPanel.Bar ? 0 : 1
            hiddenTop: panel.hiddenTop
        }
    }
}
