#pragma once

#include "shared/widgets/route/orvane_route.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The one pop guard of a page or sheet: it attaches itself to the route it
// lies on. While `dirty` every maybe-pop of that route (back buttons,
// swipe-back, the escape key) is refused and turned into one question; while
// `locked` (a save in flight, a prompt that must be answered) the route cannot
// be left and nothing is asked. `dirty` is a binding over the page's fields,
// so it is re-evaluated whenever one of them changes.
class UnsavedChangesGuard : public QQuickItem, public PopGuard {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dirty READ dirty WRITE setDirty NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool locked READ locked WRITE setLocked NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool leaveConfirmed READ leaveConfirmed NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool asking READ asking NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool popAllowed READ popAllowed NOTIFY stateChanged FINAL)
    Q_PROPERTY(int questionCount READ questionCount NOTIFY stateChanged FINAL)

public:
    explicit UnsavedChangesGuard(QQuickItem *parent = nullptr);
    ~UnsavedChangesGuard() override;

    bool dirty() const { return m_dirty; }
    void setDirty(bool on);
    bool locked() const { return m_locked; }
    void setLocked(bool on);
    bool leaveConfirmed() const { return m_confirmed; }
    bool asking() const { return m_asking; }
    int questionCount() const { return m_questions; }

    // May the route be popped now.
    static bool mayPop(bool locked, bool confirmed, bool dirty) { return !locked && (confirmed || !dirty); }
    bool popAllowed() const override { return mayPop(m_locked, m_confirmed, m_dirty); }
    void popRefused(const QVariant &result) override;

    // The answer to the question (true: discard the changes).
    void answer(bool discard, const QVariant &result);

signals:
    void stateChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void attachToRoute();

    bool m_dirty = false;
    bool m_locked = false;
    bool m_confirmed = false;
    bool m_asking = false;
    int m_questions = 0;
    QPointer<OrvaneRoute> m_route;
};

} // namespace orvane
