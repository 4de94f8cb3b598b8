import QtQuick
import Orvane.Widgets

// The brand mark as one image for assistive technology.
OrvaneMarkCanvas {
    Accessible.role: Accessible.Graphic
    Accessible.name: "岚驿"
}
