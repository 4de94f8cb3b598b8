#pragma once

#include <QQuickItem>
#include <QString>

namespace orvane::test {

// Shared by the create page tests: the first item under (or at) `item`, depth first, whose objectName is `name`.
inline QQuickItem *findIn(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findIn(child, name))
            return found;
    }
    return nullptr;
}

} // namespace orvane::test
