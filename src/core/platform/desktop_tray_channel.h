#pragma once

// The desktop tray channel runs both ways. The application's native side
// serves the client's calls on the channel itself (the machine id, the
// keep-alive icon, a folder dialog); the client serves the native side's
// calls (asking to quit) through the handler it sets here.

#include "core/platform/platform_channels.h"

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

namespace orvane::desktoptray {

inline QString channelName()
{
    return QStringLiteral("orvane/desktop_tray");
}

// The client's side: one handler at a time; a later one replaces it.
void setClientHandler(MethodHandler handler);
void clearClientHandler();
bool hasClientHandler();

// Called by the native side: the client's answer, null without a handler.
QCoro::Task<QVariant> callClient(QString method, QVariantMap args = {});

} // namespace orvane::desktoptray
