/*
 * Validates the service base address, derives the realtime address from it, and builds request
 * URLs from the two. Parsing throws on anything unusable, so an existing AppConfig has an absolute
 * http or https base without a loopback host. The proxy preference below is separate: a
 * process-wide observable loaded once from UiPrefs and written back when it changes.
 */
#include "core/config/app_config.h"

#include "build_config.h"
#include "core/actions/action_state.h"
#include "core/storage/ui_prefs.h"

namespace orvane {
namespace {

// Encodes names and values separately, so a separator inside a value cannot split it: ("q", "a b")
// and ("t", "x&y") give q=a%20b&t=x%26y.
QString encodeQuery(const QueryParams &items)
{
    QString out;
    for (const auto &[name, value] : items) {
        // Each pair adds at least "=", so a non-empty result means a pair came before.
        if (!out.isEmpty())
            out += QLatin1Char('&');
        out += QString::fromLatin1(QUrl::toPercentEncoding(name)) + QLatin1Char('=') +
               QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return out;
}

} // namespace

AppConfig AppConfig::parse()
{
    return parse(QStringLiteral(ORVANE_API_BASE));
}

AppConfig AppConfig::parse(const QString &configured)
{
    QString text = configured.trimmed();
    if (text.isEmpty())
        throw ConfigFormatException(QStringLiteral("API_BASE 不能为空"));
    // Removes one trailing slash so that appended paths such as "/realtime" do not start with two.
    if (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        throw ConfigFormatException(QStringLiteral("API_BASE 不是合法的绝对地址：") + configured);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        throw ConfigFormatException(QStringLiteral("API_BASE 只支持 http/https：") + configured);
    // QUrl drops the brackets of an IPv6 host; the loopback test knows both forms.
    if (isLoopbackHost(url.host()))
        throw ConfigFormatException(QStringLiteral("正式发布包禁止指向本机调试地址：") + configured);

    // Only scheme and path change; host and port carry over. An https base with path "/api" gives
    // wss with "/api/realtime".
    QUrl realtime = url;
    realtime.setScheme(scheme == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    realtime.setPath(url.path() + QStringLiteral("/realtime"));
    return AppConfig(text, realtime.toString(QUrl::FullyEncoded));
}

bool AppConfig::isLoopbackHost(const QString &host)
{
    const QString h = host.trimmed().toLower();
    return h == QLatin1String("localhost") || h == QLatin1String("127.0.0.1") || h == QLatin1String("::1") ||
           h == QLatin1String("[::1]");
}

QUrl AppConfig::resolve(const QString &path, const QueryParams &query) const
{
    // Plain concatenation after a base whose trailing slash was cut, so path should start with
    // "/".
    QUrl url(m_apiBase + path);
    if (!query.isEmpty()) {
        url.setQuery(encodeQuery(query), QUrl::StrictMode);
    }
    return url;
}

QUrl AppConfig::realtimeUri(const std::optional<QString> &since, const QString &token) const
{
    QueryParams items{{QStringLiteral("token"), token}};
    // An empty cursor is treated like none, which keeps a bare "since=" out of the URL.
    if (since && !since->isEmpty())
        items.append({QStringLiteral("since"), *since});
    QUrl url(m_realtimeBase);
    url.setQuery(encodeQuery(items), QUrl::StrictMode);
    return url;
}

Observable<bool> &DesktopNetworkPrefs::bypassProxy()
{
    // The lambda runs once, on first use. Catching inside it lets the static finish initialising
    // with false instead of throwing to the caller.
    static Observable<bool> value([] {
        try {
            return UiPrefs::readBypassSystemProxy();
        } catch (...) {
            return false;
        }
    }());
    return value;
}

void DesktopNetworkPrefs::setBypassProxy(bool value)
{
    // set() reports whether the value changed, so the file is written only for a real change.
    // Observers see the new value before it is stored.
    if (bypassProxy().set(value))
        spawnDetached(nullptr, UiPrefs::writeBypassSystemProxy(value), "store the proxy choice");
}

} // namespace orvane
