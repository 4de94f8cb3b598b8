#include "shared/design/motion/running_objects.h"

#include <QMetaProperty>
#include <QQuickItem>

namespace orvane {

namespace {

void listRunning(QObject *o, QStringList &out, const QString &path)
{
    const QMetaObject *m = o->metaObject();
    const QString here = path + QLatin1Char('/') + QString::fromLatin1(m->className()) +
                         (o->objectName().isEmpty() ? QString() : QLatin1Char('#') + o->objectName());
    const int running = m->indexOfProperty("running");
    if (running >= 0 && m->property(running).read(o).toBool())
        out << here;
    for (QObject *c : o->children())
        listRunning(c, out, here);
    // Visual children whose QObject parent is elsewhere are reached here.
    if (auto *item = qobject_cast<QQuickItem *>(o)) {
        for (QQuickItem *c : item->childItems()) {
            if (c->parent() != o)
                listRunning(c, out, here);
        }
    }
}

} // namespace

QStringList runningObjects(QQuickItem *root)
{
    QStringList out;
    if (root)
        listRunning(root, out, QString());
    return out;
}

} // namespace orvane
