#pragma once

// What a bot asks of one person: an approval, questions, or a plan review.
// Read-only records; the client sends back only an answer.

#include "core/json/json_fwd.h"
#include "core/json/shared_json_object.h"
#include "core/time/iso8601.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane::bots {

// `unknown` is a kind this client does not understand: it is shown read-only
// and never answered.
enum class BotInteractionKind { approval, question, planReview, unknown };
enum class BotInteractionStatus { pending, resolved, expired, cancelled };
enum class BotApprovalCategory { command, file, network, tool };

QString interactionKindWire(BotInteractionKind kind);
QString interactionKindLabel(BotInteractionKind kind);
QString interactionStatusWire(BotInteractionStatus status);
QString interactionStatusLabel(BotInteractionStatus status);
QString approvalCategoryWire(BotApprovalCategory category);
QString approvalCategoryLabel(BotApprovalCategory category);

// Must be a string ("botInteraction.kind"); unknown text gives `unknown`.
BotInteractionKind parseInteractionKind(JsonValue value);
// Must be a string ("botInteraction.status"); unknown text gives cancelled.
BotInteractionStatus parseInteractionStatus(JsonValue value);

struct BotQuestionOption {
    QString label;
    std::optional<QString> description;
    bool operator==(const BotQuestionOption &) const = default;
    static BotQuestionOption fromJson(JsonObject o);
};

struct BotQuestionItem {
    QString id;
    QString question;
    std::optional<QString> header;
    std::optional<QString> detail;
    QList<BotQuestionOption> options;
    bool multiSelect = false;
    bool operator==(const BotQuestionItem &) const = default;
    static BotQuestionItem fromJson(JsonObject o);
};

struct BotInteractionItem {
    QString id;
    QString orvaneId;
    QString botName;
    QString conversationId;
    BotInteractionKind kind = BotInteractionKind::approval;
    QString kindWire; // as received (shown for an unknown kind)
    BotInteractionStatus status = BotInteractionStatus::pending;
    QString title;
    SharedJsonObject payload; // never empty after reading: {} when there was none
    Instant expiresAt{};
    Instant createdAt{};
    bool operator==(const BotInteractionItem &) const = default;

    static BotInteractionItem fromJson(JsonObject o);
    // The same from an owned object (a realtime event).
    static BotInteractionItem fromJson(const boost::json::object &o);

    std::optional<QString> command() const { return optString("command"); }
    std::optional<QString> cwd() const { return optString("cwd"); }
    std::optional<QString> filePath() const { return optString("filePath"); }
    std::optional<QString> diffPreview() const { return optString("diffPreview"); }
    QString toolName() const { return optString("toolName").value_or(QString()); }
    BotApprovalCategory category() const;
    QString engine() const { return optString("engine").value_or(QStringLiteral("agent")); }
    QString summary() const { return optString("summary").value_or(QString()); }
    QString planMarkdown() const { return optString("planMarkdown").value_or(QString()); }
    bool allowSessionOption() const;
    bool allowFreeText() const;
    QList<BotQuestionItem> questions() const;

private:
    std::optional<QString> optString(std::string_view key) const;
};

} // namespace orvane::bots
