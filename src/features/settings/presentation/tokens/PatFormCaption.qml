import QtQuick
import Orvane.Design
import Orvane.Widgets

// A caption over a group of the create form.
KitText {
    color: Tokens.palette.textSecondary
    font: Tokens.labelFont(13, 600)
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
