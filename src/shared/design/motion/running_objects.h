#pragma once

#include <QStringList>

class QQuickItem;

namespace orvane {

// What runs below an item: every object whose `running` property is true
// (animations, timers, spinners), each as its path of class names and object
// names from the item down. What keeps a window asking for frames.
QStringList runningObjects(QQuickItem *root);

} // namespace orvane
