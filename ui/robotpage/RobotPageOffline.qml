import QtQuick 2.15
import "../common"
import "../common/Theme.js" as Theme

// The notice panel of a selected robot that is offline or not bound to the
// company; the robot panel replaces it as soon as the robot is back.
Rectangle {
    id: notice
    objectName: "robotPageOffline"
    color: Theme.windowBackground

    readonly property bool notBound: mainWindow.tolvoStatus === "not_bound"

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        height: content.implicitHeight + 64
        radius: Theme.radiusLarge
        color: Theme.surface
        border.color: Theme.border

        Column {
            id: content
            anchors.centerIn: parent
            width: parent.width - 64
            spacing: 14
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 96
                height: 96
                radius: 48
                color: notice.notBound ? "#FFF4E5" : Theme.surfaceAlt
                TolvoIcon {
                    anchors.centerIn: parent
                    name: notice.notBound ? "link" : "wifi-off"
                    size: 44
                    color: notice.notBound ? Theme.warning : Theme.textDisabled
                }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: mainWindow.tolvoName !== "" ? mainWindow.tolvoName : mainWindow.tolvoSn
                elide: Text.ElideRight
                font.pixelSize: Theme.fontTitle
                font.weight: Font.DemiBold
                color: Theme.textPrimary
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: mainWindow.tolvoSn
                font.pixelSize: Theme.fontSmall
                font.family: "monospace"
                color: Theme.textDisabled
            }
            Text {
                objectName: "offlineNotice"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: notice.notBound ? qsTr("Sorry,please re-link the robot ") + tolvoTranslator.emptyString
                                      : qsTr("Sorry,the robot has gone offline") + tolvoTranslator.emptyString
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontLabel
                color: Theme.textSecondary
            }
            TolvoButton {
                objectName: "relinkButton"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: notice.notBound
                iconName: "link"
                text: qsTr("Link a robot") + tolvoTranslator.emptyString
                onClicked: robotPage.openBinding(mainWindow.tolvoSn)
            }
        }
    }
}
