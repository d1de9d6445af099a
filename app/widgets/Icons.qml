pragma Singleton
import QtQuick
import Voyalo

// Code points of the icon font's symbols that the screens use.
QtObject {
    readonly property string family: IconFont.family
    readonly property string lockClock: "\uef57"
    readonly property string login: "\uea77"
    readonly property string logout: "\ue9ba"
    readonly property string errorOutline: "\ue001"
    readonly property string visibility: "\ue8f4"
    readonly property string visibilityOff: "\ue8f5"
    readonly property string phone: "\ue325"
    readonly property string web: "\ue051"
    readonly property string desktop: "\ue30c"
    readonly property string globe: "\ue80b"
    readonly property string star: "\ue838"
    readonly property string map: "\ue55b"
    readonly property string person: "\ue7fd"
    readonly property string search: "\ue8b6"
    readonly property string place: "\ue55f"
    readonly property string arrowBack: "\ue5c4"
    readonly property string refresh: "\ue5d5"
    readonly property string schedule: "\ue8b5"
    readonly property string walk: "\ue536"
    readonly property string camera: "\ue412"
    readonly property string noImage: "\uf116"
    readonly property string language: "\ue894"
    readonly property string explore: "\ue87a"
    readonly property string route: "\ueacd"
    readonly property string event: "\ue878"
    readonly property string favorite: "\ue87d"
    readonly property string check: "\ue5ca"
    readonly property string edit: "\ue3c9"
    readonly property string brokenImage: "\ue3ad"
    readonly property string sparkle: "\ue65f"
    readonly property string priceTag: "\ue54e"
    readonly property string exploreOff: "\ue9a8"
    readonly property string locationOn: "\ue0c8"
    readonly property string cloudOff: "\ue2c1"
}
