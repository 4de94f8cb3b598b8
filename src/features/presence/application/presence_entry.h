#pragma once

#include "features/presence/application/presence_controller.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::presence {

// One user's presence as a label, a dot or an avatar shows it. It asks the
// controller for the user when given both, hears only that user's changes,
// and listens to the minute clock only while it shows a relative time and
// is `active` (its page is on screen).
class PresenceEntry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        orvane::presence::PresenceController *controller READ controller WRITE setController NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY inputsChanged FINAL)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY inputsChanged FINAL)
    // The label: shown or not, its text, and green (online) or tertiary.
    Q_PROPERTY(bool labelShown READ labelShown NOTIFY displayChanged FINAL)
    Q_PROPERTY(QString labelText READ labelText NOTIFY displayChanged FINAL)
    Q_PROPERTY(bool labelOnline READ labelOnline NOTIFY displayChanged FINAL)
    // The dot: only while the client and the user are both online.
    Q_PROPERTY(bool dotShown READ dotShown NOTIFY displayChanged FINAL)

public:
    explicit PresenceEntry(QObject *parent = nullptr);
    ~PresenceEntry() override;

    PresenceController *controller() const { return m_controller; }
    void setController(PresenceController *controller);
    QString userId() const { return m_userId; }
    void setUserId(const QString &userId);
    bool active() const { return m_active; }
    void setActive(bool active);

    bool labelShown() const { return m_labelShown; }
    QString labelText() const { return m_labelText; }
    bool labelOnline() const { return m_labelOnline; }
    bool dotShown() const { return m_dotShown; }
    bool listensToClock() const { return m_clockToken != 0; }

    // Recomputes what is shown from the entry, the client's connectivity and now.
    void refresh();

signals:
    void inputsChanged();
    void displayChanged();

private:
    void bind();
    void syncClock();

    QPointer<PresenceController> m_controller;
    QMetaObject::Connection m_entryConnection;
    QString m_userId;
    bool m_active = true;
    bool m_needsClock = false;
    int m_clockToken = 0;
    int m_onlineToken = 0;
    bool m_labelShown = false;
    QString m_labelText;
    bool m_labelOnline = false;
    bool m_dotShown = false;
};

} // namespace orvane::presence
