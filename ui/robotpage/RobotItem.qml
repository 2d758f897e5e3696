import QtQuick 2.15
import "../common"
import "../common/Theme.js" as Theme
import "RobotRules.js" as RobotRules

// One robot of the list: its lamp, name and serial, and the word of its state
// while hovered or busy.
Item {
    id: item
    property string sn
    property string name
    property string status
    property bool enciphered: false
    property bool selected: false

    signal leftClicked()
    signal rightClicked(real atX, real atY)

    objectName: "robotItem_" + sn
    implicitHeight: 64

    readonly property string lamp: RobotRules.lampOf(status)
    readonly property string word: RobotRules.statusWord(status)
    readonly property bool showWord: word !== "" && (pointer.containsMouse || lamp === "busy")

    Rectangle {
        anchors { fill: parent; leftMargin: 8; rightMargin: 8; topMargin: 2; bottomMargin: 2 }
        radius: Theme.radius
        color: item.selected ? Theme.activeTint : (pointer.containsMouse ? Theme.surfaceAlt : "transparent")
        Rectangle {
            visible: item.selected
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            width: 3
            height: parent.height - 20
            radius: 1.5
            color: Theme.active
        }
    }

    Rectangle {
        id: lampDot
        objectName: "robotLamp_" + item.sn
        property string kind: item.lamp
        anchors { left: parent.left; leftMargin: 24; verticalCenter: parent.verticalCenter }
        width: 10
        height: 10
        radius: 5
        color: kind === "online" ? Theme.success : kind === "control" ? Theme.active
             : kind === "busy" ? Theme.warning : Theme.textDisabled
        Rectangle {
            anchors.centerIn: parent
            width: 18
            height: 18
            radius: 9
            color: "transparent"
            border.width: 3
            border.color: Qt.rgba(lampDot.color.r, lampDot.color.g, lampDot.color.b, 0.18)
            visible: lampDot.kind !== "offline"
        }
    }

    Column {
        anchors { left: lampDot.right; leftMargin: 16; right: wordText.left; rightMargin: 8
                  verticalCenter: parent.verticalCenter }
        spacing: 3
        Row {
            width: parent.width
            spacing: 6
            Text {
                objectName: "robotName_" + item.sn
                width: Math.min(implicitWidth, parent.width - (lockIcon.visible ? 22 : 0))
                text: item.name !== "" ? item.name : item.sn
                elide: Text.ElideRight
                font.pixelSize: Theme.fontLabel
                font.weight: item.enciphered ? Font.DemiBold : Font.Normal
                color: item.lamp === "offline" ? Theme.textSecondary : Theme.textPrimary
            }
            TolvoIcon {
                id: lockIcon
                visible: item.enciphered
                anchors.verticalCenter: parent.verticalCenter
                name: "shield-lock"
                size: 16
                color: Theme.active
            }
        }
        Text {
            width: parent.width
            text: item.sn
            elide: Text.ElideMiddle
            font.pixelSize: Theme.fontSmall
            color: Theme.textDisabled
        }
    }

    Text {
        id: wordText
        objectName: "robotWord_" + item.sn
        anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
        visible: item.showWord
        width: visible ? implicitWidth : 0
        text: item.word
        font.pixelSize: Theme.fontSmall
        color: item.lamp === "busy" ? "#B26B00" : item.lamp === "control" ? Theme.active : Theme.textSecondary
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            if (mouse.button === Qt.RightButton)
                item.rightClicked(mouse.x, mouse.y)
            else
                item.leftClicked()
        }
    }
}
