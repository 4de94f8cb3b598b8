#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace orvane {

// Which texts may be handed to the system's link opener. The text is trimmed;
// it is accepted only when it is not empty, does not begin with "-" (so it can
// never be read as a command-line option), parses as an absolute URL whose
// lower-case scheme is one of `schemes`, and, for http and https, names a host.
// Returns the parsed URL, or nothing when the text is refused.
std::optional<QUrl> parseOpenableLink(const QString &text, const QStringList &schemes);

// The schemes the bridge accepts (tel is accepted but only a host opener serves it).
const QStringList &bridgeLinkSchemes();
// The schemes the desktop opener is given: http, https and mailto.
const QStringList &desktopLinkSchemes();

// The text form of a link as it is handed on (fully percent-encoded).
QString linkText(const QUrl &url);

} // namespace orvane
