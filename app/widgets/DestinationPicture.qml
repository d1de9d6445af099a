import QtQuick
import Voyalo

// A destination's picture with its placeholders, in the four looks the pages give it: the card's
// picture area, the detail page's large picture, the recommendation thumbnail and a timeline
// stop's thumbnail. It carries the shared-transition tag, so the same picture flies between the
// looks. Without an address nothing is requested; while loading, a faint box with a small spinner
// (a stop shows nothing); when loading fails, the card and detail looks show a broken picture, the
// recommendation thumbnail its gradient with a star and a stop its place placeholder.
HeroTag {
    id: picture

    enum Look { Card, Detail, Thumbnail, Stop }
    property int look: DestinationPicture.Card
    // Corner radii; the card's picture is rounded at the top only.
    property real topRadius: 0
    property real bottomRadius: 0

    readonly property bool hasAddress: ("" + source) !== ""
    // Ready, Loading or Error of the picture; Null without an address.
    readonly property int status: !hasAddress ? Image.Null : image.status === Image.Null ? Image.Loading : image.status
    readonly property bool thumbnail: look === DestinationPicture.Thumbnail
    readonly property bool stop: look === DestinationPicture.Stop
    readonly property real iconSize: look === DestinationPicture.Detail ? 48 : stop ? 22 : 32
    readonly property bool showsFallback: thumbnail && (!hasAddress || status === Image.Error)
    // The decoded picture shows over the whole item: what lies under it is not seen. The service's
    // pictures are photographs, without transparent parts.
    readonly property bool coversItsArea: status === Image.Ready && flying === 0

    Accessible.ignored: true

    // Decoded at the size shown, in device pixels: a picture of the service is 800 by 500, and 60
    // cards of them at full size would hold 96 MB, twice over once uploaded. Rounded up to steps of
    // 128 pixels, as it once was, a card of 302 by 227 held 410 by 256 pixels instead of 363 by 227.
    function decodeLength(logical) {
        return Math.max(1, Math.ceil(logical * Screen.devicePixelRatio))
    }

    // The decode size is fixed once the picture is first laid out. A size that followed every
    // relayout would restart a load still running, and such restarted loads were seen never to
    // finish, leaving the spinner for good.
    property size decodeSize: Qt.size(0, 0)
    function fixDecodeSize() {
        if (decodeSize.width === 0 && width > 0 && height > 0)
            decodeSize = Qt.size(decodeLength(width), decodeLength(height))
    }
    // A copy flying to or from this picture shows the picture as decoded here.
    sourceSize: decodeSize
    onWidthChanged: fixDecodeSize()
    onHeightChanged: fixDecodeSize()
    Component.onCompleted: fixDecodeSize()

    // The faint box behind the spinner and the placeholder icons; a taller box in a clipping item
    // gives square bottom corners under rounded top ones.
    Item {
        anchors.fill: parent
        clip: picture.bottomRadius < picture.topRadius
        visible: picture.status !== Image.Ready && !picture.showsFallback
                 && !(picture.stop && picture.status === Image.Loading)
        Rectangle {
            width: parent.width
            height: parent.height + (parent.clip ? picture.topRadius : 0)
            radius: picture.topRadius
            color: Qt.rgba(1, 1, 1, 0.10)
        }
        Icon {
            objectName: "picturePlaceholder"
            anchors.centerIn: parent
            visible: picture.status === Image.Null || picture.status === Image.Error
            symbol: picture.status === Image.Error && !picture.stop ? Icons.brokenImage : Icons.place
            size: picture.iconSize
            color: Qt.rgba(1, 1, 1, 0.38)
        }
        ButtonBusyIndicator {
            objectName: "pictureSpinner"
            anchors.centerIn: parent
            visible: picture.status === Image.Loading && !picture.stop
            running: visible
            color: Qt.rgba(1, 1, 1, 0.70)
        }
    }

    Rectangle {
        objectName: "pictureFallback"
        anchors.fill: parent
        visible: picture.showsFallback
        radius: picture.topRadius
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: AppTheme.primary }
            GradientStop { position: 1; color: AppTheme.tertiary }
        }
        Icon {
            anchors.centerIn: parent
            symbol: Icons.star
            size: 26
        }
    }

    Image {
        id: image
        objectName: "pictureImage"
        anchors.fill: parent
        visible: false
        // Only once laid out: a load begun at the first, empty size would be fetched and decoded
        // again at the real one.
        source: picture.decodeSize.width > 0 ? picture.source : ""
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: picture.decodeSize.width
        sourceSize.height: picture.decodeSize.height
    }

    // The decoded picture covers the item: the shown part of its texture, centred. It is drawn in
    // three bands (OpaqueBand): the rounded top and bottom blended, the body between them opaque,
    // which spares drawing what lies under most of the picture: a card's frosting and the screen's
    // background. The service's pictures have no transparent parts.
    readonly property rect cropRect: PictureCrop.cover(width, height, image.implicitWidth, image.implicitHeight)
    // At least a pixel each: the opaque body never reaches an edge, which is blended in proportion
    // where it falls inside a pixel.
    readonly property real topBand: Math.min(Math.max(1, topRadius), height / 2)
    readonly property real bottomBand: Math.min(Math.max(1, bottomRadius), height / 2)
    readonly property Image decodedImage: image

    // One band of the picture. An inline component does not see this file's ids: it is handed its
    // picture, reached untyped (the linter takes the root for the type it is built on).
    component Band: OpaqueBand {
        required property var owner
        surface: owner
        visible: owner.status === Image.Ready && height > 0
        property rect crop: owner.cropRect
        property size size: Qt.size(owner.width, owner.height)
        property real topRadius: owner.topRadius
        property real bottomRadius: owner.bottomRadius
        property var source: owner.decodedImage
        edgeShader: "qrc:/Voyalo/shaders/picture.frag.qsb"
        bodyShader: "qrc:/Voyalo/shaders/picture_body.frag.qsb"
    }
    Band { owner: picture; bandTop: 0; bandBottom: picture.topBand }
    Band { owner: picture; bandTop: picture.topBand; bandBottom: picture.height - picture.bottomBand; blending: false }
    Band { owner: picture; bandTop: picture.height - picture.bottomBand; bandBottom: picture.height }
}
