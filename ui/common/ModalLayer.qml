import QtQuick 2.15
import "Theme.js" as Theme

// A full-window layer above everything that dims the window, swallows the
// clicks and wheel turns meant for what lies beneath and centres its content.
Rectangle {
    id: layer
    default property alias layerContent: holder.data
    property bool dim: true
    signal backgroundClicked()

    anchors.fill: parent
    z: 65535
    visible: false
    color: dim ? Theme.scrim : "transparent"

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onClicked: layer.backgroundClicked()
        onWheel: wheel.accepted = true
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
