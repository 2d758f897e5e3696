import QtQuick 2.15
import "Theme.js" as Theme
import "TextMarkup.js" as TextMarkup

// A notice that lets the operator go on working (remote control, central
// control, map): it stays until hidden, or until the time-out a caller gives.
Item {
    id: toast
    property string text
    anchors.fill: parent
    z: 65535
    visible: false

    function show(text, timeout) {
        toast.text = text
        toast.visible = true
        if (timeout > 0) {
            closeTimer.interval = timeout
            closeTimer.restart()
        } else {
            closeTimer.stop()
        }
    }
    function hide() {
        closeTimer.stop()
        toast.visible = false
    }

    Timer {
        id: closeTimer
        onTriggered: toast.visible = false
    }
    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 80, label.implicitWidth + 48)
        height: label.paintedHeight + 28
        radius: height / 2 > 24 ? Theme.radiusLarge : height / 2
        color: "#E6262A33"
        Text {
            id: label
            objectName: "tolvoToastText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, toast.width - 128)
            text: TextMarkup.styled(toast.text)
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.fontLabel
            color: "#FFFFFF"
        }
    }
}
