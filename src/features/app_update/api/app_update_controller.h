#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/app_update/domain/app_release_info.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {
class ProviderRegistry;
}

namespace orvane::appupdate {

// Whether a newer build exists, and the update prompt. The automatic check
// (which the shell's updater spaces and whose failures it logs) says nothing
// but the prompt; the manual check answers with a dialog, the prompt or the
// error toast, and does nothing while a prompt is on screen. The app's prompt host
// shows what `promptRequested` and `infoRequested` ask for and reports
// `promptClosed`. "下载安装包" opens only an https address, whose host the
// prompt shows.
class AppUpdateController : public ORVANE_NOTIFIER(int) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through AppUpdateHandle")
    Q_PROPERTY(bool promptOpen READ promptOpen NOTIFY promptChanged FINAL)
    Q_PROPERTY(QString promptTitle READ promptTitle NOTIFY promptChanged FINAL)
    Q_PROPERTY(QString promptSubtitle READ promptSubtitle NOTIFY promptChanged FINAL)
    Q_PROPERTY(QString notes READ notes NOTIFY promptChanged FINAL)
    Q_PROPERTY(QString sizeLine READ sizeLine NOTIFY promptChanged FINAL)
    Q_PROPERTY(bool mandatory READ mandatory NOTIFY promptChanged FINAL)
    Q_PROPERTY(QString downloadHost READ downloadHost NOTIFY promptChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged FINAL)

public:
    int build(Ref &ref) override;

    // The automatic check's steps after its spacing: fails as the service,
    // the bridge or the answer fails.
    QCoro::Task<> automaticCheck();
    Q_INVOKABLE void manualCheck();
    // "稍后": puts the release's build off for 24 hours, then closes the prompt.
    Q_INVOKABLE void later();
    // "下载安装包": the prompt stays open.
    Q_INVOKABLE void download();
    // The prompt host: the prompt is gone.
    Q_INVOKABLE void promptClosed();
    // Asks for the prompt of this release (what both checks end in).
    void presentRelease(AppReleaseInfo release, QString appLabel);

    bool promptOpen() const { return m_promptOpen; }
    QString promptTitle() const;
    QString promptSubtitle() const;
    QString notes() const;
    QString sizeLine() const;
    bool mandatory() const { return m_release && m_release->mandatory; }
    QString downloadHost() const;
    QString errorText() const { return m_error; }

signals:
    void promptChanged();
    void errorChanged();
    void promptRequested();
    void infoRequested(const QString &title, const QString &body);
    void closeRequested();

private:
    QCoro::Task<> runManual();
    QCoro::Task<> openAddress(QString address);
    void setError(const QString &text);

    std::optional<AppReleaseInfo> m_release;
    QString m_appLabel;
    QString m_error;
    bool m_promptOpen = false;
};

inline const NotifierProvider<AppUpdateController> appUpdateProvider{QStringLiteral("appUpdate")};
ORVANE_PROVIDER_HANDLE(AppUpdateHandle, orvane::appupdate::AppUpdateController, appUpdateProvider)

// The automatic check of `controller`, for the shell's updater; nothing once it is gone.
QCoro::Task<> runAutomaticUpdateCheck(QPointer<AppUpdateController> controller);

void registerAppUpdateProviders(ProviderRegistry &registry);

} // namespace orvane::appupdate
