#include "features/transfer/data/webrtc/gst/webrtcbin_ice_servers.h"

#include <QUrl>

namespace orvane::transfer::webrtc {
namespace {

struct IceUrl {
    QString scheme; // stun, turn or turns
    QString host;   // an IPv6 address keeps its brackets
    int port = 0;
    QString transport;
};

// "scheme:host[:port][?transport=udp|tcp]" (RFC 7064/7065), also with "//" after the colon.
std::optional<IceUrl> parseIceUrl(const QString &url)
{
    const qsizetype colon = url.indexOf(u':');
    if (colon <= 0)
        return std::nullopt;
    IceUrl parsed;
    parsed.scheme = url.left(colon).toLower();
    if (parsed.scheme != u"stun" && parsed.scheme != u"turn" && parsed.scheme != u"turns")
        return std::nullopt;
    QString rest = url.mid(colon + 1);
    if (rest.startsWith(QStringLiteral("//")))
        rest = rest.mid(2);
    const qsizetype question = rest.indexOf(u'?');
    if (question >= 0) {
        for (const QString &pair : rest.mid(question + 1).split(u'&', Qt::SkipEmptyParts)) {
            if (pair.startsWith(QStringLiteral("transport=")))
                parsed.transport = pair.mid(10).toLower();
        }
        rest = rest.left(question);
    }
    if (!parsed.transport.isEmpty() && parsed.transport != u"udp" && parsed.transport != u"tcp")
        return std::nullopt;
    QString portText;
    if (rest.startsWith(u'[')) {
        const qsizetype end = rest.indexOf(u']');
        if (end < 0)
            return std::nullopt;
        parsed.host = rest.left(end + 1);
        const QString after = rest.mid(end + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(u':'))
                return std::nullopt;
            portText = after.mid(1);
        }
    } else {
        const qsizetype portColon = rest.indexOf(u':');
        parsed.host = portColon < 0 ? rest : rest.left(portColon);
        if (portColon >= 0)
            portText = rest.mid(portColon + 1);
    }
    if (parsed.host.isEmpty() || parsed.host.contains(u'@') || parsed.host.contains(u'/'))
        return std::nullopt;
    if (portText.isEmpty()) {
        parsed.port = parsed.scheme == u"turns" ? 5349 : 3478;
    } else {
        bool ok = false;
        parsed.port = portText.toInt(&ok);
        if (!ok || parsed.port < 1 || parsed.port > 65535 || portText.startsWith(u'+'))
            return std::nullopt;
    }
    return parsed;
}

QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

WebRtcBinIceServers webRtcBinIceServers(const QList<IceServer> &servers)
{
    WebRtcBinIceServers mapped;
    for (const IceServer &server : servers) {
        for (const QString &url : server.urls) {
            const auto parsed = parseIceUrl(url.trimmed());
            if (!parsed)
                continue;
            const QString hostPort = parsed->host + u':' + QString::number(parsed->port);
            if (parsed->scheme == u"stun") {
                if (!mapped.stunServer)
                    mapped.stunServer = QStringLiteral("stun://") + hostPort;
                continue;
            }
            if (!server.username || !server.credential)
                continue; // webrtcbin takes no TURN server without credentials
            QString uri = parsed->scheme + QStringLiteral("://") + encoded(*server.username) + u':' +
                          encoded(*server.credential) + u'@' + hostPort;
            if (!parsed->transport.isEmpty())
                uri += QStringLiteral("?transport=") + parsed->transport;
            mapped.turnServers.append(uri);
        }
    }
    return mapped;
}

} // namespace orvane::transfer::webrtc
