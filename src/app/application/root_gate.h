#pragma once

#include "core/auth/auth_providers.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// What the window shows under everything pushed on the root navigator.
enum class RootPage { splash, signIn, shell };

// Splash while the stored session is restored (and nothing was known before),
// the home shell while a session exists, sign-in otherwise, also when the
// restore failed. A reload that still holds the last answer keeps its page.
// The gate is only the root navigator's first page: pages pushed above it
// stay when it changes.
RootPage rootPageOf(const AsyncValue<std::optional<AuthSession>> &auth);

class RootGateController : public ORVANE_NOTIFIER(orvane::RootPage) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("comes from its handle")
    Q_PROPERTY(Page page READ page NOTIFY pageChanged FINAL)

public:
    // RootPage as QML reads it.
    enum class Page {
        splash = int(RootPage::splash),
        signIn = int(RootPage::signIn),
        shell = int(RootPage::shell),
    };
    Q_ENUM(Page)

    RootGateController();
    RootPage build(Ref &ref) override { return ref.select(authControllerProvider, rootPageOf); }
    Page page() const { return static_cast<Page>(state()); }

signals:
    void pageChanged();
};

inline const NotifierProvider<RootGateController> rootGateProvider{"rootGate"};
ORVANE_PROVIDER_HANDLE(RootGateHandle, orvane::RootGateController, rootGateProvider)

} // namespace orvane
