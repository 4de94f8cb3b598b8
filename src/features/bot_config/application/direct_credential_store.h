#pragma once

// What the detail page keeps on this device for a bot whose model runs here:
// its token and model key. The store that keeps them in the keychain belongs
// to the on-device bots; without a signed-in user the seam below holds
// nothing and refuses to keep anything, so no token is ever taken for stored.

#include "core/errors/api_exception.h"
#include "core/media/prepared_upload.h"
#include "core/providers/provider.h"
#include "core/time/iso8601.h"
#include "features/bots/api/bot_models.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::botconfig {

struct DirectCredential {
    QString botId;
    QString botToken;
    QString provider = QStringLiteral("deepseek");
    QString baseUrl;
    QString apiKey;
    QString model;
    bots::BotByokReasoningEffort reasoningEffort = bots::BotByokReasoningEffort::off;
    qint64 maxOutputTokens = 8192;
    std::optional<double> temperature;
    std::optional<qint64> contextWindowOverride;
    std::optional<qint64> apiDeclaredContextWindow;
    Instant updatedAt{};
    bool operator==(const DirectCredential &) const = default;

    // A token, a key and a model, each non-blank.
    bool hasCompleteConfig() const
    {
        return !botToken.trimmed().isEmpty() && !apiKey.trimmed().isEmpty() && !model.trimmed().isEmpty();
    }
    // The key as a hint: "••••" below 20 characters, else "•••" and its last four.
    QString maskedKey() const;
};

class DirectCredentialStore {
public:
    virtual ~DirectCredentialStore() = default;
    // Every stored credential by bot id; a failed read throws (it never reads as "none").
    virtual QCoro::Task<QHash<QString, DirectCredential>> load() = 0;
    virtual QCoro::Task<> upsert(DirectCredential credential) = 0;
    // Forgets the bot's secrets, its saved hall conversation and its entry.
    virtual QCoro::Task<> remove(QString botId) = 0;
    // Forgets the bot's saved hall conversation and its local metrics.
    virtual QCoro::Task<> forgetSession(QString botId) = 0;
    // The bot's secret is still in clear text in the store's file: moving it
    // into the keychain failed (checked after load()).
    virtual bool keptInClearText(const QString &botId) const
    {
        Q_UNUSED(botId);
        return false;
    }
};

class UnsuppliedDirectCredentialStore final : public DirectCredentialStore {
public:
    QCoro::Task<QHash<QString, DirectCredential>> load() override { co_return {}; }
    QCoro::Task<> upsert(DirectCredential) override { co_return refuse(); }
    QCoro::Task<> remove(QString) override { co_return; }
    QCoro::Task<> forgetSession(QString) override { co_return; }

private:
    [[noreturn]] static void refuse()
    {
        throw ApiException(QStringLiteral("CLIENT_STORAGE_FAILED"), QStringLiteral("本机暂不能保存端侧 Bot 凭证。"));
    }
};

// The on-device bots' own store (keychain and private folder) for the signed-in user.
std::shared_ptr<DirectCredentialStore> makeDirectCredentialStore(Ref &ref);

inline const Provider<DirectCredentialStore> directCredentialStoreProvider{QStringLiteral("botConfigDirectCredentials"),
                                                                           makeDirectCredentialStore};

// New tokens of on-device bots that this device could not store yet, by bot
// id: kept for the rest of the session, so that the next save stores them
// instead of making yet another token (the old one no longer works).
struct UnstoredBotTokens {
    QHash<QString, QString> tokens;
};

inline const Provider<UnstoredBotTokens> unstoredBotTokensProvider{
    QStringLiteral("botConfigUnstoredTokens"), [](Ref &) { return std::make_shared<UnstoredBotTokens>(); }};

// Prepares a cropped avatar file for upload; a test may put the unsupported
// one in its place.
class BotAvatarPreparer {
public:
    virtual ~BotAvatarPreparer() = default;
    virtual QCoro::Task<PreparedUpload> prepare(QString croppedPath) = 0;
};

class UnsuppliedBotAvatarPreparer final : public BotAvatarPreparer {
public:
    QCoro::Task<PreparedUpload> prepare(QString) override
    {
        throw ApiException(QStringLiteral("UNSUPPORTED"), QStringLiteral("当前设备不支持这项操作。"));
        co_return PreparedUpload();
    }
};

// The media bridge's preparation, as for the account's own avatar.
std::shared_ptr<BotAvatarPreparer> makeBotAvatarPreparer(Ref &ref);

inline const Provider<BotAvatarPreparer> botAvatarPreparerProvider{QStringLiteral("botConfigAvatarPreparer"),
                                                                   makeBotAvatarPreparer};

} // namespace orvane::botconfig
