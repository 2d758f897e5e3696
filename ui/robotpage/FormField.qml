import QtQuick 2.15
import QtQuick.Controls 2.15
import "../common/Theme.js" as Theme

// A text field of the robot page's dialogs.
TextField {
    id: field
    implicitWidth: 320
    implicitHeight: Theme.controlHeight + 4
    font.pixelSize: Theme.fontBody
    color: Theme.textPrimary
    placeholderTextColor: Theme.textDisabled
    selectByMouse: true
    leftPadding: 12
    rightPadding: 12
    background: Rectangle {
        radius: Theme.radius
        color: Theme.surface
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Theme.active : Theme.border
    }
}
