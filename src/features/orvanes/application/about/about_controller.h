#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace orvane::orvanes {

struct AboutState {
    QString versionLabel;
    bool bypassProxy = false;
    bool perfOverlay = false;
    QString serviceHost;
    friend bool operator==(const AboutState &, const AboutState &) = default;
};

// The proxy rule a person pastes into their proxy tool: one line, no spaces.
QString directProxyRule(const QString &serviceHost);

// The about and diagnostics page: the version, the proxy bypass and the
// frame-rate overlay (both process-wide, kept across launches), and the rule
// that sends the service's host past a proxy.
class AboutController : public ORVANE_NOTIFIER(AboutState) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through AboutHandle")
    Q_PROPERTY(QString versionLabel READ versionLabel NOTIFY versionChanged FINAL)
    Q_PROPERTY(bool bypassProxy READ bypassProxy NOTIFY proxyChanged FINAL)
    Q_PROPERTY(QString bypassSubtitle READ bypassSubtitle NOTIFY proxyChanged FINAL)
    Q_PROPERTY(bool perfOverlay READ perfOverlay NOTIFY overlayChanged FINAL)
    Q_PROPERTY(QString proxyRule READ proxyRule CONSTANT FINAL)

public:
    AboutController() = default;
    ~AboutController() override;
    AboutState build(Ref &ref) override;

    QString versionLabel() const { return state().versionLabel; }
    bool bypassProxy() const { return state().bypassProxy; }
    QString bypassSubtitle() const;
    bool perfOverlay() const { return state().perfOverlay; }
    QString proxyRule() const { return directProxyRule(state().serviceHost); }

    Q_INVOKABLE void toggleBypassProxy();
    Q_INVOKABLE void togglePerfOverlay();

signals:
    void versionChanged();
    void proxyChanged();
    void overlayChanged();

private:
    void follow();
    void unsubscribe();

    int m_bypassToken = 0;
    int m_overlayToken = 0;
};

inline const NotifierProvider<AboutController> aboutProvider{QStringLiteral("about"), AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(AboutHandle, orvane::orvanes::AboutController, aboutProvider)

} // namespace orvane::orvanes
