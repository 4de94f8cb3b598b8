#pragma once

#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_reminders.h"

#include <QString>

namespace orvane::test {

class FakeService;
struct FakeAccount;

// The demo data of the development service, as it makes it at every start:
// the demo space with its tasks, blueprints and schedules, files, friends,
// the hall and a direct chat, bots, persona cards, notifications, reminders, the
// cloud files and the compute credits with their ledger. `startTag` (letters
// and digits) makes the ids of this start's tasks, items, events, messages and
// notifications its own, so that a client that kept an earlier start's
// snapshots by id never takes them for these; empty keeps the plain ids.
// `hallMessages` is the length of the demo hall's history (see seedDemoChat);
// `reminderAfterSeconds` is when the due-soon demo reminder fires (see seedDemoReminders).
// Returns the id of the demo on-device bot (empty without one).
QString seedDevelopmentDemo(FakeService &service, const FakeAccount &demo, const QString &startTag,
                            int hallMessages = kDemoHallMessages, int reminderAfterSeconds = kDemoReminderAfterSeconds);

// The user's personal access tokens, one of each status: an active one for
// every space, an expired one for the first space, a revoked one.
void seedDemoTokens(FakeService &service, const QString &userId);

// About forty tasks completed over the last three months, in the demo space
// and between the demo user and their friends, confirmed by members with
// profile stickers and by the duty bot (called by seedDevelopmentDemo).
void seedDemoReceipts(FakeService &service, const FakeAccount &demo, const QString &startTag);

// A new task of the demo space assigned to the demo user by 林小满, with its
// notification and realtime event: its id, or empty without the space.
QString assignDemoTicket(FakeService &service, const QString &demoId);

// A tag for this start: the start time in milliseconds, in base 36.
QString newStartTag();

} // namespace orvane::test
