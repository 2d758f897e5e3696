import QtQuick 2.15

// The robot waving at the operator: twenty pictures, 80 ms each, looping.
Item {
    id: animation
    property bool running: visible
    property int frame: 0

    implicitWidth: 200
    implicitHeight: 220

    Image {
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        sourceSize: Qt.size(animation.width, animation.height)
        source: "qrc:/ui/images/robot/robot_" + (animation.frame < 10 ? "0" : "") + animation.frame + ".svg"
        smooth: true
    }
    Timer {
        interval: 80
        repeat: true
        running: animation.running
        onTriggered: animation.frame = (animation.frame + 1) % 20
    }
}
