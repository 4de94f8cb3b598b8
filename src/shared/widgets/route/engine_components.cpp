#include "shared/widgets/route/engine_components.h"

#include <QHash>
#include <QPair>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>

namespace orvane {

QQmlComponent *engineComponent(QQmlEngine *engine, const QUrl &url)
{
    if (!engine)
        return nullptr;
    // A gone engine took its components with it: its entries read as empty
    // and are replaced should an engine come again at the same address.
    static QHash<QPair<QQmlEngine *, QUrl>, QPointer<QQmlComponent>> components;
    const QPair<QQmlEngine *, QUrl> key(engine, url);
    if (QQmlComponent *c = components.value(key))
        return c;
    auto *c = new QQmlComponent(engine, url, QQmlComponent::PreferSynchronous, engine);
    if (c->isError())
        qWarning("%s: %s", qPrintable(url.fileName()), qPrintable(c->errorString()));
    components.insert(key, c);
    return c;
}

} // namespace orvane
