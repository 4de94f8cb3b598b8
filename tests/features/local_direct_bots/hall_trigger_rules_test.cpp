// Whether a hall message or reaction addresses an on-device bot on this
// device, and which of the sender's preceding messages go with it.
#include "features/local_direct_bots/domain/hall_trigger_rules.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace orvane;
using namespace orvane::localdirect;
using namespace std::chrono_literals;

namespace {

const Instant kNow = *parseIso8601(std::string_view("2024-05-01T08:30:00.000Z"));

QString isoAgo(std::chrono::milliseconds ago)
{
    return toIso8601Stored(kNow - ago);
}

CanonicalBotIdentityContext soloContext()
{
    CanonicalBotIdentityContext c;
    c.botUserId = "bot_a";
    c.botName = u"小助手"_qs;
    c.orvaneId = "s1";
    c.conversationId = "c1";
    c.humanMemberCount = 1;
    c.botCount = 1;
    c.allBotUserIds = {"bot_a"};
    c.currentUserId = "me";
    return c;
}

CanonicalMessageSnapshot message(const QString &text = {}, const QString &senderId = "me")
{
    CanonicalMessageSnapshot m;
    m.id = "m9";
    m.seq = 9;
    m.kind = "TEXT";
    m.sender = CanonicalSender{senderId, "Me", "HUMAN"};
    if (!text.isEmpty())
        m.body["text"] = text.toStdString();
    m.createdAt = isoAgo(1s);
    return m;
}

} // namespace

TEST(HallTriggerRules, MessageRulesInOrder)
{
    const auto solo = soloContext();
    auto twoBots = solo;
    twoBots.botCount = 2;
    twoBots.allBotUserIds = {"bot_a", "bot_b"};
    twoBots.defaultBotUserId = "bot_a";
    auto twoBotsNoDefault = twoBots;
    twoBotsNoDefault.defaultBotUserId.reset();
    auto twoBotsOtherDefault = twoBots;
    twoBotsOtherDefault.defaultBotUserId = "bot_b";
    auto twoPeople = solo;
    twoPeople.humanMemberCount = 2;

    auto mentioned = message();
    mentioned.mentions = {"bot_a"};
    mentioned.replyTo = CanonicalReplySummary{"bot_a", "", "BOT", "TEXT", "", false};
    auto replied = message();
    replied.replyTo = CanonicalReplySummary{"bot_a", "", "BOT", "TEXT", "", false};
    auto repliedRecalled = replied;
    repliedRecalled.replyTo->unavailable = true;
    auto system = mentioned;
    system.kind = "SYSTEM";
    auto recalled = mentioned;
    recalled.recalled = true;
    auto noSender = mentioned;
    noSender.sender.reset();
    auto ownBot = mentioned;
    ownBot.sender = CanonicalSender{"bot_a", "x", "HUMAN"};
    auto otherBot = mentioned;
    otherBot.sender = CanonicalSender{"bot_b", "x", "BOT"};
    auto otherMember = mentioned;
    otherMember.sender->id = "you";
    auto stale = mentioned;
    stale.createdAt = isoAgo(600001ms);
    auto justFresh = mentioned;
    justFresh.createdAt = isoAgo(600000ms);
    auto future = mentioned;
    future.createdAt = isoAgo(-60s);
    auto unparsed = mentioned;
    unparsed.createdAt = "yesterday";
    auto all = message();
    all.mentionAll = true;
    auto allMentioned = mentioned;
    allMentioned.mentionAll = true;
    auto mentionsOther = message();
    mentionsOther.mentions = {"bot_b"};
    auto repliesOther = message();
    repliesOther.replyTo = CanonicalReplySummary{"bot_b", "", "BOT", "TEXT", "", true};
    auto mentionsHuman = message();
    mentionsHuman.mentions = {"u_7"};

    struct Case {
        const char *name;
        CanonicalBotIdentityContext context;
        CanonicalMessageSnapshot m;
        std::optional<QString> reason; // none: not triggered
        QString space = "s1";
        QString conversation = "c1";
    } cases[] = {
        {"other space", solo, mentioned, {}, "s2"},
        {"other conversation", solo, mentioned, {}, "s1", "c2"},
        {"system", solo, system, {}},
        {"recalled", solo, recalled, {}},
        {"no sender", solo, noSender, {}},
        {"the bot itself", solo, ownBot, {}},
        {"another bot", solo, otherBot, {}},
        {"another member", solo, otherMember, {}},
        {"10 min + 1 ms old", solo, stale, {}},
        {"unparseable time", solo, unparsed, {}},
        {"exactly 10 min old", twoPeople, justFresh, "explicit_mention"},
        {"future time", twoPeople, future, "explicit_mention"},
        {"mention before reply", twoPeople, mentioned, "explicit_mention"},
        {"reply to the bot", twoPeople, replied, "reply_to_bot"},
        {"reply to a recalled bot message, two people", twoPeople, repliedRecalled, {}},
        {"reply to a recalled bot message, solo", solo, repliedRecalled, "solo_single_bot"},
        {"name in text", twoPeople, message(u"请@小助手 看看"_qs), "text_mention_name"},
        {"name glued to a word", twoPeople, message(u"谢谢@小助手！"_qs), "text_mention_name"},
        {"mention all, solo", solo, all, {}},
        {"mention all with mention", solo, allMentioned, "explicit_mention"},
        {"two people, plain", twoPeople, message("hi"), {}},
        {"solo single bot", solo, message("hi"), "solo_single_bot"},
        {"solo, a human mentioned", solo, mentionsHuman, {}},
        {"two bots, default", twoBots, message("hi"), "solo_default_bot"},
        {"two bots, no default", twoBotsNoDefault, message("hi"), {}},
        {"two bots, other default", twoBotsOtherDefault, message("hi"), {}},
        {"two bots, other mentioned", twoBots, mentionsOther, {}},
        {"two bots, other quoted (recalled)", twoBots, repliesOther, {}},
    };
    for (const auto &c : cases) {
        const auto d = evaluateCanonicalMessageTrigger(c.conversation, c.context, c.m, c.space, kNow);
        EXPECT_EQ(d, (CanonicalMessageTriggerDecision{c.reason.has_value(), c.reason})) << c.name;
    }
}

TEST(HallTriggerRules, MentionByName)
{
    struct Case {
        QString text, name;
        bool mentions;
    } cases[] = {
        {u"@小助手，在吗"_qs, u"小助手"_qs, true},
        {u"@小助手在吗"_qs, u"小助手"_qs, false},
        {u"@小助手们"_qs, u"小助手"_qs, false},
        {u"@小助手们 @小助手"_qs, u"小助手"_qs, true},
        {u"abc@小助手"_qs, u" 小助手 "_qs, true},
        {"@a.b", "a.b", true},
        {"@axb", "a.b", false},
        {"@Bot!", "bot", false},
        {u"@bot】"_qs, "bot", true},
        {"@bot\tx", "bot", true},
        {"", "bot", false},
        {"@ ", " ", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textExplicitlyMentionsBotName(c.text, c.name), c.mentions) << c.text.toStdString();
}

TEST(HallTriggerRules, ReactionOnTheBotsMessage)
{
    const auto ctx = soloContext();
    auto target = message("done", "bot_a");
    target.reactions = {{" ok ", 2}, {"e:fire", 1}, {"cry", 1}};
    const QMap<QString, int> before{{"ok", 1}, {"cry", 1}};
    EXPECT_EQ(evaluateCanonicalReactionTrigger("HUMAN", "me", "c1", ctx, target, before, "s1"),
              (CanonicalReactionTriggerDecision{true, {"ok", "e:fire"}}));

    auto removed = target;
    removed.reactions = {{"ok", 1}};
    auto own = target;
    own.sender->id = "me";
    auto recalled = target;
    recalled.recalled = true;
    struct Case {
        const char *name;
        QString kind, actor;
        CanonicalMessageSnapshot target;
        QString space = "s1";
    } none[] = {
        {"removed", "HUMAN", "me", removed},          {"own message", "HUMAN", "me", own},
        {"another member", "HUMAN", "you", target},   {"a bot reacting", "BOT", "me", target},
        {"the bot itself", "HUMAN", "bot_a", target}, {"recalled", "HUMAN", "me", recalled},
        {"other space", "HUMAN", "me", target, "s2"},
    };
    for (const auto &c : none)
        EXPECT_EQ(evaluateCanonicalReactionTrigger(c.kind, c.actor, "c1", ctx, c.target, before, c.space),
                  CanonicalReactionTriggerDecision{})
            << c.name;
}

TEST(HallTriggerRules, SenderRecentPreamble)
{
    auto at = [](const char *id, qint64 seq, std::chrono::milliseconds ago, const QString &sender = "me",
                 const QString &text = "x") {
        auto m = message(text, sender);
        m.id = id;
        m.seq = seq;
        m.createdAt = isoAgo(ago);
        return m;
    };
    const auto trigger = at("t", 20, 0ms);
    auto ids = [](const QList<CanonicalMessageSnapshot> &list) {
        QStringList out;
        for (const auto &m : list)
            out << m.id;
        return out;
    };
    const QStringList oneBot{"bot_a"};
    const QStringList twoBots{"bot_a", "bot_b"};

    // Four qualifying messages: the three newest, oldest first; the trigger
    // itself and later rows are left out.
    const QList<CanonicalMessageSnapshot> four{at("a", 10, 50s), at("b", 11, 40s), at("c", 12, 30s),
                                               at("d", 13, 20s), trigger,          at("after", 21, 0ms)};
    EXPECT_EQ(ids(selectSenderRecentPreamble(oneBot, "bot_a", 0, four, trigger)), (QStringList{"b", "c", "d"}));

    auto recalled = at("r", 13, 5s);
    recalled.recalled = true;
    auto system = at("s", 14, 5s);
    system.kind = "SYSTEM";
    auto mentionsOther = at("mo", 15, 5s);
    mentionsOther.mentions = {"u_2"};
    auto mentionsBot = at("mb", 16, 5s);
    mentionsBot.mentions = {"bot_a"};
    auto quotesOther = at("qo", 17, 5s);
    quotesOther.replyTo = CanonicalReplySummary{"u_2", "", "HUMAN", "TEXT", "", false};
    auto quotesGoneOther = at("qg", 18, 5s);
    quotesGoneOther.replyTo = CanonicalReplySummary{"u_2", "", "HUMAN", "TEXT", "", true};
    auto all = at("all", 19, 5s);
    all.mentionAll = true;
    const QList<CanonicalMessageSnapshot> mixed{at("old", 5, 121s),
                                                at("edge", 6, 120s),
                                                recalled,
                                                system,
                                                mentionsOther,
                                                mentionsBot,
                                                quotesOther,
                                                quotesGoneOther,
                                                all,
                                                at("other", 19, 1s, "u_2"),
                                                trigger};
    // Exactly two minutes before the trigger still counts.
    EXPECT_EQ(ids(selectSenderRecentPreamble(oneBot, "bot_a", 0, mixed, trigger)), (QStringList{"edge", "mb", "qg"}));

    // The bot's own latest reply (or the saved position, if later) is a floor.
    const QList<CanonicalMessageSnapshot> withReply{at("a", 10, 50s), at("reply", 11, 40s, "bot_a"), at("c", 12, 30s),
                                                    trigger};
    EXPECT_EQ(ids(selectSenderRecentPreamble(oneBot, "bot_a", 0, withReply, trigger)), (QStringList{"c"}));
    EXPECT_EQ(ids(selectSenderRecentPreamble(oneBot, "bot_a", 12, withReply, trigger)), QStringList{});

    // An @-word may address another bot by name: left out only with two bots.
    const QList<CanonicalMessageSnapshot> named{at("n", 10, 5s, "me", u"@另一个助手 帮我查一下"_qs), trigger};
    EXPECT_EQ(ids(selectSenderRecentPreamble(twoBots, "bot_a", 0, named, trigger)), QStringList{});
    EXPECT_EQ(ids(selectSenderRecentPreamble(oneBot, "bot_a", 0, named, trigger)), QStringList{"n"});

    auto unsent = trigger;
    unsent.createdAt = "later";
    EXPECT_TRUE(selectSenderRecentPreamble(oneBot, "bot_a", 0, four, unsent).isEmpty());
}
