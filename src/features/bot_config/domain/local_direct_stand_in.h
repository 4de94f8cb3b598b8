#pragma once

// What the create page needs of the on-device model bots before their module
// lands: the providers' defaults, the context-window rule, the endpoint rule
// and the credential record. The on-device module's own types replace these
// one for one; nothing else of the bot pages depends on how they are made.

#include "features/bots/domain/bot_models.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <optional>

namespace orvane::botconfig {

// The six model providers, in the same order and with the same wire values
// as the hosted ones.
using LocalDirectProvider = bots::BotByokProvider;
QString localDirectProviderLabel(LocalDirectProvider p);
QString localDirectProviderSubtitle(LocalDirectProvider p);
QString localDirectDefaultModel(LocalDirectProvider p);
QString localDirectDefaultBaseUrl(LocalDirectProvider p);
QString localDirectKeyHint(LocalDirectProvider p);

struct ResolvedContextWindow {
    qint64 tokens = 0;
    QString source; // "user_override", "api_declared" or "official_catalog"
    bool operator==(const ResolvedContextWindow &) const = default;
};
std::optional<qint64> lookupOfficialModelContextWindow(const QString &model);
// A value outside 8192..2000000 counts as absent.
std::optional<ResolvedContextWindow>
resolveContextWindowStrict(const QString &model, std::optional<qint64> userOverride, std::optional<qint64> apiDeclared);

bool isLoopbackHost(const QString &host);
// The refusal of an endpoint (no host; plain http off this computer), or none.
std::optional<QString> endpointRefusal(const QUrl &uri);

} // namespace orvane::botconfig
