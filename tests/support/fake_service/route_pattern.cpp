/*
 * Splits a pattern at its slashes once, in the constructor, and then compares a path with it
 * segment by segment, decoding what the captures match.
 */
#include "support/fake_service/route_pattern.h"

#include "support/fake_service/fake_http.h"

namespace orvane::test {

namespace {
bool isCapture(const QString &segment)
{
    // The size test leaves "{}" a literal.
    return segment.size() > 2 && segment.startsWith(u'{') && segment.endsWith(u'}');
}
} // namespace

RoutePattern::RoutePattern(QString pattern) : m_text(std::move(pattern))
{
    if (m_text.isEmpty())
        return;
    m_segments = m_text.split(u'/');
    for (const auto &s : m_segments) {
        if (!isCapture(s))
            ++m_literals;
    }
}

bool RoutePattern::match(const QString &path, QHash<QString, QString> *params) const
{
    if (m_text.isEmpty())
        return true;
    // A leading slash gives an empty first segment on both sides, so "/tasks/{id}" has three
    // segments, two of them literal.
    const QStringList parts = path.split(u'/');
    if (parts.size() != m_segments.size())
        return false;
    QHash<QString, QString> captured;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &want = m_segments[i];
        if (isCapture(want)) {
            if (parts[i].isEmpty())
                return false;
            captured.insert(want.mid(1, want.size() - 2), decodePathSegment(parts[i]));
        } else if (want != parts[i]) {
            return false;
        }
    }
    // A failed match leaves params untouched.
    if (params)
        *params = std::move(captured);
    return true;
}

} // namespace orvane::test
