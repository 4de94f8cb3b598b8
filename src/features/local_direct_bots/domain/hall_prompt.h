#pragma once

// The hall as the model sees it: a flat snapshot of each hall message and the
// text blocks of a hall turn's user message (the sender's preceding messages,
// the message that triggered the bot, or a sticker reaction on the bot's own
// message). Everything inserted here comes from users or from the service, so
// every inserted value has the structural tag names neutralised, and names,
// titles, ids and keys are reduced to one clean line. Lengths count UTF-16
// code units. Pure functions; only the short clock reads the local time zone.

#include <QMap>
#include <QString>
#include <QStringList>
#include <boost/json/object.hpp>
#include <optional>

namespace orvane::localdirect {

struct CanonicalSender {
    QString id;
    QString displayName;
    QString kind = QStringLiteral("HUMAN"); // "BOT" or "HUMAN"
    bool operator==(const CanonicalSender &) const = default;
};

struct CanonicalReplySummary {
    QString senderId;
    QString senderName;
    QString senderKind = QStringLiteral("HUMAN");
    QString kind = QStringLiteral("OTHER");
    QString textPreview;
    bool unavailable = false;
    bool operator==(const CanonicalReplySummary &) const = default;
};

struct CanonicalAttachmentInfo {
    QString attachmentId;
    QString fileName;
    bool operator==(const CanonicalAttachmentInfo &) const = default;
};

struct CanonicalReactionEntry {
    QString symbol;
    int count = 0;
    bool operator==(const CanonicalReactionEntry &) const = default;
};

struct CanonicalMessageSnapshot {
    QString id;
    std::optional<qint64> seq;              // none for 0 or less
    QString kind = QStringLiteral("OTHER"); // "TEXT", "IMAGE", …, or "OTHER"
    std::optional<CanonicalSender> sender;
    boost::json::object body;
    std::optional<CanonicalAttachmentInfo> attachment;
    QStringList mentions;
    bool mentionAll = false;
    std::optional<CanonicalReplySummary> replyTo;
    QList<CanonicalReactionEntry> reactions;
    bool recalled = false;
    QString createdAt; // UTC, "2024-05-01T08:30:00.000Z" (microseconds when there are any)
    bool operator==(const CanonicalMessageSnapshot &) const = default;
};

// Every opening or closing tag of the hall's structural tags (any letter
// case, any attributes) with its "<" and ">" turned into "‹" and "›".
// Idempotent; a text without such a tag comes back unchanged.
QString escapeCanonicalStructuralTags(const QString &text);

// Escaped, line breaks and runs of white space folded to one blank, control
// characters dropped, trimmed.
QString sanitizeUntrustedSingleLine(const std::optional<QString> &text);

std::optional<QString> lookupCanonicalStickerLabel(const QString &key);
QString formatCanonicalStickerDescription(const QString &key);

std::optional<QString> extractMessageAttachmentId(const CanonicalMessageSnapshot &snapshot);
std::optional<QString> extractMessageFileName(const CanonicalMessageSnapshot &snapshot);

QString formatCanonicalMessageBody(const CanonicalMessageSnapshot &snapshot,
                                   const std::optional<QString> &voiceTranscript = std::nullopt);
QString formatSpeakerTag(const std::optional<CanonicalSender> &sender);
// "HH:mm" in the local time zone.
QString formatShortClock(const QString &iso);
QString formatCanonicalMessageLine(const CanonicalMessageSnapshot &snapshot,
                                   const std::optional<QString> &voiceTranscript = std::nullopt);
QString formatReplyLine(const CanonicalReplySummary &reply, const std::optional<QString> &replyVoiceTranscript);

std::optional<QString> buildPreambleBlock(const QList<CanonicalMessageSnapshot> &snapshots,
                                          const QMap<QString, QString> &transcriptsByAttachmentId);
QString buildCurrentTriggerBlock(const QString &conversationId, const QStringList &notes,
                                 const CanonicalMessageSnapshot &trigger,
                                 const std::optional<QString> &replyVoiceTranscript,
                                 const std::optional<QString> &voiceTranscript);
// The user message of a hall turn: the preamble, a blank line and the trigger
// block, or the trigger block alone.
QString buildHallUserTurn(const std::optional<QString> &preamble, const QString &currentTrigger);
QString buildReactionTriggerBlock(const QString &actorName, const QStringList &addedSymbols,
                                  const QString &conversationId, const CanonicalMessageSnapshot &target);

} // namespace orvane::localdirect
