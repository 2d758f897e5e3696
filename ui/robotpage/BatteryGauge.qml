import QtQuick 2.15
import QtQuick.Shapes 1.15
import "../common/Theme.js" as Theme
import "RobotRules.js" as RobotRules

// A half-round battery dial; the needle springs to the level.
Item {
    id: gauge
    property int level: 100

    implicitWidth: 168
    implicitHeight: 104

    readonly property real centreX: width / 2
    readonly property real centreY: height - 12
    readonly property real radius: Math.min(width / 2, height) - 12

    // Scale zones: low, middle and full, from left to right.
    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 8
        ShapePath {
            strokeColor: Theme.danger
            fillColor: "transparent"
            strokeWidth: 10
            capStyle: ShapePath.FlatCap
            PathAngleArc {
                centerX: gauge.centreX; centerY: gauge.centreY
                radiusX: gauge.radius; radiusY: gauge.radius
                startAngle: 180 + 0 * 1.8; sweepAngle: (20 - 0) * 1.8
            }
        }
        ShapePath {
            strokeColor: Theme.warning
            fillColor: "transparent"
            strokeWidth: 10
            capStyle: ShapePath.FlatCap
            PathAngleArc {
                centerX: gauge.centreX; centerY: gauge.centreY
                radiusX: gauge.radius; radiusY: gauge.radius
                startAngle: 180 + 20 * 1.8; sweepAngle: (50 - 20) * 1.8
            }
        }
        ShapePath {
            strokeColor: Theme.success
            fillColor: "transparent"
            strokeWidth: 10
            capStyle: ShapePath.FlatCap
            PathAngleArc {
                centerX: gauge.centreX; centerY: gauge.centreY
                radiusX: gauge.radius; radiusY: gauge.radius
                startAngle: 180 + 50 * 1.8; sweepAngle: (100 - 50) * 1.8
            }
        }
    }
    Repeater {
        model: 11
        Rectangle {
            readonly property real angle: (180 + index * 18) * Math.PI / 180
            x: gauge.centreX + Math.cos(angle) * (gauge.radius - 14) - width / 2
            y: gauge.centreY + Math.sin(angle) * (gauge.radius - 14) - height / 2
            width: 3
            height: 3
            radius: 1.5
            color: Theme.textDisabled
        }
    }
    Item {
        id: needle
        objectName: "batteryNeedle"
        x: gauge.centreX - width / 2
        y: gauge.centreY - height
        width: 8
        height: gauge.radius - 6
        transformOrigin: Item.Bottom
        rotation: RobotRules.needleAngle(gauge.level)
        Behavior on rotation { SpringAnimation { spring: 0.15; damping: 1 } }
        Shape {
            anchors.fill: parent
            layer.enabled: true
            layer.samples: 8
            ShapePath {
                fillColor: Theme.textPrimary
                strokeColor: "transparent"
                startX: needle.width / 2; startY: 0
                PathLine { x: needle.width; y: needle.height }
                PathLine { x: 0; y: needle.height }
                PathLine { x: needle.width / 2; y: 0 }
            }
        }
    }
    Rectangle {
        x: gauge.centreX - width / 2
        y: gauge.centreY - height / 2
        width: 16
        height: 16
        radius: 8
        color: Theme.textPrimary
        border.width: 3
        border.color: Theme.surface
    }
}
