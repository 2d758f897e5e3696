import QtQuick 2.15
import QtGraphicalEffects 1.15
import "Theme.js" as Theme

// The white card of a dialog: title bar with an optional close icon, a body
// and a row of buttons at the bottom right.
Item {
    id: card
    property string title
    property bool closable: false
    default property alias body: bodyHolder.data
    property alias buttons: buttonRow.data
    signal closeClicked()

    width: 440
    height: header.height + bodyHolder.childrenRect.height + footer.height + 12

    RectangularGlow {
        anchors.fill: panel
        glowRadius: 14
        spread: 0.05
        color: "#33000000"
        cornerRadius: panel.radius + glowRadius
    }
    Rectangle {
        id: panel
        anchors.fill: parent
        radius: Theme.radiusLarge
        color: Theme.surface
    }
    Item {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        Text {
            anchors { left: parent.left; leftMargin: 24; right: closeButton.left; rightMargin: 8
                      verticalCenter: parent.verticalCenter }
            text: card.title
            font.pixelSize: Theme.fontTitle
            font.weight: Font.DemiBold
            color: Theme.textPrimary
            elide: Text.ElideRight
        }
        IconButton {
            id: closeButton
            objectName: "dialogCloseButton"
            visible: card.closable
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            iconName: "x"
            onClicked: card.closeClicked()
        }
    }
    Item {
        id: bodyHolder
        anchors { left: parent.left; right: parent.right; top: header.bottom; leftMargin: 24; rightMargin: 24 }
        height: childrenRect.height
    }
    Item {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: buttonRow.children.length > 0 ? 68 : 16
        Row {
            id: buttonRow
            anchors { right: parent.right; rightMargin: 24; verticalCenter: parent.verticalCenter }
            spacing: 12
        }
    }
}
