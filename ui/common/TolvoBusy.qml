import QtQuick 2.15
import "Theme.js" as Theme

// Modal busy indicator with a tip text; `running` shows it.
ModalLayer {
    id: busy
    property bool running: false
    property string tip

    visible: running
    onVisibleChanged: if (visible) forceActiveFocus()
    Keys.onPressed: event.accepted = true

    Rectangle {
        anchors.centerIn: parent
        width: Math.max(200, tipText.implicitWidth + 56)
        height: 132
        radius: Theme.radiusLarge
        color: Theme.surface
        Spinner {
            id: spinner
            anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 24 }
            running: busy.running
        }
        Text {
            id: tipText
            objectName: "busyTip"
            anchors { horizontalCenter: parent.horizontalCenter; top: spinner.bottom; topMargin: 18 }
            text: busy.tip
            font.pixelSize: Theme.fontBody
            color: Theme.textPrimary
        }
    }
}
