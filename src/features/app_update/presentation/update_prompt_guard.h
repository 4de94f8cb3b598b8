#pragma once

#include "shared/widgets/route/orvane_route.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::appupdate {

// Keeps the route it lies on from being popped while `locked` (a mandatory
// update's prompt): the close button, the escape key and the back gesture
// all ask the route to pop, and are refused.
class UpdatePromptGuard : public QQuickItem, public PopGuard {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool locked READ locked WRITE setLocked NOTIFY lockedChanged FINAL)

public:
    explicit UpdatePromptGuard(QQuickItem *parent = nullptr);
    ~UpdatePromptGuard() override;

    bool locked() const { return m_locked; }
    void setLocked(bool locked);

    bool popAllowed() const override { return !m_locked; }
    void popRefused(const QVariant &) override {}

signals:
    void lockedChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void attachToRoute();
    QPointer<OrvaneRoute> m_route;
    bool m_locked = false;
};

} // namespace orvane::appupdate
