/*
 * Turns a route's plain strings into a list query, leaving a field at its default where the string
 * is empty.
 */
#include "features/reminders/application/reminder_list_route.h"

namespace orvane::reminders {

ReminderListQuery ReminderListRoute::query() const
{
    ReminderListQuery q;
    static const ReminderViewFilter views[] = {ReminderViewFilter::today, ReminderViewFilter::scheduled,
                                               ReminderViewFilter::flagged, ReminderViewFilter::all,
                                               ReminderViewFilter::completed};
    // Matches by wire value; a name that fits none of these views leaves q.view unset here.
    for (ReminderViewFilter v : views)
        if (!view.isEmpty() && wireValue(v) == view)
            q.view = v;
    if (!listId.isEmpty())
        q.listId = listId;
    if (!search.isEmpty())
        q.search = search;
    return q;
}

} // namespace orvane::reminders
