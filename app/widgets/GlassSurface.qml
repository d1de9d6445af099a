import QtQuick
import Voyalo

// What a frosted panel draws behind its content: the part of the blurred backdrop that lies under
// it, a tinted fill and a thin border, clipped to its rounded rectangle. The backdrop is the
// nearest ScreenBackground among the ancestors that publish one as `glassBackdrop`.
Item {
    id: surface

    property real radius: 0
    property real deviation: 14
    property color fillColor: Qt.rgba(1, 1, 1, 0.12)
    property color borderColor: Qt.rgba(1, 1, 1, 0.20)
    property real borderWidth: 1
    property Item backdrop: null
    // How much of the top the panel's content covers opaquely (a card's picture): the backdrop is
    // not drawn there. Every frosted pixel costs a texture read and the rounded-edge test.
    property real hiddenTop: 0
    readonly property real drawnTop: Math.max(0, Math.min(height, hiddenTop))

    // Where the drawn part of this surface lies on the backdrop, in the backdrop's texture
    // coordinates.
    property rect backdropRect: Qt.rect(0, 0, 1, 1)

    function findBackdrop() {
        return ItemTree.glassBackdropAbove(surface)
    }

    // Panels move with scrolling and layout; their place is checked once a frame, before drawing.
    function updateBackdropRect() {
        if (!backdrop || backdrop.width <= 0 || backdrop.height <= 0)
            return
        const origin = surface.mapToItem(backdrop, 0, surface.drawnTop)
        const x = origin.x / backdrop.width, y = origin.y / backdrop.height
        const w = surface.width / backdrop.width, h = (surface.height - surface.drawnTop) / backdrop.height
        if (x !== backdropRect.x || y !== backdropRect.y || w !== backdropRect.width || h !== backdropRect.height)
            backdropRect = Qt.rect(x, y, w, h)
    }

    Component.onCompleted: {
        if (!backdrop)
            backdrop = findBackdrop()
        updateBackdropRect()
    }
    onWidthChanged: updateBackdropRect()
    onHeightChanged: updateBackdropRect()
    onDrawnTopChanged: updateBackdropRect()

    Connections {
        target: surface.Window.window
        function onAfterAnimating() { surface.updateBackdropRect() }
    }

    Accessible.ignored: true

    // The frosting is opaque inside the panel: the blurred backdrop under its tint. It is drawn in
    // three bands (OpaqueBand), like a picture. A top covered by the panel's content needs no
    // blended band: the content draws that edge.
    readonly property real cornerRadius: Math.min(radius, width / 2, height / 2)
    readonly property real topBandEnd: drawnTop > 0 ? Math.max(drawnTop, cornerRadius) : Math.max(1, cornerRadius)
    readonly property real bottomBandStart: height - Math.max(1, cornerRadius)

    // One band of the frosting. An inline component does not see this file's ids: it is handed its
    // surface, reached untyped.
    component Band: OpaqueBand {
        required property var owner
        surface: owner
        areaTop: owner.drawnTop
        visible: owner.backdrop !== null && height > 0
        // Any backdrop that offers blurred(deviation), reached untyped: a page may publish its own.
        property var backdrop: owner.backdrop ? owner.backdrop.blurred(owner.deviation) : null
        property rect backdropRect: owner.backdropRect
        property size size: Qt.size(owner.width, owner.height)
        property real hiddenTop: owner.drawnTop
        property real radius: owner.radius
        property real borderWidth: owner.borderWidth
        property color fillColor: owner.fillColor
        property color borderColor: owner.borderColor
        edgeShader: "qrc:/Voyalo/shaders/glass.frag.qsb"
        bodyShader: "qrc:/Voyalo/shaders/glass_body.frag.qsb"
    }
    Band { owner: surface; bandTop: surface.drawnTop; bandBottom: surface.topBandEnd }
    Band { owner: surface; bandTop: surface.topBandEnd; bandBottom: surface.bottomBandStart; blending: false }
    Band { owner: surface; bandTop: Math.max(surface.topBandEnd, surface.bottomBandStart); bandBottom: surface.height }

    // Without a backdrop (a panel outside any screen), the tint alone.
    Rectangle {
        anchors.fill: parent
        visible: surface.backdrop === null
        radius: Math.min(surface.radius, Math.min(width, height) / 2)
        color: surface.fillColor
        border.width: surface.borderWidth
        border.color: surface.borderColor
    }
}
