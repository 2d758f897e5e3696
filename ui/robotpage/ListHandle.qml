import QtQuick 2.15
import QtQuick.Controls 2.15
import "../common"
import "../common/Theme.js" as Theme

// The tab at the list's edge that hides the list and brings it back.
AbstractButton {
    id: handle
    property bool listShown: true

    implicitWidth: 18
    implicitHeight: 56
    hoverEnabled: true
    focusPolicy: Qt.TabFocus

    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: listShown ? qsTr("Hide the robot list") + tolvoTranslator.emptyString
                            : qsTr("Show the robot list") + tolvoTranslator.emptyString

    background: Rectangle {
        radius: 6
        color: handle.hovered ? Theme.activeTint : Theme.surface
        border.color: Theme.border
        // Square on the list's side, round on the other.
        Rectangle {
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
            width: 6
            color: parent.color
            border.width: 0
            anchors.topMargin: 1
            anchors.bottomMargin: 1
        }
    }
    contentItem: Item {
        TolvoIcon {
            anchors.centerIn: parent
            name: handle.listShown ? "chevron-left" : "chevron-right"
            size: 16
            color: handle.hovered ? Theme.active : Theme.inactive
        }
    }
}
