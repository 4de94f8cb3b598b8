/*
 * Joins a request path from fixed texts and ids, putting a slash before each part; ids go through
 * pathSegment, which either throws or encodes them, so that an id stays a single segment.
 */
#include "features/attachments/api/api_path.h"

#include "core/errors/api_exception.h"

#include <QUrl>

namespace orvane {

namespace {
[[noreturn]] void refuse(const QString &message)
{
    throw ApiException(QStringLiteral("INVALID_ID"), message);
}
} // namespace

QString pathSegment(const QString &id)
{
    if (id.isEmpty())
        refuse(QStringLiteral("标识为空，无法请求"));
    if (id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('\\')))
        refuse(QStringLiteral("标识含有“/”，无法请求"));
    // Percent-encoding leaves dots as they are, so these two would be read as steps within the
    // path.
    if (id == QLatin1String(".") || id == QLatin1String(".."))
        refuse(QStringLiteral("标识不合法，无法请求"));
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString apiPath(std::initializer_list<PathPart> parts)
{
    QString out;
    for (const PathPart &part : parts) {
        out += QLatin1Char('/');
        // Fixed text is added unencoded: the text items and the id "a b" give /items/a%20b.
        out += part.isId ? pathSegment(part.text) : part.text;
    }
    return out;
}

} // namespace orvane
