#pragma once

// Records of the bots whose model key stays on this computer: the standalone
// bot, the on-device credential of a hall bot, the messages of a thread or a
// hall session, their image attachments and a hall bot's session memory.
//
// Readers are lenient about missing and out-of-range values (each takes its
// default or clamp) but not about types: text of the wrong type throws
// JsonFormatException, and the caller treats the whole record as unreadable.

#include "core/time/iso8601.h"
#include "features/bots/api/bot_models.h"
#include "features/bots/api/bot_runtime_metrics.h"

#include <QList>
#include <QMap>
#include <QString>
#include <boost/json/fwd.hpp>
#include <optional>

namespace orvane::localdirect {

using bots::BotByokReasoningEffort;
using bots::BotRuntimeMetrics;

enum class LocalDirectProvider { deepseek, openaiResponses, openaiCompatible, anthropic, googleGemini, googleVertex };

QList<LocalDirectProvider> allLocalDirectProviders();
QString providerWireId(LocalDirectProvider p);
QString providerLabel(LocalDirectProvider p);
QString providerShortLabel(LocalDirectProvider p);
QString providerDefaultBaseUrl(LocalDirectProvider p);
QString providerDefaultModel(LocalDirectProvider p);
QString providerSubtitle(LocalDirectProvider p);
QString providerKeyHint(LocalDirectProvider p);
// The member whose wire id equals the value; anything else gives deepseek.
LocalDirectProvider parseLocalDirectProvider(const boost::json::value *value);
LocalDirectProvider parseLocalDirectProvider(const QString &wireId);

// The fixed beginnings of Google's two key forms.
inline constexpr const char *kGoogleAiStudioKeyPrefix = "AIza";
inline constexpr const char *kGoogleVertexExpressKeyPrefix = "AQ.";

inline constexpr qint64 kMinOutputTokens = 256;
inline constexpr qint64 kMaxOutputTokens = 131072;
inline constexpr qint64 kDefaultOutputTokens = 8192;

// "ld_" + microseconds since the epoch in base 36 + "_" + 8 random base-36 digits.
QString generateLocalDirectId();

struct LocalDirectImageAttachment {
    QString sha256;
    QString mimeType = QStringLiteral("image/jpeg");
    QString fileName = QStringLiteral("image.jpg");
    std::optional<QString> attachmentId;
    std::optional<QString> base64Data; // held in memory only, never written
    std::optional<QString> deepSeekFileId;

    bool operator==(const LocalDirectImageAttachment &) const = default;
    static LocalDirectImageAttachment fromJson(const boost::json::object &o);
    boost::json::object toJson() const;
};

struct LocalDirectMessage {
    QString id;
    QString role = QStringLiteral("user"); // "user" or "assistant"
    QString content;
    QString reasoning;
    std::optional<QString> reasoningSignature;
    QList<LocalDirectImageAttachment> images;
    Instant createdAt{};
    bool isError = false;

    bool isAssistant() const { return role == QLatin1String("assistant"); }
    // (content + reasoning length) / 2.6 rounded up, + 1024 per image, + 16.
    qint64 estimatedTokens() const;

    struct Changes {
        std::optional<QString> content;
        std::optional<QString> reasoning;
        std::optional<QString> reasoningSignature;
        std::optional<QList<LocalDirectImageAttachment>> images;
        std::optional<bool> isError;
    };
    LocalDirectMessage copyWith(const Changes &c) const;

    bool operator==(const LocalDirectMessage &) const = default;
    static LocalDirectMessage fromJson(const boost::json::object &o);
    boost::json::object toJson() const;
};

struct LocalDirectBot {
    QString id;
    QString name;
    std::optional<QString> avatarPreset;
    LocalDirectProvider provider = LocalDirectProvider::deepseek;
    QString baseUrl;
    QString apiKey;
    QString model;
    QString personaPrompt;
    BotByokReasoningEffort reasoningEffort = BotByokReasoningEffort::off;
    qint64 maxOutputTokens = kDefaultOutputTokens;
    std::optional<double> temperature;
    std::optional<qint64> contextWindowOverride;
    std::optional<qint64> apiDeclaredContextWindow;
    Instant createdAt{};
    Instant updatedAt{};

    struct Changes {
        std::optional<QString> name;
        std::optional<QString> avatarPreset;
        std::optional<LocalDirectProvider> provider;
        std::optional<QString> baseUrl;
        std::optional<QString> apiKey;
        std::optional<QString> model;
        std::optional<QString> personaPrompt;
        std::optional<BotByokReasoningEffort> reasoningEffort;
        std::optional<bool> reasoningEnabled;
        std::optional<qint64> maxOutputTokens;
        std::optional<Instant> updatedAt;
    };
    // The effort of the copy is reasoningEffort when given, else high when
    // reasoningEnabled is true, else off.
    LocalDirectBot copyWith(const Changes &c) const;

    bool operator==(const LocalDirectBot &) const = default;
    static LocalDirectBot fromJson(const boost::json::object &o);
    boost::json::object toJson() const;
};

struct ResolvedContextWindowResult;

struct LocalDirectBotCredential {
    QString botId;
    QString botToken;
    LocalDirectProvider provider = LocalDirectProvider::deepseek;
    QString baseUrl;
    QString apiKey;
    QString model;
    BotByokReasoningEffort reasoningEffort = BotByokReasoningEffort::off;
    qint64 maxOutputTokens = kDefaultOutputTokens;
    std::optional<double> temperature;
    std::optional<qint64> contextWindowOverride;
    std::optional<qint64> apiDeclaredContextWindow;
    Instant updatedAt{};

    struct Changes {
        std::optional<QString> botToken;
        std::optional<QString> apiKey;
        std::optional<Instant> updatedAt;
    };
    LocalDirectBotCredential copyWith(const Changes &c) const;

    LocalDirectBot toDirectBot(const QString &name, const std::optional<QString> &avatarPreset,
                               const QString &personaPrompt) const;
    // botToken, apiKey and model each non-blank.
    bool hasCompleteConfig() const;
    // The only form in which a stored key is shown: "••••" for keys shorter
    // than 20 characters, otherwise "•••" and the last 4 characters.
    QString apiKeyMask() const;
    std::optional<ResolvedContextWindowResult> resolveContextWindow() const;

    bool operator==(const LocalDirectBotCredential &) const = default;
    static LocalDirectBotCredential fromJson(const boost::json::object &o);
    boost::json::object toJson() const;
};

struct LocalDirectSessionRecord {
    QString botId;
    qint64 contextEpoch = 1;
    std::optional<QString> summaryAnchor;
    QList<LocalDirectMessage> turns;
    QMap<QString, QString> deepSeekFileHandles; // image SHA-256 -> DeepSeek file id
    qint64 lastHallSeq = 0;
    std::optional<BotRuntimeMetrics> metrics;
    Instant updatedAt{};

    struct Changes {
        std::optional<QString> summaryAnchor;
        std::optional<QList<LocalDirectMessage>> turns;
        std::optional<QMap<QString, QString>> deepSeekFileHandles;
        std::optional<qint64> lastHallSeq;
        std::optional<BotRuntimeMetrics> metrics;
        std::optional<Instant> updatedAt;
    };
    LocalDirectSessionRecord copyWith(const Changes &c) const;

    bool operator==(const LocalDirectSessionRecord &) const = default;
    static LocalDirectSessionRecord fromJson(const boost::json::object &o);
    boost::json::object toJson() const;
};

// Now in UTC, to the microsecond.
Instant localDirectNow();

} // namespace orvane::localdirect
