import QtQuick 2.15
import QtQuick.Controls 2.15
import "Theme.js" as Theme

// One entry of a drop-down menu.
AbstractButton {
    id: row
    property string iconName
    property bool emphasised: false

    implicitHeight: 40
    implicitWidth: 240
    hoverEnabled: true

    background: Rectangle {
        radius: 6
        color: row.down ? Theme.activeTint : (row.hovered ? Theme.surfaceAlt : "transparent")
    }
    contentItem: Item {
        TolvoIcon {
            id: glyph
            anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
            name: row.iconName
            size: 18
            color: row.emphasised ? Theme.active : Theme.inactive
        }
        Text {
            anchors { left: glyph.right; leftMargin: 12; right: parent.right; rightMargin: 12
                      verticalCenter: parent.verticalCenter }
            text: row.text
            elide: Text.ElideRight
            font.pixelSize: Theme.fontBody
            font.weight: row.emphasised ? Font.DemiBold : Font.Normal
            color: Theme.textPrimary
        }
    }
}
