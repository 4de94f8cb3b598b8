#include "core/providers/provider_handle.h"

#include "core/providers/qml_provider_registry.h"

#include <QQmlEngine>
#include <QQmlInfo>
#include <exception>

namespace orvane {

ProviderHandle::ProviderHandle(QObject *parent) : QObject(parent) {}

ProviderHandle::~ProviderHandle() = default;

void ProviderHandle::setProvider(const QString &provider)
{
    if (provider == m_provider)
        return;
    m_provider = provider;
    emit providerChanged();
    attach();
}

void ProviderHandle::setKey(const QVariant &key)
{
    if (key == m_key)
        return;
    m_key = key;
    emit keyChanged();
    attach();
}

QObject *ProviderHandle::controller() const
{
    auto element = m_subscription.element();
    return element ? element->notifierObject() : nullptr;
}

void ProviderHandle::componentComplete()
{
    m_complete = true;
    attach();
}

// The new member is held before the old one is let go, so moving between
// keys never drops and rebuilds a member that both share.
void ProviderHandle::attach()
{
    if (!m_complete)
        return;
    Subscription previous = std::move(m_subscription);
    if (!m_provider.isEmpty()) {
        ProviderContainer *container = ProviderContainer::of(qmlEngine(this));
        if (!container) {
            qmlWarning(this) << "no provider container is exposed to this engine";
        } else {
            try {
                auto element = detail::QmlProviderRegistry::resolve(m_provider, *container, m_key);
                if (element) {
                    const quint64 id = element->addListener([this] { announceController(); },
                                                            detail::Element::OnInstanceChange);
                    m_subscription = Subscription(element, id);
                }
            } catch (const std::exception &e) {
                qmlWarning(this) << e.what();
            }
        }
    }
    previous.close();
    announceController();
}

void ProviderHandle::announceController()
{
    QObject *now = controller();
    if (now)
        QQmlEngine::setObjectOwnership(now, QQmlEngine::CppOwnership);
    // A QPointer, so an instance destroyed and replaced at the same address still counts as new.
    if (now == m_announced.data() && (now || !m_announcedAny))
        return;
    m_announced = now;
    m_announcedAny = now != nullptr;
    emit controllerChanged();
}

} // namespace orvane
