import QtQuick
import Voyalo

// Marks a picture for the shared transition: when a page is pushed or popped and both pages hold a
// HeroTag with the same tag, a copy of the picture flies from one place to the other. Holds the
// picture's look as its children; `source` is what the flying copy shows (the same address, so it
// comes from the image cache).
Item {
    id: hero

    property string tag
    property url source
    // The size `source` is decoded at here, or an empty size for its own size. The flying copy
    // asks for the same size, so that it shows the picture already decoded instead of decoding
    // the picture again at its full size.
    property size sourceSize: Qt.size(0, 0)
    // While a copy of this picture flies, the picture itself is hidden.
    property int flying: 0

    opacity: flying > 0 ? 0 : 1

    // An untagged picture takes no part in any flight.
    property string registeredTag
    function registerTag() {
        if (registeredTag)
            HeroTags.remove(registeredTag, hero)
        registeredTag = tag
        if (tag)
            HeroTags.add(tag, hero)
    }
    onTagChanged: registerTag()
    Component.onCompleted: registerTag()
    Component.onDestruction: if (registeredTag) HeroTags.remove(registeredTag, hero)
}
