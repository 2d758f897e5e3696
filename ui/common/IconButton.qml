import QtQuick 2.15
import QtQuick.Controls 2.15
import "Theme.js" as Theme

// A flat square button holding one icon, with a hover backdrop.
AbstractButton {
    id: button
    property string iconName
    property color iconColor: Theme.inactive
    property color hoverColor: Theme.surfaceAlt
    property color hoverIconColor: iconColor
    property int iconSize: 18

    implicitWidth: 32
    implicitHeight: 32
    hoverEnabled: true
    focusPolicy: Qt.TabFocus

    ToolTip.visible: hovered && ToolTip.text !== ""
    ToolTip.delay: 600

    background: Rectangle {
        radius: 6
        color: button.down ? Qt.darker(button.hoverColor, 1.08) : (button.hovered ? button.hoverColor : "transparent")
    }
    contentItem: Item {
        TolvoIcon {
            anchors.centerIn: parent
            name: button.iconName
            size: button.iconSize
            color: button.hovered ? button.hoverIconColor : button.iconColor
        }
    }
}
