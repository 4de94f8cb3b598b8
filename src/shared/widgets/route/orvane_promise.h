#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The future a modal entry point or a push returns, for C++: it completes
// once, with a decision (the chosen value) or without one (the barrier, the
// close button, a swipe-back), and says so with settledWith. QML declares its
// modals and pushes (orvane_modal_requests.h), which follow it and answer by
// typed signals; C++ awaits it with awaitModal.
class OrvanePromise : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("returned by navigators and modal entry points")
    Q_PROPERTY(bool settled READ isSettled NOTIFY settledWith)
    Q_PROPERTY(bool decided READ isDecided NOTIFY settledWith)
    Q_PROPERTY(QVariant value READ value NOTIFY settledWith)

public:
    explicit OrvanePromise(QObject *parent = nullptr) : QObject(parent) {}

    bool isSettled() const { return m_settled; }
    bool isDecided() const { return m_decided; }
    QVariant value() const { return m_value; }

    // Completes with a chosen value; later calls do nothing.
    void resolve(const QVariant &value);
    // Completes without a decision.
    void dismiss();
    // A promise already completed without a decision, for a request that
    // opened nothing; deleted once the event loop runs again.
    static OrvanePromise *dismissed(QObject *parent);

signals:
    void settledWith(const QVariant &value, bool decided);

private:
    void settle(const QVariant &value, bool decided);

    bool m_settled = false;
    bool m_decided = false;
    QVariant m_value;
};

} // namespace orvane
