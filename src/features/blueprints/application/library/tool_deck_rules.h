#pragma once

// The tools deck of the blueprint library: five entry cards and what each
// shows at its right (a status tag, a count, or a chevron).

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::blueprints {

// What the deck's counters are read from; a source without a value yet is none.
struct ToolDeckCounters {
    std::optional<int> favorites;
    std::optional<int> characterCards;
    int photoPending = 0;
    int photoFailed = 0;
    int photoSucceeded = 0;
    // The statuses of the transfer sessions ("transferring", "completed", …).
    QStringList transferStatuses;
    int remindersOverdue = 0;
    int remindersToday = 0;
    int remindersPending = 0;
};

// The tint of a card or of its tag (none: the tag takes the card's).
enum class ToolTone { none, accent, warning, danger, success };

// One card.
struct ToolTile {
    QString key;
    QString title;
    QString icon;
    ToolTone tone = ToolTone::accent;
    int row = 1;
    QString tag;                       // empty: no tag
    ToolTone tagTone = ToolTone::none; // none: the card's tint
    int count = -1;                    // -1: no count
    bool operator==(const ToolTile &) const = default;
};

// A transfer is active unless it has ended (completed, rejected, cancelled, failed).
bool transferActive(const QString &status);
QList<ToolTile> toolDeck(const ToolDeckCounters &counters);
// What a screen reader says for a card: its title, then its tag or count.
QString toolTileAccessibleName(const ToolTile &tile);
// The gap between the cards and between the rows.
int toolDeckGap(double windowWidth);

} // namespace orvane::blueprints
