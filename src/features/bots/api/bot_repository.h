/*
 * Declares the request values and the asynchronous calls through which the program reads and
 * changes bots. A caller fills a request, a body function turns it into JSON, and a BotRepository
 * coroutine sends it and returns a model parsed from the reply. The requests differ in what an
 * untouched member means: in an update it is left out, while creating a bot or saving the hosted
 * configuration sends the plain members with their defaults. The provider at the end builds the
 * repository from the shared client, configuration and media bridge.
 */
#pragma once

// The service's bot resources of a space (the list, creating, changing and
// removing bots, tokens, context, the hosted-model configuration and its
// helpers, avatars) and the bot interactions waiting for the signed-in user.
// No state of its own. Every change that succeeds forgets the cached bot list
// of the space before it completes; a failed one leaves it.
//
// Calls that carry a model key refuse a plain-http service in a release build
// before anything is sent: a key never travels unencrypted.

#include "core/config/app_config.h"
#include "core/media/media_bridge.h"
#include "core/media/prepared_upload.h"
#include "core/networking/api_client.h"
#include "core/networking/networking_providers.h"
#include "core/providers/provider.h"
#include "core/wiring/api_client_provider.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/bots/api/bot_models.h"
#include "features/bots/domain/bot_interaction_models.h"

#include <QList>
#include <QString>
#include <boost/json/object.hpp>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::bots {

// Plain members are always sent, optional ones only when they hold something. For the optional
// texts an empty string counts as unset.
struct BotCreateRequest {
    QString name;
    QString description;
    QString personaPrompt;
    QList<BotDuty> duties;
    BotDutyConfigs dutyConfigs;
    bool overhearEnabled = false;
    QStringList scopes;
    QStringList toolCategories;
    std::optional<BotBridgeMode> bridgeMode;
    std::optional<QString> hostId;
    std::optional<QString> localEngine;
    std::optional<QString> localWorkspacePath;
    std::optional<QString> localWorkspaceAlias;
    std::optional<QString> localModel;
    std::optional<BotByokReasoningEffort> localReasoningEffort;
};

// An unset member means "do not change". The bridge mode, host, engine and workspace have no
// member here, so they can be given only at creation.
struct BotUpdateRequest {
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> personaPrompt;
    std::optional<QList<BotDuty>> duties;
    std::optional<BotDutyConfigs> dutyConfigs;
    std::optional<bool> overhearEnabled;
    std::optional<QStringList> scopes;
    std::optional<QStringList> toolCategories;
    std::optional<double> autoCompactThreshold;
    std::optional<OrvaneBotStatus> status;
    std::optional<QString> localModel;
    // Needed because an empty localModel already means "unchanged". Takes precedence if both are
    // set.
    bool clearLocalModel = false;
    std::optional<BotByokReasoningEffort> localReasoningEffort;
    bool clearLocalReasoningEffort = false;
};

// Not a partial change: the plain members are all sent. Start from the stored configuration when
// editing, or these defaults replace what was saved, for example maxSteps 8 over a stored 20.
struct BotByokUpsertRequest {
    bool enabled = true;
    BotByokProvider provider = BotByokProvider::openaiCompatible;
    QString baseUrl;
    QString model;
    // Unset or blank leaves the key out of the request; surrounding blanks are trimmed from one
    // that is sent.
    std::optional<QString> apiKey;
    QString systemPrompt;
    bool triggerOnMention = true;
    bool triggerOnTaskAssigned = false;
    qint64 maxSteps = 8;
    bool webSearchEnabled = false;
    BotByokReasoningEffort reasoningEffort = BotByokReasoningEffort::off;
    qint64 maxOutputTokens = 8192;
    std::optional<qint64> contextWindowOverride;
    bool clearContextWindowOverride = false;
    // Independent of the override above: both can be sent together. It has no clear flag, so null
    // cannot be sent for it.
    std::optional<qint64> apiDeclaredContextWindow;
    bool safetyCheckEnabled = false;
    QString safetyRules;
};

// The request bodies, in the service's member order.
boost::json::object botCreateBody(const BotCreateRequest &r);
boost::json::object botUpdateBody(const BotUpdateRequest &r);
boost::json::object byokUpsertBody(const BotByokUpsertRequest &r);
boost::json::object byokProbeBody(BotByokProvider provider, const QString &baseUrl, const std::optional<QString> &model,
                                  const std::optional<QString> &apiKey, const std::optional<QString> &botId);

// The coroutines take their arguments by value, since a reference could dangle while a request is
// pending; peekList may take one because it finishes before it returns. Failures of the transport
// check arrive as an ApiException when the task is awaited.
class BotRepository {
public:
    // secureKeys: refuse key-bearing calls over plain http (on in a release build).
    BotRepository(std::shared_ptr<ApiClient> api, AppConfig config, std::shared_ptr<MediaBridge> media,
                  bool secureKeys = defaultSecureKeys());

    static bool defaultSecureKeys();
    static QString listPath(const QString &orvaneId);

    QCoro::Task<OrvaneBotList> list(QString orvaneId) const;
    // Empty when no list is cached, which is different from a list without bots.
    std::optional<OrvaneBotList> peekList(const QString &orvaneId) const;
    QCoro::Task<CreatedOrvaneBot> create(QString orvaneId, BotCreateRequest request) const;
    QCoro::Task<OrvaneBot> update(QString orvaneId, QString botId, BotUpdateRequest request) const;
    QCoro::Task<OrvaneBot> remove(QString orvaneId, QString botId) const;
    QCoro::Task<CreatedOrvaneBot> rotateToken(QString orvaneId, QString botId) const;
    QCoro::Task<OrvaneBot> resetContext(QString orvaneId, QString botId) const;
    QCoro::Task<OrvaneBot> upsertByok(QString orvaneId, QString botId, BotByokUpsertRequest request) const;
    QCoro::Task<OrvaneBot> deleteByok(QString orvaneId, QString botId) const;
    // Needs no existing bot: botId is optional. A refused connection can be reported in the
    // result's ok and message, so awaiting without an exception does not mean success.
    QCoro::Task<TestByokConnectionResult> testByokConnection(QString orvaneId, BotByokProvider provider,
                                                             QString baseUrl, QString model,
                                                             std::optional<QString> apiKey,
                                                             std::optional<QString> botId) const;
    QCoro::Task<FetchByokModelsResult> fetchByokModels(QString orvaneId, BotByokProvider provider, QString baseUrl,
                                                       std::optional<QString> apiKey,
                                                       std::optional<QString> botId) const;
    QCoro::Task<OrvaneBot> uploadAvatar(QString orvaneId, QString botId, PreparedUpload upload) const;
    QCoro::Task<OrvaneBot> removeAvatar(QString orvaneId, QString botId) const;

    QCoro::Task<QList<BotInteractionItem>> listPendingInteractions(QString orvaneId) const;
    QCoro::Task<QList<BotInteractionItem>> listAllPendingInteractions() const;
    // idempotencyKey goes along with the request. Repeat the same key when retrying the same
    // answer, and use a new one for a different answer.
    QCoro::Task<BotInteractionItem> respondInteraction(QString id, QString idempotencyKey,
                                                       boost::json::object response) const;

    // The address an upload ticket names, resolved against the API base.
    static QUrl resolveUploadUrl(const QString &apiBase, const QString &url);

private:
    // Throws with code INSECURE_TRANSPORT. upsertByok, testByokConnection and fetchByokModels call
    // it first; a new call that carries a key must do the same.
    void requireSecureKeyTransport() const;

    // Shared, so that a running coroutine can hold its own reference and outlast the repository.
    std::shared_ptr<ApiClient> m_api;
    AppConfig m_config;
    std::shared_ptr<MediaBridge> m_media;
    bool m_secureKeys;
};

// Passes no secureKeys argument, so the build's default decides. The configuration is copied into
// the repository, while the client and the media bridge are shared.
inline const Provider<BotRepository> botRepositoryProvider{
    "botRepository", [](Ref &ref) {
        return std::make_shared<BotRepository>(ref.watch(apiClientProvider), *ref.watch(appConfigProvider),
                                               ref.watch(mediaBridgeProvider));
    }};

} // namespace orvane::bots
