#pragma once

#include "core/providers/provider_container.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace orvane {

// A page's hold on one provider's controller. Pages use the typed handles
// that ORVANE_PROVIDER_HANDLE declares (see typed_handle.h), whose
// `controller` property has the controller's own type:
//
//   TaskDetailHandle { id: detail; key: root.taskId }
//   Text { text: detail.controller ? detail.controller.title : ""; textFormat: Text.PlainText }
//
// While the handle lives the controller is watched, so an auto-dispose member
// stays; when the page (and with it the handle) goes, the member may go after
// the turn. `controller` is null while no key is set, while the provider is
// not registered in the engine's container (a warning says so) or while its
// build failed; it changes only when the instance changes (another key, or a
// change of what the controller's build watches), never on a refresh.
class ProviderHandleBase : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    Q_PROPERTY(QVariant key READ key WRITE setKey NOTIFY keyChanged FINAL)

public:
    // What a handle is bound to: a provider or family definition.
    struct Binding {
        const void *definition = nullptr;
        QString name;
        std::function<std::shared_ptr<detail::Element>(ProviderContainer &, const QVariant &key)> resolve;
    };
    template <typename P> static Binding bind(const P &definition)
    {
        return Binding{&definition, definition.name(),
                       [&definition](ProviderContainer &container, const QVariant &key) {
                           return definition.resolveIn(container, key);
                       }};
    }

    ~ProviderHandleBase() override;

    QVariant key() const { return m_key; }
    void setKey(const QVariant &key);
    // The current controller instance, or null.
    QObject *controllerObject() const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void keyChanged();
    void controllerChanged();

protected:
    ProviderHandleBase(Binding binding, QObject *parent);

private:
    void attach();
    void announceController();

    Binding m_binding;
    QVariant m_key;
    bool m_complete = false;
    Subscription m_subscription;
    QPointer<QObject> m_announced;
    bool m_announcedAny = false;
};

} // namespace orvane
