#include "core/providers/provider_handle.h"

#include <QQmlEngine>
#include <QQmlInfo>
#include <exception>

namespace orvane {

ProviderHandleBase::ProviderHandleBase(Binding binding, QObject *parent)
    : QObject(parent), m_binding(std::move(binding))
{}

ProviderHandleBase::~ProviderHandleBase() = default;

void ProviderHandleBase::setKey(const QVariant &key)
{
    if (key == m_key)
        return;
    m_key = key;
    emit keyChanged();
    attach();
}

QObject *ProviderHandleBase::controllerObject() const
{
    auto element = m_subscription.element();
    return element ? element->notifierObject() : nullptr;
}

void ProviderHandleBase::componentComplete()
{
    m_complete = true;
    attach();
}

// The new member is held before the old one is let go, so moving between
// keys never drops and rebuilds a member that both share.
void ProviderHandleBase::attach()
{
    if (!m_complete)
        return;
    Subscription previous = std::move(m_subscription);
    ProviderContainer *container = ProviderContainer::of(qmlEngine(this));
    if (!container) {
        qmlWarning(this) << "no provider container is exposed to this engine";
    } else if (!container->registry().contains(m_binding.definition)) {
        qmlWarning(this) << "provider '" << m_binding.name << "' is not registered in this container";
    } else {
        try {
            auto element = m_binding.resolve(*container, m_key);
            if (element) {
                const quint64 id =
                    element->addListener([this] { announceController(); }, detail::Element::OnInstanceChange);
                m_subscription = Subscription(element, id);
            }
        } catch (const std::exception &e) {
            qmlWarning(this) << e.what();
        }
    }
    previous.close();
    announceController();
}

void ProviderHandleBase::announceController()
{
    QObject *now = controllerObject();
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
