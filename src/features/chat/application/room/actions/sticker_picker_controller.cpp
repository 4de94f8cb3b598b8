/*
 * Holds the sticker panel's tab and its recently used emoji, and hands picked keys on through a
 * signal. The recent list is read from the preferences lazily, when a list accessor or an emoji
 * pick first needs it. An emoji pick then updates the list in memory, refreshes the row model and
 * writes the keys back, while a sticker key is only checked and passed on.
 */
#include "features/chat/application/room/actions/sticker_picker_controller.h"

#include "core/actions/action_state.h"
#include "core/storage/ui_prefs.h"
#include "features/chat/application/room/actions/reaction_rules.h"
#include "shared/design/motion/haptics.h"

#include <QPointer>

namespace orvane::chat {

StickerPickerController::StickerPickerController(QObject *parent)
    : QObject(parent), m_rows([](const RecentEmojiRow &r) { return r.key; },
                              {{"key", [](const RecentEmojiRow &r) { return QVariant(r.key); }},
                               {"label", [](const RecentEmojiRow &r) { return QVariant(r.label); }},
                               {"glyph", [](const RecentEmojiRow &r) { return QVariant(r.glyph); }}})
{}

void StickerPickerController::setTab(int tab)
{
    if (tab == m_tab || tab < 0 || tab > 1)
        return;
    // Only a switch to the other tab clicks.
    Haptics::play(Haptics::Kind::selectionClick);
    m_tab = tab;
    emit tabChanged();
}

void StickerPickerController::ensureRead()
{
    if (m_read)
        return;
    m_read = true;
    m_recentList = parseRecentEmoji(UiPrefs::readRecentEmoji());
    applyRows();
}

void StickerPickerController::applyRows()
{
    std::vector<RecentEmojiRow> rows;
    for (ChatEmoji e : m_recentList)
        rows.push_back({chatEmojiKey(e), chatEmojiLabel(e), chatEmojiGlyph(e)});
    m_rows.apply(rows);
}

ListModelBase *StickerPickerController::recent()
{
    ensureRead();
    return &m_rows;
}

const QList<ChatEmoji> &StickerPickerController::recentList()
{
    ensureRead();
    return m_recentList;
}

QStringList StickerPickerController::stickerKeys() const
{
    QStringList out;
    for (ChatSticker s : allChatStickers())
        out << chatStickerKey(s);
    return out;
}

QCoro::Task<> StickerPickerController::pickEmoji(QString key)
{
    const std::optional<ChatEmoji> emoji = parseChatEmoji(key);
    // A key that does not parse as an emoji ends here: nothing is announced, listed or saved.
    if (!emoji)
        co_return;
    emit picked(key);
    // The stored list has to be loaded before the pick is merged in. If this were the first
    // access, the merge would start from an empty list and the write below would replace the saved
    // entries.
    ensureRead();
    m_recentList = recentAfterPick(m_recentList, *emoji);
    applyRows();
    emit recentChanged();
    QStringList keys = recentEmojiKeys(m_recentList);
    co_await UiPrefs::writeRecentEmoji(std::move(keys));
}

void StickerPickerController::pickEmojiNow(const QString &key)
{
    spawnDetached(this, pickEmoji(key), "save the recent emoji");
}

void StickerPickerController::pickSticker(const QString &key)
{
    if (parseChatSticker(key))
        emit picked(key);
}

} // namespace orvane::chat
