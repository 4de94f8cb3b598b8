#pragma once

// What a personal access token may reach: the twelve scopes in the order the
// create form lists them, and the client configuration text that starts the
// local tool with a new token.

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane::settings {

struct PatScopeDescriptor {
    QString wire;
    QString label;
    QString description;
    bool onByDefault = false;
    // Drawn in the danger colour.
    bool sensitive = false;
};

const QList<PatScopeDescriptor> &patScopeTable();
// The wire values on by default, in table order.
QStringList defaultPatScopes();

inline constexpr int kPatNameMaxLength = 60;
inline constexpr int kPatDefaultExpiryDays = 90;
// The lifetimes offered, in days.
const QList<int> &patExpiryChoices();

// The local tool's configuration for `token`, pretty-printed with two spaces:
// {"mcpServers": {"orvane": {"command", "args", "env": {ORVANE_BASE_URL, ORVANE_PAT}}}}.
QString patClientConfiguration(const QString &apiBase, const QString &token);

} // namespace orvane::settings
