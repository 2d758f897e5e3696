import QtQuick 2.15
import "Theme.js" as Theme

// Stands in for a screen that this version of the console does not have yet.
Rectangle {
    id: page
    property string title
    objectName: "placeholderPage"
    color: Theme.windowBackground

    Column {
        anchors.centerIn: parent
        spacing: 14
        width: Math.min(parent.width - 80, 520)
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 88
            height: 88
            radius: 44
            color: Theme.activeTint
            TolvoIcon {
                anchors.centerIn: parent
                name: "tools"
                size: 40
                color: Theme.active
            }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.title
            visible: page.title !== ""
            font.pixelSize: Theme.fontHeadline
            font.weight: Font.DemiBold
            color: Theme.textPrimary
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("This page is not available yet") + tolvoTranslator.emptyString
            font.pixelSize: Theme.fontTitle
            color: Theme.textPrimary
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("It comes with a later version of the console. The other pages work as usual.")
                  + tolvoTranslator.emptyString
            font.pixelSize: Theme.fontBody
            color: Theme.textSecondary
            wrapMode: Text.Wrap
        }
    }
}
