/*
 * Creates the item synchronously through a local incubator, whose setInitialState() records and
 * places it, then checks the result before handing it over.
 */
#include "shared/widgets/page_host/bound_item.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlIncubator>
#include <QQmlInfo>

namespace orvane {
namespace {

class PlacingIncubator : public QQmlIncubator {
public:
    explicit PlacingIncubator(const std::function<void(QQuickItem &)> &place)
        : QQmlIncubator(QQmlIncubator::Synchronous), m_place(place)
    {}
    QPointer<QQuickItem> item;

protected:
    // A root of another type leaves item null and is never placed, which makeBoundItem() detects
    // afterwards.
    void setInitialState(QObject *object) override
    {
        item = qobject_cast<QQuickItem *>(object);
        if (!item)
            return;
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
        m_place(*item);
    }

private:
    // A reference is enough, as the incubator lives only within the makeBoundItem() call that
    // received the callback.
    const std::function<void(QQuickItem &)> &m_place;
};

} // namespace

QQuickItem *makeBoundItem(QQmlComponent &component, QQuickItem &host, const std::function<void(QQuickItem &)> &place)
{
    QQmlContext *context = component.creationContext();
    if (!context)
        context = qmlContext(&host);
    if (!context) {
        qmlWarning(&host) << "no context to make the item in";
        return nullptr;
    }
    PlacingIncubator incubator(place);
    component.create(incubator, context);
    QObject *object = incubator.object();
    if (!incubator.isReady() || !object) {
        qmlWarning(&host, incubator.errors());
        incubator.clear();
        return nullptr;
    }
    if (!incubator.item) {
        // Creation succeeded here, so the unwanted object has no other owner and must be deleted
        // before returning null.
        delete object;
        qmlWarning(&host) << "the component's root is not an Item";
        return nullptr;
    }
    return incubator.item;
}

} // namespace orvane
