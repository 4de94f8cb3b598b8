// The composer's rules: the "@" query, who is suggested and in which order,
// the list's height, the selection markup, the send/mic choice, the blocked
// texts and the line count that aligns the input row.
#include "core/time/iso8601.h"
#include "core/time/orvane_time.h"
#include "features/chat/application/room/composer/composer_rules.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGuiApplication>

namespace orvane::chat {
namespace {

// The search walks back from the caret to an "@" and gives up at a blank or line break. The "@"
// counts at the start of the text or after a blank or Chinese punctuation, but not after a letter,
// as in an address. The expected values are the place of the "@", the caret and the text between
// them, so with the caret at 2 in "@成员甲" the query is just "成".
TEST(ComposerRules, InlineMentionQuery)
{
    struct Case {
        const char *name;
        QString text;
        int start, end;
        std::optional<InlineMentionQuery> expected;
    };
    // The limit of 32 applies to the query without its "@", which is why the carets stand at 33
    // and 34.
    const QString long32 = QString(32, QLatin1Char('a'));
    const QString long33 = QString(33, QLatin1Char('a'));
    const std::vector<Case> cases{
        {"query after a space", "ab @cd", 6, 6, InlineMentionQuery{3, 6, "cd"}},
        {"bare @ at the caret", "@", 1, 1, InlineMentionQuery{0, 1, ""}},
        {"caret inside the query", "@成员甲", 2, 2, InlineMentionQuery{0, 2, "成"}},
        {"e-mail address", "mail me@host", 12, 12, std::nullopt},
        {"space between @ and caret", "@ab cd", 6, 6, std::nullopt},
        {"newline ends the walk", "@ab\ncd", 6, 6, std::nullopt},
        {"after a Chinese comma", QStringLiteral("好，@小"), 4, 4, InlineMentionQuery{2, 4, QStringLiteral("小")}},
        {"after 。 and 、", QStringLiteral("。@a、@b"), 6, 6, InlineMentionQuery{4, 6, "b"}},
        {"query holding ， stays whole", QStringLiteral("@甲，乙。"), 5, 5,
         InlineMentionQuery{0, 5, QStringLiteral("甲，乙。")}},
        {"32 characters", "@" + long32, 33, 33, InlineMentionQuery{0, 33, long32}},
        {"33 characters", "@" + long33, 34, 34, std::nullopt},
        {"selection not collapsed", "ab @", 3, 4, std::nullopt},
        {"caret at 0", "@a", 0, 0, std::nullopt},
        {"caret beyond the text", "@a", 5, 5, std::nullopt},
        {"negative selection", "@a", -1, -1, std::nullopt},
        {"no @", "hello", 5, 5, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = parseInlineMentionQuery(c.text, c.start, c.end);
        EXPECT_EQ(got.has_value(), c.expected.has_value());
        // Both sides are checked before they are dereferenced, so a mismatch is reported by the
        // line above and does not read an empty optional.
        if (got && c.expected) {
            EXPECT_EQ(*got, *c.expected) << got->query.toStdString();
        }
    }
}

// The id and account type are plain ASCII and the name is a QString, because the names include
// Chinese text. Role and account type are set apart from each other, so a test can make them
// disagree.
OrvaneMember member(const char *id, const QString &name, OrvaneRole role = OrvaneRole::member,
                    const char *account = "HUMAN")
{
    OrvaneMember m;
    m.userId = QString::fromLatin1(id);
    m.displayName = name;
    m.role = role;
    m.accountType = QString::fromLatin1(account);
    return m;
}

// Keeps the order of the list, so comparing the ids checks the ranking as well as the choice.
QStringList idsOf(const QList<OrvaneMember> &members)
{
    QStringList out;
    for (const auto &m : members)
        out << m.userId;
    return out;
}

TEST(ComposerRules, CandidatesPutBotsFirstAndMatchWithoutCase)
{
    // Either sign makes a bot: bot1 has only the account type, bot2 only the role. The user's own
    // entry, "me", is never suggested. Names decide the order, not ids: "Alpha" comes before
    // "助手乙", and "ALAN" and "Zoe" come before "bea" because capitals have the lower code units.
    const QList<OrvaneMember> members{
        member("me", QStringLiteral("我自己"), OrvaneRole::owner),          member("zoe", QStringLiteral("Zoe")),
        member("bot2", QStringLiteral("助手乙"), OrvaneRole::bot),          member("alan", QStringLiteral("ALAN")),
        member("bot1", QStringLiteral("Alpha"), OrvaneRole::member, "BOT"), member("bea", QStringLiteral("bea")),
    };
    // Bots first, then plain code-unit order (upper-case Latin before lower case).
    EXPECT_EQ(idsOf(mentionCandidates(members, "me", "")), (QStringList{"bot1", "bot2", "alan", "zoe", "bea"}));
    // The blanks around the query are dropped, and "al" then matches both "Alpha" and "ALAN"; the
    // bot still leads.
    EXPECT_EQ(idsOf(mentionCandidates(members, "me", " al ")), (QStringList{"bot1", "alan"}));
    EXPECT_EQ(idsOf(mentionCandidates(members, "me", "alan")), (QStringList{"alan"}));
    EXPECT_TRUE(mentionCandidates(members, "me", QStringLiteral("无人")).isEmpty());
}

TEST(ComposerRules, WholeSpaceRowAndListHeight)
{
    struct Case {
        OrvaneRole role;
        QString query;
        bool offered;
    };
    // Role and query must both fit: a plain member never gets the row, while an admin or owner
    // gets it for an empty query or for one matching its label. Latin letters such as "qu" do not
    // match the Chinese label.
    for (const Case &c : std::vector<Case>{{OrvaneRole::member, "", false},
                                           {OrvaneRole::member, QStringLiteral("全体"), false},
                                           {OrvaneRole::admin, QStringLiteral("全体"), true},
                                           {OrvaneRole::owner, "", true},
                                           {OrvaneRole::admin, "qu", false}}) {
        EXPECT_EQ(offersWholeSpaceMention(c.role, c.query), c.offered) << c.query.toStdString();
    }
    // Each row adds 46 to a fixed 12: one row gives 58, two give 104 and four give 196, where the
    // height stops growing.
    EXPECT_EQ(mentionListHeight(1), 58);
    EXPECT_EQ(mentionListHeight(4), 196);
    EXPECT_EQ(mentionListHeight(12), 196);
    EXPECT_EQ(mentionListHeight(2), 104);
}

TEST(ComposerRules, SelectionMarkup)
{
    struct Case {
        const char *label;
        QString text;
        int start, end;
        QString result; // empty: nothing happens
        int selStart, selEnd;
    };
    // The new selection is moved by the length of the opening mark: 1 to 4 becomes 3 to 6 behind
    // "**". A link puts its address after the text, so only the "[" counts there. An empty or
    // negative selection yields no edit.
    const std::vector<Case> cases{
        {"粗体", "abcde", 1, 4, "a**bcd**e", 3, 6},
        {"粗体", "abcde", 4, 1, "a**bcd**e", 3, 6}, // selected backwards
        {"斜体", "word", 0, 4, "_word_", 1, 5},
        {"删除线", "x", 0, 1, "~~x~~", 2, 3},
        {"代码", "ls -l", 0, 5, "`ls -l`", 1, 6},
        {"链接", QStringLiteral("官网 见"), 0, 2, QStringLiteral("[官网](https://) 见"), 1, 3},
        {"粗体", "abcde", 2, 2, "", 0, 0},
        {"粗体", "abcde", -1, 3, "", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.text.toStdString());
        const auto markup = selectionMarkup(QString::fromUtf8(c.label));
        ASSERT_TRUE(markup);
        const auto edit = wrapSelection(c.text, c.start, c.end, markup->first, markup->second);
        if (c.result.isEmpty()) {
            EXPECT_FALSE(edit);
            continue;
        }
        ASSERT_TRUE(edit);
        QString applied = c.text;
        // Applies the edit the way a text field would, since wrapSelection() only describes the
        // change and leaves the text alone.
        applied.replace(edit->replaceStart, edit->replaceEnd - edit->replaceStart, edit->replacement);
        EXPECT_EQ(applied, c.result);
        EXPECT_EQ(edit->selectStart, c.selStart);
        EXPECT_EQ(edit->selectEnd, c.selEnd);
        // The new selection must cover the same characters as the old one, so that a second mark
        // can be put round them. The smaller end and the absolute length also fit a selection made
        // backwards.
        EXPECT_EQ(applied.mid(c.selStart, c.selEnd - c.selStart),
                  c.text.mid(std::min(c.start, c.end), std::abs(c.end - c.start)));
    }
    EXPECT_EQ(selectionMarkupLabels(),
              (QStringList{QStringLiteral("粗体"), QStringLiteral("斜体"), QStringLiteral("删除线"),
                           QStringLiteral("代码"), QStringLiteral("链接")}));
}

TEST(ComposerRules, SendOrMic)
{
    struct Case {
        bool mic;
        QString text;
        int images;
        bool showsSend, enabled;
    };
    // Blank text counts as no content, and one image is enough without text. The microphone flag
    // only decides which button shows: without it the send button stays in place, but disabled
    // while there is nothing to send.
    for (const Case &c : std::vector<Case>{{true, "   ", 0, false, false},
                                           {false, "   ", 0, true, false},
                                           {true, "", 1, true, true},
                                           {true, " hi ", 0, true, true},
                                           {false, "\n", 0, true, false}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(composerShowsSend(c.mic, c.text, c.images), c.showsSend);
        EXPECT_EQ(composerSendEnabled(c.text, c.images), c.enabled);
    }
}

TEST(ComposerRules, BlockedStateTexts)
{
    // The text shows local time, so the zone is pinned: 01:05 UTC is 09:05 in Shanghai. Without
    // this the result would depend on the machine.
    test::ScopedTimeZone zone("Asia/Shanghai");
    Conversation hall;
    hall.kind = ConversationKind::orvane;
    hall.canSend = true;
    EXPECT_FALSE(composerBlockedState(hall));

    // With no end time known, the hall gets the general text; once mutedUntil is set, the same
    // state names the time instead.
    hall.canSend = false;
    EXPECT_EQ(*composerBlockedState(hall), (ComposerBlock{QStringLiteral("你已被禁言"), ComposerBlockTone::warning,
                                                          QStringLiteral("暂时不能在大厅发言。")}));
    const Instant until = *parseIso8601(QStringLiteral("2026-03-07T01:05:00Z"));
    hall.mutedUntil = until;
    EXPECT_EQ(*composerBlockedState(hall), (ComposerBlock{QStringLiteral("你已被禁言"), ComposerBlockTone::warning,
                                                          QStringLiteral("3月7日 09:05 后恢复发言。")}));

    // The kind of conversation picks the text and tone: the same canSend of false means a lost
    // friendship here and a mute in the hall.
    Conversation direct;
    direct.kind = ConversationKind::direct;
    direct.canSend = false;
    EXPECT_EQ(*composerBlockedState(direct), (ComposerBlock{QStringLiteral("不能再发送消息"), ComposerBlockTone::danger,
                                                            QStringLiteral("你们已不是好友，聊天记录仍然保留。")}));
}

TEST(ComposerRules, LineCount)
{
    QFont font;
    font.setPixelSize(15);
    const QFontMetricsF metrics(font);
    const QString line = QStringLiteral("一行足够长的中文夹杂 Latin words 直到它必须折行为止");
    // The extra 8 keeps rounding of the glyph widths from wrapping a line that should just fit.
    const qreal oneLine = metrics.horizontalAdvance(line) + 8;
    EXPECT_EQ(composerLineCount("", font, 300), 1);
    EXPECT_EQ(composerLineCount(line, font, oneLine), 1);
    // No "\n", but wider than the measured width: two lines.
    EXPECT_EQ(composerLineCount(line, font, oneLine * 0.6), 2);
    // A trailing line break opens a further, empty line, so two breaks make three lines.
    EXPECT_EQ(composerLineCount("a\nb\n", font, oneLine), 3);
    // With a width of zero or less nothing can be measured, so only the line breaks count: three
    // lines here, and one for the long text below.
    EXPECT_EQ(composerLineCount("a\nb\nc", font, 0), 3);
    EXPECT_EQ(composerLineCount(line, font, -4), 1);
    EXPECT_EQ(composerMeasureWidth(400), 288);
    // A narrow field gives a negative width, which composerLineCount() has to accept. The
    // reduction is not one fixed amount: 400 loses 112, but 50 loses only 66.
    EXPECT_EQ(composerMeasureWidth(50), -16);
}

} // namespace
} // namespace orvane::chat
