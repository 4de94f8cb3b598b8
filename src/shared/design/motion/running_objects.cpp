#include "shared/design/motion/running_objects.h"

#include <QMetaProperty>
#include <QQuickItem>
#include <QSet>

namespace orvane {

namespace {

// Walks the object tree and the visual tree at once; an object both reach
// (an item whose QObject parent is not its visual parent) is walked once.
void listRunning(QObject *o, QStringList &out, const QString &path, QSet<QObject *> &seen)
{
    if (seen.contains(o))
        return;
    seen.insert(o);
    const QMetaObject *m = o->metaObject();
    const QString here = path + QLatin1Char('/') + QString::fromLatin1(m->className()) +
                         (o->objectName().isEmpty() ? QString() : QLatin1Char('#') + o->objectName());
    const int running = m->indexOfProperty("running");
    if (running >= 0 && m->property(running).read(o).toBool())
        out << here;
    for (QObject *c : o->children())
        listRunning(c, out, here, seen);
    // Visual children whose QObject parent is elsewhere are reached here.
    if (auto *item = qobject_cast<QQuickItem *>(o)) {
        for (QQuickItem *c : item->childItems()) {
            if (c->parent() != o)
                listRunning(c, out, here, seen);
        }
    }
}

} // namespace

QStringList runningObjects(QQuickItem *root)
{
    QStringList out;
    QSet<QObject *> seen;
    if (root)
        listRunning(root, out, QString(), seen);
    return out;
}

} // namespace orvane
