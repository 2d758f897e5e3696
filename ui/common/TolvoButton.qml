import QtQuick 2.15
import QtQuick.Controls 2.15
import "Theme.js" as Theme

// The console's push button: "primary" (filled accent), "secondary"
// (outlined) or "danger" (filled red).
Button {
    id: button
    property string kind: "primary"
    property string iconName

    implicitHeight: Theme.controlHeight
    implicitWidth: Math.max(96, contentRow.implicitWidth + 32)
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    font.pixelSize: Theme.fontBody

    readonly property color fillColor: {
        if (kind === "secondary")
            return down ? Theme.activeTint : (hovered ? Theme.surfaceAlt : Theme.surface)
        if (kind === "danger")
            return down ? Theme.danger : (hovered ? Theme.dangerHover : Theme.danger)
        return down ? Theme.activePressed : (hovered ? Theme.activeHover : Theme.active)
    }
    readonly property color labelColor: kind === "secondary" ? Theme.textPrimary : Theme.textOnAccent

    contentItem: Item {
        implicitWidth: contentRow.implicitWidth
        implicitHeight: contentRow.implicitHeight
        Row {
            id: contentRow
            anchors.centerIn: parent
            spacing: 6
            TolvoIcon {
                visible: button.iconName !== ""
                name: button.iconName
                size: 16
                color: button.labelColor
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: button.text
                font: button.font
                color: button.labelColor
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    background: Rectangle {
        radius: Theme.radius
        color: button.fillColor
        border.width: button.kind === "secondary" ? 1 : (button.visualFocus ? 2 : 0)
        border.color: button.kind === "secondary" ? (button.visualFocus ? Theme.active : Theme.border)
                                                  : Qt.darker(button.fillColor, 1.25)
        opacity: button.enabled ? 1.0 : 0.5
    }
}
