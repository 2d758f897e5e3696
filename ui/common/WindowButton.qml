import QtQuick 2.15
import QtQuick.Controls 2.15
import "Theme.js" as Theme

// Minimise, maximise and close at the top right of the frameless window.
AbstractButton {
    id: button
    property string iconName
    property bool closeButton: false

    implicitWidth: 46
    implicitHeight: 32
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    background: Rectangle {
        color: !button.hovered ? "transparent"
             : button.closeButton ? (button.down ? "#C43C41" : Theme.danger)
                                  : (button.down ? Theme.border : Theme.divider)
    }
    contentItem: Item {
        TolvoIcon {
            anchors.centerIn: parent
            name: button.iconName
            size: 16
            color: button.closeButton && button.hovered ? "#FFFFFF" : Theme.inactive
        }
    }
}
