#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane {

class ClockTimer;

// Beside a list that reuses its rows (`reuseItems: true`): once the list has
// stood still for `delay` ms, the rows its pool keeps for the next scroll are
// let go.
//
// A list builds the rows at the place it goes to before it releases the rows
// it leaves, so a jump (the opening at the first unread, a reply's target)
// leaves a whole screen of rows in the pool, and Qt keeps them until the
// list is told not to reuse rows. A scroll needs a row or two in the pool,
// and it refills the pool itself as rows scroll out.
class RowPoolDrain : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged FINAL)
    Q_PROPERTY(int delay READ delay WRITE setDelay NOTIFY delayChanged FINAL)

public:
    explicit RowPoolDrain(QObject *parent = nullptr);
    ~RowPoolDrain() override;

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    int delay() const { return m_delay; }
    void setDelay(int delay);

signals:
    void viewChanged();
    void delayChanged();

private slots:
    void restart();

private:
    void drain();

    QPointer<QQuickItem> m_view;
    int m_delay = 1000;
    std::unique_ptr<ClockTimer> m_timer;
    QMetaObject::Connection m_moved;
    QMetaObject::Connection m_counted;
};

} // namespace orvane
