// Which new hall messages the room hands to the on-device bots' runner.
#include "features/chat/application/room/hall_handoff.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace orvane;
using namespace orvane::chat;
using namespace std::chrono_literals;

namespace {

// All row times are offsets from this fixed instant, so the results do not depend on the clock.
const Instant kOpened = *parseIso8601(std::string_view("2024-05-01T08:30:00.000Z"));

// The defaults make a row that qualifies for handing over: own sender, made on this device,
// confirmed by a seq. Each case below can then break a single condition.
ChatMessage row(const QString &id, qint64 seq, std::chrono::seconds afterOpen, const QString &sender = "me")
{
    ChatMessage m;
    m.id = id;
    m.seq = seq;
    m.sender = ChatUser{sender, sender};
    m.createdAt = kOpened + afterOpen;
    m.madeHere = true;
    return m;
}

QStringList ids(const QList<ChatMessage> &list)
{
    QStringList out;
    for (const auto &m : list)
        out << m.id;
    return out;
}

} // namespace

TEST(HallHandOff, FirstStateOnlyRecords)
{
    HallHandOffState state{.openedAt = kOpened};
    const QList<ChatMessage> shown{row("a", 1, -1s), row("b", 2, 1s)};
    // Row b was created after the opening and would qualify, yet the first call for a hall only
    // records what is already shown. Otherwise entering the room would hand over messages that
    // were there before.
    const auto first = selectHallHandOff(state, true, shown, "me", false);
    EXPECT_TRUE(first.hydrateMetrics);
    EXPECT_TRUE(first.messages.isEmpty());
    // The same rows again are known; a new one is handed over once.
    const QList<ChatMessage> next{row("a", 1, -1s), row("b", 2, 1s), row("c", 3, 2s)};
    EXPECT_EQ(ids(selectHallHandOff(state, true, next, "me", false).messages), QStringList{"c"});
    EXPECT_TRUE(selectHallHandOff(state, true, next, "me", false).messages.isEmpty());

    // Outside the hall the state is never primed, so row c, which was handed over above, gives
    // nothing here.
    HallHandOffState direct{.openedAt = kOpened};
    selectHallHandOff(direct, false, shown, "me", false);
    EXPECT_FALSE(direct.primed);
    EXPECT_TRUE(selectHallHandOff(direct, false, next, "me", false).messages.isEmpty());
}

TEST(HallHandOff, SelectionTable)
{
    auto pending = row("p", 0, 1s);
    pending.pendingKey = "p";
    auto failed = row("f", 5, 1s);
    failed.failed = true;
    auto recalled = row("r", 6, 1s);
    recalled.recalled = true;
    auto system = row("s", 7, 1s);
    system.kind = ChatMessageKind::system;
    auto image = row("i", 8, 1s);
    image.kind = ChatMessageKind::image;
    auto otherDevice = row("o", 9, 1s);
    otherDevice.madeHere = false;
    auto sticker = row("st", 10, 1s);
    sticker.kind = ChatMessageKind::sticker;
    // The cut-off lies 5 seconds before the opening and is itself excluded: a row at -4 s is
    // handed over, one at -5 s is not. The captionedImages flag holds back an image that belongs
    // to a send with a caption, while an image on its own goes through.
    struct Case {
        const char *name;
        ChatMessage m;
        bool handed;
        bool captionedImages = false;
        QString me = "me";
    } cases[] = {
        {"own new text", row("t", 4, 1s), true},
        {"own sticker", sticker, true},
        {"just after the cut-off", row("e", 4, -4s), true},
        {"at the cut-off", row("c", 4, -5s), false},
        {"another member", row("x", 4, 1s, "you"), false},
        {"pending", pending, false},
        {"failed", failed, false},
        {"no seq", row("z", 0, 1s), false},
        {"recalled", recalled, false},
        {"system", system, false},
        {"image without caption", image, true},
        {"image of a captioned send", image, false, true},
        {"from another device of mine", otherDevice, false},
        {"no signed-in user", row("t", 4, 1s), false, false, ""},
    };
    for (const auto &c : cases) {
        HallHandOffState state{.openedAt = kOpened};
        // Primes the state with an empty list. Without this call the next one would be the first
        // and only record the row, so every case expecting a hand-over would fail.
        selectHallHandOff(state, true, {}, c.me, false);
        const auto out = selectHallHandOff(state, true, QList<ChatMessage>{c.m}, c.me, c.captionedImages);
        EXPECT_EQ(out.messages.size(), c.handed ? 1 : 0) << c.name;
    }

    // A pending row is considered again once confirmed.
    HallHandOffState state{.openedAt = kOpened};
    selectHallHandOff(state, true, {}, "me", false);
    // The pending row must not be remembered as known. The confirmed row has the same id, so it
    // would otherwise be taken for an old one and never handed over.
    selectHallHandOff(state, true, QList<ChatMessage>{pending}, "me", false);
    EXPECT_EQ(ids(selectHallHandOff(state, true, QList<ChatMessage>{row("p", 11, 1s)}, "me", false).messages),
              QStringList{"p"});
}
