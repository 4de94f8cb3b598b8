/*
 * Turns a snapshot of counters into the ordered tiles of the deck, and a tile into its spoken
 * name. The functions keep no changing state, so equal counters give equal tiles. toolDeck decides
 * tone, tag and count for each card, and toolTileAccessibleName later reads only what was stored
 * in the tile.
 */
#include "features/blueprints/application/library/tool_deck_rules.h"

namespace orvane::blueprints {

namespace {

int positive(std::optional<int> n)
{
    // Since -1 hides the number, a missing value and a zero look alike: nullopt and 0 both give
    // -1, while 4 stays 4.
    return n && *n >= 1 ? *n : -1;
}

} // namespace

bool transferActive(const QString &status)
{
    static const QStringList ended{QStringLiteral("completed"), QStringLiteral("rejected"), QStringLiteral("cancelled"),
                                   QStringLiteral("failed")};
    // Lower-casing makes "Completed" count as ended; a status outside the list, even an empty one,
    // counts as active.
    return !ended.contains(status.toLower());
}

QList<ToolTile> toolDeck(const ToolDeckCounters &c)
{
    QList<ToolTile> tiles;

    ToolTile favorites{QStringLiteral("blueprint-favorites"), QStringLiteral("收藏蓝图"), QStringLiteral("star"),
                       ToolTone::warning, 1};
    favorites.count = positive(c.favorites);
    tiles.append(favorites);

    ToolTile cards{QStringLiteral("blueprint-character-cards"), QStringLiteral("角色卡库"), QStringLiteral("palette"),
                   ToolTone::accent, 1};
    cards.count = positive(c.characterCards);
    tiles.append(cards);

    ToolTile photo{QStringLiteral("blueprint-photo-annotate"), QStringLiteral("相册标注"), QStringLiteral("eye"),
                   c.photoFailed >= 1 ? ToolTone::danger : ToolTone::accent, 1};
    // Pending beats failed for the tag, but the card's tone looks at failures alone: 2 pending and
    // 1 failed give a danger card with the accent tag "保存中 2".
    if (c.photoPending >= 1) {
        photo.tag = QStringLiteral("保存中 %1").arg(c.photoPending);
        photo.tagTone = ToolTone::accent;
    } else if (c.photoFailed >= 1) {
        photo.tag = QStringLiteral("重试 %1").arg(c.photoFailed);
        photo.tagTone = ToolTone::danger;
    } else if (c.photoSucceeded >= 1) {
        photo.tag = QStringLiteral("已存 %1").arg(c.photoSucceeded);
        photo.tagTone = ToolTone::success;
    }
    tiles.append(photo);

    int active = 0;
    for (const QString &status : c.transferStatuses)
        active += transferActive(status) ? 1 : 0;
    ToolTile transfer{QStringLiteral("blueprint-transfer"), QStringLiteral("隔空快传"), QStringLiteral("send"),
                      active >= 1 ? ToolTone::accent : ToolTone::success, 2};
    // With "transferring" and "completed" the tag reads "传输 1"; with nothing active the card keeps
    // its success tone and has no tag.
    if (active >= 1) {
        transfer.tag = QStringLiteral("传输 %1").arg(active);
        transfer.tagTone = ToolTone::accent;
    }
    tiles.append(transfer);

    ToolTile reminders{QStringLiteral("blueprint-reminders"), QStringLiteral("提醒事项"), QStringLiteral("clock"),
                       c.remindersOverdue >= 1 ? ToolTone::danger : ToolTone::accent, 2};
    if (c.remindersOverdue >= 1) {
        reminders.tag = QStringLiteral("逾期 %1").arg(c.remindersOverdue);
        reminders.tagTone = ToolTone::danger;
    } else if (c.remindersToday >= 1) {
        reminders.tag = QStringLiteral("今日 %1").arg(c.remindersToday);
        reminders.tagTone = ToolTone::accent;
    } else {
        // The pending count appears only when nothing is overdue or due today, so this card has
        // either a tag or a count.
        reminders.count = positive(c.remindersPending);
    }
    tiles.append(reminders);
    return tiles;
}

QString toolTileAccessibleName(const ToolTile &tile)
{
    if (!tile.tag.isEmpty())
        return tile.title + QStringLiteral("，") + tile.tag;
    if (tile.count >= 0)
        return tile.title + QStringLiteral("，") + QString::number(tile.count);
    return tile.title;
}

int toolDeckGap(double windowWidth)
{
    // The limit itself belongs to the wide side: 429.5 gives 8 and 430 gives 10.
    return windowWidth < 430 ? 8 : 10;
}

} // namespace orvane::blueprints
