#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>
#include <initializer_list>
#include <optional>

namespace orvane {

// HTTP header fields in the order they were first set. Names compare without
// regard to case: setting a name again replaces its value in place.
class HttpHeaders {
public:
    using Entry = QPair<QString, QString>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Entry> entries);

    void set(const QString &name, const QString &value);
    void remove(QStringView name);
    std::optional<QString> value(QStringView name) const;
    bool contains(QStringView name) const { return indexOf(name) >= 0; }

    const QList<Entry> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }

    bool operator==(const HttpHeaders &) const = default;

private:
    qsizetype indexOf(QStringView name) const;
    QList<Entry> m_entries;
};

} // namespace orvane
