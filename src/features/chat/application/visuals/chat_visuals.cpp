/*
 * Answers the views' questions about emoji, stickers and times, taking the string keys that the
 * views hold. A key is first parsed into its enum value, which then selects the text or look; a
 * key that does not parse gives an empty text, or the idle mood without accessory. The section
 * table is built once and shared by the calls that read it.
 */
#include "features/chat/application/visuals/chat_visuals.h"

#include "features/chat/application/visuals/chat_visual_rules.h"
#include "features/chat/application/visuals/conversation_time_label.h"
#include "features/chat/domain/chat_emoji.h"

#include <chrono>

namespace orvane::chat {

QList<EmojiSectionEntry> ChatVisuals::emojiSections() const
{
    // Built on the first call and kept for the life of the process, so titles keep the value they
    // had then. Callers get a QList copy that shares its data.
    static const QList<EmojiSectionEntry> sections = [] {
        QList<EmojiSectionEntry> out;
        for (const ChatEmojiSection &section : chatEmojiSections()) {
            EmojiSectionEntry entry{section.title, {}};
            for (ChatEmoji emoji : section.emoji)
                entry.keys.append(chatEmojiKey(emoji));
            out.append(entry);
        }
        return out;
    }();
    return sections;
}

EmojiSectionEntry ChatVisuals::emojiSectionAt(int index) const
{
    // The call returns a temporary list; binding it to a const reference keeps it alive until the
    // function returns.
    const QList<EmojiSectionEntry> &sections = emojiSections();
    return index >= 0 && index < sections.size() ? sections[index] : EmojiSectionEntry{};
}

QString ChatVisuals::emojiLabel(const QString &key) const
{
    const auto emoji = parseChatEmoji(key);
    return emoji ? chatEmojiLabel(*emoji) : QString();
}

QString ChatVisuals::emojiGlyph(const QString &key) const
{
    const auto emoji = parseChatEmoji(key);
    return emoji ? chatEmojiGlyph(*emoji) : QString();
}

QString ChatVisuals::stickerLabel(const QString &key) const
{
    const auto sticker = parseChatSticker(key);
    return sticker ? chatStickerLabel(*sticker) : QString();
}

QString ChatVisuals::stickerMood(const QString &key) const
{
    const auto sticker = parseChatSticker(key);
    return sticker ? stickerLook(*sticker).mood : QStringLiteral("idle");
}

QString ChatVisuals::stickerAccessory(const QString &key) const
{
    const auto sticker = parseChatSticker(key);
    return sticker ? stickerLook(*sticker).accessory : QStringLiteral("none");
}

QStringList ChatVisuals::onlyEmojiKeys(const QString &text) const
{
    QStringList out;
    if (const auto list = onlyEmoji(text)) {
        for (ChatEmoji emoji : *list)
            out.append(chatEmojiKey(emoji));
    }
    return out;
}

double ChatVisuals::emojiOnlySize(int count) const
{
    // One emoji gets 112, two get 84, three or more 68. A count of zero or below also gets 112.
    return count <= 1 ? 112 : count == 2 ? 84 : 68;
}

QString ChatVisuals::timeLabel(const QDateTime &time) const
{
    // An invalid time has no meaningful milliseconds since the epoch, so it gives an empty label
    // instead of a made-up date.
    if (!time.isValid())
        return {};
    const Instant instant{std::chrono::milliseconds(time.toMSecsSinceEpoch())};
    return conversationTimeLabel(instant);
}

} // namespace orvane::chat
