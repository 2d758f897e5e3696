import QtQuick 2.15
import QtGraphicalEffects 1.15

// A monochrome SVG icon of ui/images/icons, drawn in any colour at any size.
Item {
    id: icon
    property string name
    property color color: "#4A4D5B"
    property int size: 20

    implicitWidth: size
    implicitHeight: size

    Image {
        id: glyph
        anchors.fill: parent
        source: icon.name ? Qt.resolvedUrl("../images/icons/" + icon.name + ".svg") : ""
        sourceSize: Qt.size(icon.width, icon.height)
        smooth: true
        visible: false
    }
    ColorOverlay {
        anchors.fill: glyph
        source: glyph
        color: icon.color
    }
}
