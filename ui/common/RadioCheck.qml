import QtQuick 2.15
import QtQuick.Controls 2.15
import "Theme.js" as Theme

// A check box drawn as part of a group in which one choice is ticked.
AbstractButton {
    id: box
    checkable: true
    hoverEnabled: true
    implicitHeight: 40
    implicitWidth: label.implicitWidth + 60

    background: Rectangle {
        radius: Theme.radius
        color: box.checked ? Theme.activeTint : (box.hovered ? Theme.surfaceAlt : "transparent")
        border.color: box.checked ? Theme.active : Theme.border
    }
    contentItem: Item {
        Rectangle {
            id: tick
            anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
            width: 18
            height: 18
            radius: 4
            color: box.checked ? Theme.active : Theme.surface
            border.color: box.checked ? Theme.active : Theme.textDisabled
            TolvoIcon {
                anchors.centerIn: parent
                visible: box.checked
                name: "check"
                size: 14
                color: "#FFFFFF"
            }
        }
        Text {
            id: label
            anchors { left: tick.right; leftMargin: 10; verticalCenter: parent.verticalCenter }
            text: box.text
            font.pixelSize: Theme.fontBody
            color: Theme.textPrimary
        }
    }
}
