import QtQuick 2.15
import QtQuick.Controls 2.15
import "../common/Theme.js" as Theme

// A labelled on/off switch of the motion settings.
Switch {
    id: control
    indicator: Rectangle {
        x: control.width - width
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 48
        implicitHeight: 26
        radius: 13
        color: control.checked ? Theme.active : Theme.border
        opacity: control.enabled ? 1.0 : 0.6
        Behavior on color { ColorAnimation { duration: 120 } }
        Rectangle {
            x: control.checked ? parent.width - width - 3 : 3
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            radius: 10
            color: Theme.surface
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
    contentItem: Text {
        rightPadding: control.indicator.width + 12
        text: control.text
        font.pixelSize: Theme.fontLabel
        font.weight: Font.DemiBold
        color: Theme.textPrimary
        verticalAlignment: Text.AlignVCenter
    }
}
