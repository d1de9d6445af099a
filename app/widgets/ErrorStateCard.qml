import QtQuick
import Voyalo

// Replaces a list whose load failed; the screen decides how the traveller retries.
StateCard {
    spacing: 32
    iconSymbol: Icons.errorOutline
    iconSize: 36
    iconOpacity: 0.54
    messageGap: 10
    messageOpacity: 0.70
    messageRole: Accessible.AlertMessage
}
