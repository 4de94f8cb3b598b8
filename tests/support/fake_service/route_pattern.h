#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace orvane::test {

// A path pattern below the API base: literal segments and "{name}" segments,
// each "{name}" matching exactly one non-empty segment ("/tasks/{id}/items/{itemId}").
// An empty pattern matches every path.
class RoutePattern {
public:
    RoutePattern() = default;
    explicit RoutePattern(QString pattern);

    // Matches a path as sent (percent-encoded); captured segments are decoded into params.
    bool match(const QString &path, QHash<QString, QString> *params = nullptr) const;
    // Literal segments count: the pattern with more of them wins over a looser one.
    int literalCount() const { return m_literals; }
    const QString &text() const { return m_text; }

private:
    QString m_text;
    QStringList m_segments;
    int m_literals = 0;
};

} // namespace orvane::test
