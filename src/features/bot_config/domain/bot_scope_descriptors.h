#pragma once

// The sixteen permission scopes a bot can hold, in the order the pages list
// them, with what each page needs to know of one.

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane::botconfig {

struct BotScopeDescriptor {
    QString id;
    QString label;
    bool defaultAtCreation = false;
    bool sensitive = false;
    bool generalCapability = false;
};

const QList<BotScopeDescriptor> &botScopeDescriptors();
// The label of the scope, or the id itself when it is not in the table.
QString botScopeDisplayLabel(const QString &scope);
// The scopes a new bot starts with, in table order.
QStringList defaultCreationScopes();
// Whether the table lists the scope as a general capability.
bool isGeneralCapabilityScope(const QString &scope);

} // namespace orvane::botconfig
