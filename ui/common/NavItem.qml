import QtQuick 2.15
import QtQuick.Controls 2.15
import "Theme.js" as Theme

// One page of the navigation bar: icon and name, underlined while active.
AbstractButton {
    id: item
    property string iconName
    property bool active: false

    implicitHeight: Theme.navHeight
    // Wide enough for the bold face, so that items do not shift when one becomes active.
    implicitWidth: 20 + 8 + boldWidth.width + 36
    hoverEnabled: true
    focusPolicy: Qt.TabFocus

    readonly property color tint: active ? Theme.active : (hovered ? Theme.textPrimary : Theme.inactive)

    background: Item {
        Rectangle {
            anchors { fill: parent; topMargin: 12; bottomMargin: 12 }
            radius: Theme.radius
            color: item.hovered && !item.active ? Theme.surfaceAlt : "transparent"
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 14; rightMargin: 14 }
            height: 3
            radius: 1.5
            color: Theme.active
            visible: item.active
        }
    }
    TextMetrics {
        id: boldWidth
        text: item.text
        font.pixelSize: Theme.fontLabel
        font.weight: Font.DemiBold
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            TolvoIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: item.iconName
                size: 20
                color: item.tint
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: item.text
                font.pixelSize: Theme.fontLabel
                font.weight: item.active ? Font.DemiBold : Font.Normal
                color: item.tint
            }
        }
    }
}
