#pragma once

#include "core/providers/provider_container.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// A page's hold on a controller, by provider name and (for a family) key:
//   ProviderHandle { id: detail; provider: "taskDetail"; key: root.taskId }
// While the handle lives the controller is watched, so an auto-dispose member
// stays; when the page (and with it the handle) goes, the member may go after
// the turn. `controller` follows rebuilds (a rebuild makes a new instance) and
// is null while no key is set or the name is unknown (a warning says which).
class ProviderHandle : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString provider READ provider WRITE setProvider NOTIFY providerChanged)
    Q_PROPERTY(QVariant key READ key WRITE setKey NOTIFY keyChanged)
    Q_PROPERTY(QObject *controller READ controller NOTIFY controllerChanged)

public:
    explicit ProviderHandle(QObject *parent = nullptr);
    ~ProviderHandle() override;

    QString provider() const { return m_provider; }
    void setProvider(const QString &provider);
    QVariant key() const { return m_key; }
    void setKey(const QVariant &key);
    QObject *controller() const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void providerChanged();
    void keyChanged();
    void controllerChanged();

private:
    void attach();
    void announceController();

    QString m_provider;
    QVariant m_key;
    bool m_complete = false;
    Subscription m_subscription;
    QPointer<QObject> m_announced;
    bool m_announcedAny = false;
};

} // namespace orvane
