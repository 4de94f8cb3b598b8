#include "core/logging/redact.h"

#include <QRegularExpression>

namespace orvane {
namespace {

const QString kMask = QStringLiteral("***");

// A name whose value is a secret: anything ending in token, secret, password,
// passwd or api key. The suffix must end the name, so "max_tokens",
// "tokenPrefix" or "apiKeyMask" are not matched.
QString secretName()
{
    return QStringLiteral(R"re((?i:[A-Za-z0-9_-]*?(?:token|secret|password|passwd|api[_-]?key)))re");
}

QString headerName()
{
    return QStringLiteral(R"re((?i:(?:proxy-)?authorization))re");
}

struct Patterns {
    // Names are matched without regard to case through (?i:...) groups only: a
    // case-insensitive character class that excludes non-ASCII would also
    // exclude 's' and 'k' (U+017F and U+212A fold to them).

    // An absolute URL: ASCII up to whitespace, quotes or angle brackets. JSON
    // writers may escape the slashes ("https:\/\/h\/x"), so "\/" is accepted.
    QRegularExpression url{QStringLiteral(R"re((?<![A-Za-z0-9+.-])(?i:https?|wss?):(?:\\?/){2}[^\s"'<>`{}|^\x{80}-\x{10ffff}]*)re")};

    // "name": "value" in JSON.
    QRegularExpression jsonString{
        QStringLiteral(R"re(("(?:%1|%2)"\s*:\s*)"(?:[^"\\]|\\.)*")re").arg(secretName(), headerName())};
    // \"name\": \"value\" in JSON that was itself put into a JSON string.
    QRegularExpression jsonEscaped{
        QStringLiteral(R"re((\\"(?:%1|%2)\\"\s*:\s*)\\"(?:(?!\\").)*\\")re").arg(secretName(), headerName())};
    // "name": 123456 (a secret written as a number).
    QRegularExpression jsonBare{
        QStringLiteral(R"re(("(?:%1|%2)"\s*:\s*)(?!null\b|true\b|false\b)[^\s,}\]"\[{]+)re").arg(secretName(), headerName())};

    // name: value, as in header dumps and printed maps. The value is quoted or
    // a run of ASCII, so "token: 已过期" stays readable. An authorization
    // value keeps its scheme word inside the mask.
    QRegularExpression colon{
        QStringLiteral(R"re((?<![A-Za-z0-9_-])((?:%1|%2)\s*:\s*)(?:"[^"\r\n]*"|'[^'\r\n]*'|(?:(?i:bearer|basic|token|digest)\s+)?[^\s"',;)\]}<>\x{80}-\x{10ffff}]+))re")
            .arg(secretName(), headerName())};

    QRegularExpression bearer{QStringLiteral(R"re((\b(?i:bearer)\s+)[A-Za-z0-9\-._~+/]+=*)re")};

    // name=value in queries, form bodies and "key=value" text; the value ends at
    // a separator, whitespace or Chinese punctuation.
    QRegularExpression assign{
        QStringLiteral(R"re((?<![A-Za-z0-9_.-])((?:%1|(?i:key))=)[^\s&"',;)\]}<>#\x{3000}-\x{303f}\x{ff00}-\x{ffef}]+)re")
            .arg(secretName())};

    QRegularExpression jwt{QStringLiteral(R"re(\beyJ[A-Za-z0-9_-]{4,}\.[A-Za-z0-9_-]{4,}\.[A-Za-z0-9_-]*)re")};
};

const Patterns &patterns()
{
    // One set per thread: the writer thread and the event loop both redact.
    thread_local const Patterns p;
    return p;
}

bool isTrailingPunctuation(QChar c)
{
    return c == u'.' || c == u',' || c == u';' || c == u':' || c == u'!' || c == u')' || c == u']';
}

// Keeps scheme, host and path of one URL; masks user info, drops query and fragment.
QString redactUrl(const QString &url)
{
    qsizetype end = url.size();
    while (end > 0 && isTrailingPunctuation(url[end - 1]))
        --end;
    const QString suffix = url.mid(end);
    QString body = url.left(end);

    // Skip "scheme:" and the two (possibly escaped) slashes.
    qsizetype pos = body.indexOf(u':') + 1;
    for (int slashes = 0; slashes < 2 && pos < body.size();) {
        if (body[pos] == u'/')
            ++slashes;
        ++pos;
    }
    qsizetype authorityEnd = pos;
    while (authorityEnd < body.size()) {
        const QChar c = body[authorityEnd];
        if (c == u'/' || c == u'\\' || c == u'?' || c == u'#')
            break;
        ++authorityEnd;
    }
    const qsizetype at = body.lastIndexOf(u'@', authorityEnd - 1);
    if (at >= pos) {
        body.replace(pos, at - pos, kMask);
        authorityEnd += kMask.size() - (at - pos);
    }

    qsizetype cut = -1;
    for (qsizetype i = authorityEnd; i < body.size(); ++i) {
        if (body[i] == u'?' || body[i] == u'#') {
            cut = i;
            break;
        }
    }
    if (cut >= 0 && cut + 1 < body.size() && body.mid(cut + 1) != QStringLiteral("…")) {
        const QChar mark = body[cut];
        body.truncate(cut);
        body += mark;
        body += QStringLiteral("…");
    }
    return body + suffix;
}

QString redactUrls(const QString &text)
{
    QString out;
    qsizetype last = 0;
    auto it = patterns().url.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += redactUrl(m.captured());
        last = m.capturedEnd();
    }
    if (last == 0)
        return text;
    out += QStringView(text).mid(last);
    return out;
}

} // namespace

QString redactSecrets(const QString &text)
{
    const bool hasColon = text.contains(u':');
    const bool hasEquals = text.contains(u'=');
    const bool hasJwt = text.contains(QLatin1String("eyJ"));
    const bool hasBearer = text.contains(QLatin1String("bearer"), Qt::CaseInsensitive);
    if (!hasColon && !hasEquals && !hasJwt && !hasBearer)
        return text; // the common case: plain messages

    const Patterns &p = patterns();
    QString out = text;
    if (hasColon)
        out = redactUrls(out);
    if (hasColon && out.contains(u'"')) {
        out.replace(p.jsonString, QStringLiteral("\\1\"***\""));
        out.replace(p.jsonEscaped, QStringLiteral(R"re(\1\"***\")re"));
        out.replace(p.jsonBare, QStringLiteral("\\1***"));
    }
    if (hasColon)
        out.replace(p.colon, QStringLiteral("\\1***"));
    if (hasBearer)
        out.replace(p.bearer, QStringLiteral("\\1***"));
    if (hasEquals)
        out.replace(p.assign, QStringLiteral("\\1***"));
    if (hasJwt)
        out.replace(p.jwt, kMask);
    return out;
}

} // namespace orvane
