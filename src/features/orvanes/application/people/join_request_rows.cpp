/*
 * Maps a join request and its busy flag to the named roles a list delegate reads, by handing
 * KeyedListModel a key function (the request id) and one getter for each role. Optional request
 * fields become empty strings here, so a getter yields no null.
 */
#include "features/orvanes/application/people/join_request_rows.h"

#include "features/orvanes/application/manage/orvane_manage_rules.h"

namespace orvane::orvanes {

JoinRequestRows::JoinRequestRows()
    : KeyedListModel<JoinRequestRow>(
          [](const JoinRequestRow &r) { return r.request.id; },
          {{"requestId", [](const JoinRequestRow &r) { return QVariant(r.request.id); }},
           {"displayName", [](const JoinRequestRow &r) { return QVariant(r.request.displayName); }},
           {"avatarPreset",
            [](const JoinRequestRow &r) { return QVariant(r.request.avatarPreset.value_or(QString())); }},
           {"noteText",
            [](const JoinRequestRow &r) {
                // Trimming comes before the emptiness test, so a note of blanks counts as none and
                // gets no prefix; " hi " becomes "说明：hi".
                const QString note = r.request.note.value_or(QString()).trimmed();
                return QVariant(note.isEmpty() ? QString() : QStringLiteral("说明：") + note);
            }},
           {"requestedText",
            [](const JoinRequestRow &r) {
                return QVariant(QStringLiteral("申请于 ") + orvaneTimeFull(r.request.requestedAt));
            }},
           {"busy", [](const JoinRequestRow &r) { return QVariant(r.busy); }}})
{}

} // namespace orvane::orvanes
