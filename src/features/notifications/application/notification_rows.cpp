/*
 * Turns the flat notification list into rows sorted by day group and keeps them in step with it. A
 * rebuild sorts the whole list and notes where each group ends; append and reword then rely on
 * those ends and on the row keys to touch only the rows concerned.
 */
#include "features/notifications/application/notification_rows.h"

#include "core/time/orvane_time.h"
#include "features/notifications/domain/notification_texts.h"

#include <algorithm>
#include <array>

namespace orvane::notifications {

NotificationRow NotificationRow::from(const NotificationEntry &entry, const std::optional<QString> &viewer)
{
    const AppNotification &n = entry.notification;
    NotificationRow r;
    const NotificationText text = n.describe(viewer);
    const NotificationVisual visual = notificationVisualForType(n.type);
    r.notificationId = n.id;
    r.type = n.type;
    r.title = text.title;
    r.body = text.body;
    r.iconLabel = iconLabelForNotificationType(n.type);
    r.timeText = OrvaneTime::precise(n.createdAt);
    r.dayGroup = entry.dayGroup;
    r.groupStart = entry.groupStart;
    // The cast goes through the number, so both tone enums must give the same number to the same
    // tone.
    r.tone = NotificationDetail::Tone(int(visual.tone));
    r.icon = visual.icon;
    r.unread = n.unread();
    const auto actor = n.actorDisplayName();
    const auto preset = n.avatarPreset();
    r.hasActor = actor || preset;
    r.actorName = actor.value_or(QStringLiteral("通知"));
    r.avatarPreset = preset.value_or(QString());
    return r;
}

// Items whose groups run 1, 0, 1 give the order {1, 0}: the first and third items come out first,
// then the second. The pointers reach into items, which must not change until the entries are
// copied out.
std::vector<NotificationEntry> groupedEntries(const NotificationItems &items, const DayGroupBounds &bounds)
{
    // Three groups at most, in the order their first items appear.
    std::array<std::vector<const AppNotification *>, 3> members;
    std::array<int, 3> order{};
    int groups = 0;
    qsizetype place = 0;
    for (const AppNotification &n : items) {
        // The place advances for skipped items too, as it is the item's position in the list.
        if (!items.isFirstOfId(n, place++))
            continue;
        const int g = bounds.groupOf(n.createdAt);
        if (members[size_t(g)].empty()) {
            order[size_t(groups++)] = g;
            members[size_t(g)].reserve(size_t(items.size()));
        }
        members[size_t(g)].push_back(&n);
    }
    std::vector<NotificationEntry> out;
    out.reserve(size_t(items.size()));
    for (int i = 0; i < groups; ++i) {
        const auto &group = members[size_t(order[size_t(i)])];
        const QString label = DayGroupBounds::label(order[size_t(i)]);
        bool first = true;
        for (const AppNotification *n : group) {
            out.push_back({*n, label, first});
            first = false;
        }
    }
    return out;
}

NotificationRows::NotificationRows(Viewer viewer, QObject *parent)
    : m_model(
          [](const NotificationEntry &r) { return r.notification.id; },
          {{"row",
            [viewer](const NotificationEntry &r) { return QVariant::fromValue(NotificationRow::from(r, viewer())); }},
           {"dayGroup", [](const NotificationEntry &r) { return QVariant(r.dayGroup); }}},
          parent)
{}

void NotificationRows::clear()
{
    // Without bounds built() is false, so the next list is rebuilt and not patched.
    m_bounds.reset();
    m_groups.clear();
    m_model.apply({});
}

void NotificationRows::rebuild(const NotificationItems &items, Instant now)
{
    m_bounds.emplace(now);
    m_groups.clear();
    std::vector<NotificationEntry> entries = groupedEntries(items, *m_bounds);
    for (int i = 0; i < int(entries.size()); ++i) {
        if (entries[size_t(i)].groupStart)
            m_groups.push_back({entries[size_t(i)].dayGroup, i});
        // A group's first entry opens its range above, so back() exists here; groups of 2 and 3
        // rows end at 2 and 5.
        m_groups.back().end = i + 1;
    }
    m_model.apply(std::move(entries));
}

// Needs an earlier rebuild, as m_bounds is read unchecked.
void NotificationRows::append(const QList<AppNotification> &fresh)
{
    // Each new item joins the end of its day group, or opens a new group
    // after the others.
    std::vector<std::vector<NotificationEntry>> joining(m_groups.size());
    for (const AppNotification &n : fresh) {
        const QString label = m_bounds->labelOf(n.createdAt);
        auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const GroupRange &g) { return g.label == label; });
        if (it == m_groups.end()) {
            // A new group starts as an empty range at the end of the last one; that emptiness
            // marks its first item as the group's start.
            m_groups.push_back({label, m_groups.empty() ? 0 : m_groups.back().end});
            joining.emplace_back();
            it = m_groups.end() - 1;
        }
        const size_t g = size_t(it - m_groups.begin());
        joining[g].push_back({n, label, joining[g].empty() && it->end == (g == 0 ? 0 : m_groups[g - 1].end)});
    }
    // From the last group back, so that the places of the earlier ones hold.
    for (size_t g = m_groups.size(); g-- > 0;) {
        if (joining[g].empty())
            continue;
        // Take ends 2 and 5, with one row joining the first group and two the second: the two go
        // in at 5, giving 2 and 7, then the one at 2, giving 3 and 8.
        const int at = m_groups[g].end;
        const int added = int(joining[g].size());
        m_model.insertRows(std::move(joining[g]), at);
        for (size_t later = g; later < m_groups.size(); ++later)
            m_groups[later].end += added;
    }
}

void NotificationRows::reword(const NotificationItems &items, const QSet<QString> &ids)
{
    QSet<QString> left = ids;
    for (const AppNotification &n : items) {
        // An id is taken off at its first item, so a later duplicate cannot overwrite the row.
        if (!left.remove(n.id))
            continue;
        const int at = m_model.indexOfKey(n.id);
        if (at < 0)
            continue;
        NotificationEntry entry = m_model.rows()[size_t(at)];
        entry.notification = n;
        m_model.replace(std::move(entry));
        if (left.isEmpty())
            break;
    }
}

} // namespace orvane::notifications
