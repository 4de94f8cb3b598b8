/*
 * Decides whether a text is a link that may be opened, and supplies the scheme lists and the text
 * form that go with that decision.
 */
#include "core/media/link_policy.h"

namespace orvane {

std::optional<QUrl> parseOpenableLink(const QString &text, const QStringList &schemes)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('-')))
        return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    // A URL without a scheme is relative, so "example.com/a" is refused rather than completed to
    // http.
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (!schemes.contains(scheme))
        return std::nullopt;
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && url.host().isEmpty())
        return std::nullopt;
    return url;
}

const QStringList &bridgeLinkSchemes()
{
    static const QStringList schemes{QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("mailto"),
                                     QStringLiteral("tel")};
    return schemes;
}

const QStringList &desktopLinkSchemes()
{
    static const QStringList schemes{QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("mailto")};
    return schemes;
}

QString linkText(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

} // namespace orvane
