#pragma once

// The one showing of a newly created token: a dialog on the window's root
// navigator with the token and the client configuration built from it. Its
// content is compiled for the engine, not for the page that asked, so the
// dialog stays whole when that page goes; nothing of it is logged.

#include <QString>
#include <QVariantMap>

class QQmlEngine;

namespace orvane {
class OrvaneNavigator;
class OrvanePromise;
} // namespace orvane

namespace orvane::settings {

// The dialog's options as the kit's dialog view reads them: the title and
// subtitle, 480 wide, a tap outside does nothing, the content with the token
// and the configuration (its "我已保存" closes it online or not).
QVariantMap createdPatDialogOptions(QQmlEngine *engine, const QString &apiBase, const QString &token);

// Opens it on `root`; null when there is no navigator.
OrvanePromise *showCreatedPatToken(OrvaneNavigator *root, const QString &apiBase, const QString &token);

} // namespace orvane::settings
