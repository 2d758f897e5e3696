import QtQuick 2.15
import QtQuick.Shapes 1.15
import "Theme.js" as Theme

// A turning arc, drawn as a vector shape so it stays sharp at any scale.
Item {
    id: spinner
    property color color: Theme.active
    property bool running: visible
    property real lineWidth: 4

    implicitWidth: 40
    implicitHeight: 40

    Shape {
        id: arc
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 8
        ShapePath {
            strokeColor: Theme.divider
            strokeWidth: spinner.lineWidth
            fillColor: "transparent"
            PathAngleArc {
                centerX: spinner.width / 2; centerY: spinner.height / 2
                radiusX: spinner.width / 2 - spinner.lineWidth; radiusY: radiusX
                startAngle: 0; sweepAngle: 360
            }
        }
        ShapePath {
            strokeColor: spinner.color
            strokeWidth: spinner.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: spinner.width / 2; centerY: spinner.height / 2
                radiusX: spinner.width / 2 - spinner.lineWidth; radiusY: radiusX
                startAngle: -90; sweepAngle: 100
            }
        }
        RotationAnimator on rotation {
            from: 0; to: 360
            duration: 900
            loops: Animation.Infinite
            running: spinner.running
        }
    }
}
