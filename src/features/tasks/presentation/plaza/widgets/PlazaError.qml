import QtQuick
import Orvane.Widgets

// The plaza's error state, with 重新加载.
V2ErrorState {
    title: "任务没有加载出来"
}
