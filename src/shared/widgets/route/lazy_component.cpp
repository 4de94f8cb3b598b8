#include "shared/widgets/route/lazy_component.h"

#include "shared/widgets/route/engine_components.h"

#include <QQmlEngine>

namespace orvane {

LazyComponent::LazyComponent(const QString &url, QObject *parent) : QObject(parent), m_url(url) {}

void LazyComponent::setUrl(const QUrl &url)
{
    if (!m_component)
        m_url = url;
}

QQmlComponent *LazyComponent::component()
{
    if (m_component)
        return m_component;
    // Outside an engine (a handle made from C++): nothing to compile for.
    m_component = engineComponent(qmlEngine(this), m_url);
    return m_component;
}

} // namespace orvane
