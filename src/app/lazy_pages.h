#pragma once

#include "shared/widgets/route/lazy_component.h"

// The pages and layers the window reaches only on the way: each is compiled,
// with the modules it imports, when it is first shown or pushed, so that the
// first page pays for itself alone.

namespace orvane {

// The gate's pages: the splash while the stored session is restored, sign-in
// without a session, the home shell with one.
class SplashPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SplashPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Identity/AuthSplashPage.qml"), parent)
    {}
};
class SignInPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SignInPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/App/GateSignInPage.qml"), parent)
    {}
};
class ShellPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ShellPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/App/GateShellPage.qml"), parent)
    {}
};
// The tray's icon while this computer serves as a local host: the platform
// module it comes from loads the widgets library, which nothing else needs.
class DesktopTrayIconComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DesktopTrayIconComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/App/DesktopTrayIcon.qml"), parent)
    {}
};
// A legal document over the whole window (documentId).
class LegalDocumentPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LegalDocumentPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Legal/LegalDocumentPage.qml"), parent)
    {}
};

// The layers of a signed-in session: the notification banners (with what
// they open) and the bot interactions over every page.
class SessionBannersComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SessionBannersComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/App/SessionBanners.qml"), parent)
    {}
};
class BotInteractionLayerComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BotInteractionLayerComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Bots/GlobalBotInteractionHost.qml"), parent)
    {}
};
// The bot pages the banners open (an AppBotPages).
class SessionBotPagesComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SessionBotPagesComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/App/SessionBotPages.qml"), parent)
    {}
};
// A task's detail above the shell, opened from a banner (taskId).
class BannerTaskPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BannerTaskPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/App/BannerTaskDetailPage.qml"), parent)
    {}
};
// A new task for one assignee (initialAssigneeIds).
class CreateTaskPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CreateTaskPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Tasks/CreateTaskPage.qml"), parent)
    {}
};

} // namespace orvane
