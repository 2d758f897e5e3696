import QtQuick 2.15
import QtQuick.Controls 2.15
import "../common"
import "../common/Theme.js" as Theme

// The list that opens above a chooser of the bottom bar (languages, voices);
// the entries carry "name", "value" and "checked".
Popup {
    id: popup
    property alias model: choices.model
    property string title
    signal chosen(int index)

    width: 240
    height: Math.min(320, heading.height + 8 + choices.contentHeight + topPadding + bottomPadding)
    padding: 12
    modal: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    background: Rectangle {
        radius: Theme.radiusLarge
        color: Theme.surface
        border.color: Theme.border
    }
    contentItem: Column {
        spacing: 8
        Text {
            id: heading
            text: popup.title
            font.pixelSize: Theme.fontBody
            font.weight: Font.DemiBold
            color: Theme.textPrimary
        }
        ListView {
            id: choices
            width: parent.width
            height: popup.availableHeight - heading.height - 8
            clip: true
            spacing: 4
            boundsBehavior: Flickable.StopAtBounds
            delegate: RadioCheck {
                objectName: popup.objectName + "_" + model.value
                width: choices.width
                text: model.name !== "" ? model.name : model.value
                checkable: false
                checked: model.checked
                onClicked: popup.chosen(index)
            }
        }
    }
}
