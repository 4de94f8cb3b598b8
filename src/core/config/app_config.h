#pragma once

#include "core/providers/observable.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <optional>
#include <stdexcept>

namespace orvane {

// Query parameters in the order they are sent.
using QueryParams = QList<QPair<QString, QString>>;

// A malformed build setting. The message is the user-facing Chinese text.
class ConfigFormatException : public std::runtime_error {
public:
    explicit ConfigFormatException(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The service configuration: the API base fixed at build time and the
// realtime URL derived from it. Immutable once parsed.
class AppConfig {
public:
    // Parses the compiled-in API_BASE.
    static AppConfig parse();
    // Parses the given text as the API base (tests, tools).
    static AppConfig parse(const QString &apiBase);
    static bool isLoopbackHost(const QString &host);

    const QString &apiBase() const { return m_apiBase; }
    const QString &realtimeBase() const { return m_realtimeBase; }

    // apiBase + path as a URL; a non-empty query map replaces the query.
    QUrl resolve(const QString &path, const QueryParams &query = {}) const;
    // The realtime URL with token, then since when a cursor is given.
    QUrl realtimeUri(const std::optional<QString> &since, const QString &token) const;

    QString toString() const { return QStringLiteral("AppConfig(apiBase: ") + m_apiBase + QLatin1Char(')'); }

private:
    AppConfig(QString apiBase, QString realtimeBase)
        : m_apiBase(std::move(apiBase)), m_realtimeBase(std::move(realtimeBase))
    {}
    QString m_apiBase;
    QString m_realtimeBase;
};

// The desktop network preference: whether native HTTP and websocket
// connections bypass the system proxy.
class DesktopNetworkPrefs {
public:
    // Created on first use from the preference file (false on any error).
    static Observable<bool> &bypassProxy();
    // Changes the value and stores it without waiting; the same value does nothing.
    static void setBypassProxy(bool value);
};

} // namespace orvane
