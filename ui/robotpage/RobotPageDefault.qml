import QtQuick 2.15
import "../common"
import "../common/Theme.js" as Theme

// The centre of the robot page while no robot is selected.
Rectangle {
    objectName: "robotPageDefault"
    color: Theme.windowBackground

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 460)
        spacing: 14
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            radius: 48
            color: Theme.activeTint
            TolvoIcon {
                anchors.centerIn: parent
                name: "robot"
                size: 44
                color: Theme.active
            }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: gRbts.count > 0 ? qsTr("Choose a robot") + tolvoTranslator.emptyString
                                  : qsTr("Link your first robot") + tolvoTranslator.emptyString
            font.pixelSize: Theme.fontTitle
            font.weight: Font.DemiBold
            color: Theme.textPrimary
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: gRbts.count > 0 ? qsTr("Select a robot in the list to see its state and take control of it.")
                                    + tolvoTranslator.emptyString
                                  : qsTr("Enter the serial number and the password found on the robot; it then appears in the list.")
                                    + tolvoTranslator.emptyString
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontBody
            color: Theme.textSecondary
        }
        TolvoButton {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: gRbts.count === 0
            iconName: "plus"
            text: qsTr("Link a robot") + tolvoTranslator.emptyString
            onClicked: robotPage.openBinding("")
        }
    }
}
