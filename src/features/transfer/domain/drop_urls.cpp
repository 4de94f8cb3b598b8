#include "features/transfer/domain/drop_urls.h"

#include <QSet>

namespace orvane::transfer {

namespace {

// A decimal number of at most maxDigits digits without a leading zero (a
// lone "0" aside), read from text at pos; -1 when there is none.
int readDecimal(QStringView text, qsizetype &pos, int maxDigits)
{
    const qsizetype start = pos;
    int value = 0;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9' && pos - start < maxDigits) {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
    }
    const qsizetype digits = pos - start;
    if (digits == 0 || (digits > 1 && text[start] == u'0'))
        return -1;
    if (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9')
        return -1; // too many digits
    return value;
}

bool isPrivate(const int (&o)[4])
{
    return o[0] == 10 || (o[0] == 172 && o[1] >= 16 && o[1] <= 31) || (o[0] == 192 && o[1] == 168);
}

// Four dotted octets read from text at pos; false when there are none.
bool readIpv4(QStringView text, qsizetype &pos, int (&octets)[4])
{
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != u'.')
                return false;
            ++pos;
        }
        octets[i] = readDecimal(text, pos, 3);
        if (octets[i] < 0 || octets[i] > 255)
            return false;
    }
    return true;
}

bool isLowerHex(QStringView text)
{
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

// A transfer id is one path segment of letters, digits, '-' and '_'.
bool isPlainSegment(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-' ||
              c == u'_'))
            return false;
    }
    return true;
}

} // namespace

bool isPrivateIpv4Address(QStringView text, bool orLoopback)
{
    qsizetype pos = 0;
    int octets[4];
    if (!readIpv4(text, pos, octets) || pos != text.size())
        return false;
    return isPrivate(octets) || (orLoopback && octets[0] == 127);
}

bool isAcceptableDropUrl(const QString &url, const QString &transferId)
{
    if (!isPlainSegment(transferId))
        return false;
    const QStringView text(url);
    const QLatin1String scheme("http://");
    if (!text.startsWith(scheme))
        return false;
    qsizetype pos = scheme.size();
    int octets[4];
    if (!readIpv4(text, pos, octets) || !(isPrivate(octets) || octets[0] == 127))
        return false;
    if (pos >= text.size() || text[pos] != u':')
        return false;
    ++pos;
    const int port = readDecimal(text, pos, 5);
    if (port < 1 || port > 65535)
        return false;
    const QString rest = QStringLiteral("/drop/") + transferId + QStringLiteral("?token=");
    if (!text.mid(pos).startsWith(rest))
        return false;
    const QStringView token = text.mid(pos + rest.size());
    return token.size() == 32 && isLowerHex(token);
}

QStringList acceptableDropUrls(const QStringList &urls, const QString &transferId)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString &url : urls) {
        if (out.size() >= maxDropUrls)
            break;
        if (seen.contains(url) || !isAcceptableDropUrl(url, transferId))
            continue;
        seen.insert(url);
        out.append(url);
    }
    return out;
}

} // namespace orvane::transfer
