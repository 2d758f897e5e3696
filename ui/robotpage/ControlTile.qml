import QtQuick 2.15
import QtQuick.Controls 2.15
import "../common"
import "../common/Theme.js" as Theme

// One control of the robot panel's bottom bar: an icon over its name, and
// under it, for the choosers, what is chosen now.
AbstractButton {
    id: tile
    property string iconName
    property string detail
    property bool dimmed: false
    property bool open: false

    implicitWidth: 88
    implicitHeight: 84
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    opacity: !enabled ? 0.38 : (dimmed ? 0.55 : 1.0)

    ToolTip.visible: hovered && ToolTip.text !== ""
    ToolTip.delay: 500

    background: Rectangle {
        radius: Theme.radius
        color: tile.open || tile.down ? Theme.activeTint : (tile.hovered ? Theme.surfaceAlt : "transparent")
        border.width: tile.visualFocus ? 2 : 0
        border.color: Theme.active
    }
    contentItem: Column {
        spacing: 4
        topPadding: 10
        TolvoIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: tile.iconName
            size: 24
            color: tile.open ? Theme.active : Theme.inactive
        }
        Text {
            width: tile.width - 8
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: tile.text
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: Theme.fontSmall + 1
            color: Theme.textPrimary
        }
        Text {
            visible: tile.detail !== ""
            width: tile.width - 8
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: tile.detail
            elide: Text.ElideRight
            font.pixelSize: Theme.fontSmall - 1
            color: Theme.textSecondary
        }
    }
}
