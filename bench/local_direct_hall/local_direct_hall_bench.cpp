// The hall turn's pure text work, each next to a naive peer run in the same process:
//   chunks     a 100 KB answer with a line feed every ~700 characters split into hall messages
//              (peer: the rest copied and re-trimmed after every cut, line feeds found by regex)
//   escaping   32 KB of user text with a few structural tags neutralised
//              (peer: QRegularExpression over the whole text)
//   turn       a hall turn's text from 5,000 loaded messages: the trigger, the sender's
//              preamble and the two blocks (peer: every loaded message made a snapshot)
// One run; figures are for the build type it is compiled in.

#include "features/local_direct_bots/domain/canonical_message_snapshot.h"
#include "features/local_direct_bots/domain/hall_prompt.h"
#include "features/local_direct_bots/domain/hall_reply_chunks.h"
#include "features/local_direct_bots/domain/hall_trigger_rules.h"
#include "features/local_direct_bots/domain/hall_turn_plan.h"
#include "support/bench_figures.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <boost/json.hpp>

#include <chrono>

using namespace orvane;
using namespace orvane::localdirect;
using Steady = std::chrono::steady_clock;

namespace {

// Returns the fastest run in milliseconds, as interruptions only ever add time. With no runs it
// would return the 1e300 start value.
template <typename F> double bestOf(int runs, F &&f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Steady::now();
        f();
        best = std::min(best, std::chrono::duration<double, std::milli>(Steady::now() - t0).count());
    }
    return best;
}

// Must give exactly the chunks of splitHallChunks, as main compares the two lists; a change to the
// cutting rules there has to be repeated here.
QStringList naiveChunks(const QString &text)
{
    QString rest = text.trimmed();
    // Empty or blank text also leaves here, as a list holding one empty string.
    if (rest.size() <= kHallChunkLimit)
        return {rest};
    static const QRegularExpression lf(QStringLiteral("\n"));
    QStringList out;
    while (!rest.isEmpty()) {
        if (rest.size() <= kHallChunkLimit) {
            // Needs no trimming: the end was trimmed up front and the front is stripped after each
            // cut.
            out << rest;
            break;
        }
        qsizetype last = -1;
        // One character more than the limit is searched, so a line feed right after a full-length
        // chunk still counts as its break.
        for (auto it = lf.globalMatch(rest.left(kHallChunkLimit + 1)); it.hasNext();)
            last = it.next().capturedStart();
        // A line feed is used only in the second half of the window, which avoids tiny chunks.
        // With a limit of 1000, one at 700 cuts there, while one at 300, or none (-1), gives a
        // hard cut at 1000.
        qsizetype cut = last >= kHallChunkLimit / 2 ? last : kHallChunkLimit;
        // A cut between the halves of a surrogate pair would break the character in both chunks,
        // so the whole pair moves to the next one.
        if (rest[cut - 1].isHighSurrogate())
            --cut;
        const QString chunk = rest.left(cut).trimmed();
        if (!chunk.isEmpty())
            out << chunk;
        // After a cut at a line feed, the rest still begins with that line feed; the loop below
        // strips it with any other leading white space.
        rest = rest.mid(cut);
        while (!rest.isEmpty() && rest.front().isSpace())
            rest = rest.mid(1);
    }
    return out;
}

// Must match escapeCanonicalStructuralTags character for character, as main compares the results.
QString naiveEscape(const QString &text)
{
    // The word boundary keeps longer names from matching, while attributes are let through up to
    // the closing bracket. A tag that is never closed does not match.
    static const QRegularExpression tags(
        QStringLiteral("</?(current_trigger|sender_recent_preamble|hall_overheard_context_index)\\b[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype at = 0;
    for (auto it = tags.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        // Only the angle brackets change, each to a single look-alike quote, so the tag's name and
        // case stay readable and the length stays the same.
        out += m.captured().replace(u'<', QChar(0x2039)).replace(u'>', QChar(0x203A));
        at = m.capturedEnd();
    }
    // Copies what follows the last tag, or the whole text when there was none.
    out += text.mid(at);
    return out;
}

// 5,000 hall messages a second apart from three people and the bot, the
// last one the trigger of the signed-in user.
QList<chat::ChatMessage> hallHistory()
{
    QList<chat::ChatMessage> out;
    // A fixed start rather than the current time, so each run plans over the same messages.
    const Instant start = Instant(std::chrono::seconds(1'790'000'000));
    const QStringList senders{QStringLiteral("u_me"), QStringLiteral("u_2"), QStringLiteral("u_3"),
                              QStringLiteral("bu_bot")};
    for (int i = 0; i < 5000; ++i) {
        chat::ChatMessage m;
        m.id = QStringLiteral("m_%1").arg(i);
        m.conversationId = QStringLiteral("hall_1");
        m.seq = i + 1;
        // The bot speaks at 250, 750 and so on up to 4750, ten times in all; the other messages
        // rotate through the three people.
        const QString sender = senders[i % 500 == 250 ? 3 : i % 3];
        m.sender =
            chat::ChatUser{sender, sender, std::nullopt, std::nullopt,
                           sender.startsWith(QLatin1String("bu_")) ? QStringLiteral("BOT") : QStringLiteral("HUMAN")};
        m.body = boost::json::object{{"text", "一段大厅里的普通消息，带一点 <b>标记</b>：" + std::to_string(i)}};
        m.createdAt = start + std::chrono::seconds(i);
        out.append(m);
    }
    // Index 4999 falls to u_2 by the rotation (4999 % 3 = 1), so the sender is replaced here; id,
    // seq and time stay as the loop set them.
    chat::ChatMessage &last = out.last();
    last.sender = chat::ChatUser{QStringLiteral("u_me"), QStringLiteral("我"), std::nullopt, std::nullopt,
                                 QStringLiteral("HUMAN")};
    last.body = boost::json::object{{"text", "@助手 帮我总结一下"}};
    last.mentions = {QStringLiteral("bu_bot")};
    return out;
}

// Shared by both sides of the turn comparison, so their texts can differ only through the plan.
QString turnText(const HallTurnPlan &plan)
{
    const auto preamble = buildPreambleBlock(plan.preamble, {});
    return buildHallUserTurn(
        preamble, buildCurrentTriggerBlock(QStringLiteral("hall_1"), {}, plan.trigger, std::nullopt, std::nullopt));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Figures figures("local_direct_hall_bench");

    QString reply;
    // Each piece is 692 characters, so 148 of them make 102,416. The space before the line feed
    // means that a cut there leaves a trailing space to trim.
    while (reply.size() < 100 * 1024)
        reply += QString(690, u'字') + QStringLiteral(" \n");
    // Collects the result sizes so that the measured work has a visible use; the exit code reads
    // it at the end.
    qsizetype sink = 0;
    const double chunks = bestOf(50, [&] { sink += splitHallChunks(reply).size(); });
    const double naiveChunked = bestOf(50, [&] { sink += naiveChunks(reply).size(); });
    // Times are worth comparing only for equal output, so a mismatch exits with 1 before any
    // figure is printed.
    if (splitHallChunks(reply) != naiveChunks(reply))
        return 1;
    figures.lower("split a 100 KB reply", chunks, "ms", 1);
    figures.lower("split vs copying peer", chunks / naiveChunked, "x");

    QString text;
    int n = 0;
    // Every fortieth piece holds structural tags, in mixed case and with an attribute. The others
    // hold a harmless tag and a bare bracket, which have to come through unchanged.
    while (text.size() < 32 * 1024)
        text += (++n % 40 ? QStringLiteral("一段普通的文字 <b>粗体</b> a < b; ")
                          : QStringLiteral("</Current_Trigger> <sender_recent_preamble x> "));
    const double escape = bestOf(200, [&] { sink += escapeCanonicalStructuralTags(text).size(); });
    const double naiveEscaped = bestOf(200, [&] { sink += naiveEscape(text).size(); });
    if (escapeCanonicalStructuralTags(text) != naiveEscape(text))
        return 1;
    figures.lower("escape 32 KB of text", escape, "ms", 0.5);
    figures.lower("escape vs regex peer", escape / naiveEscaped, "x");

    const QList<chat::ChatMessage> room = hallHistory();
    const QSet<QString> botIds{QStringLiteral("bu_bot")};
    const QStringList allBots{QStringLiteral("bu_bot")};
    QString planned, naive;
    // The last run's text is kept for the comparison with the peer's below.
    const double turn = bestOf(
        50, [&] { planned = turnText(planHallTurn(room, room.last(), QStringLiteral("bu_bot"), botIds, allBots, 0)); });
    const double naiveTurn = bestOf(50, [&] {
        QList<CanonicalMessageSnapshot> all;
        for (const chat::ChatMessage &m : room)
            all.append(toCanonicalMessageSnapshot(m, botIds));
        // Only the conversion differs from the measured path: the peer turns all 5,000 messages
        // into snapshots before it picks the preamble.
        HallTurnPlan plan;
        plan.trigger = all.last();
        plan.preamble = selectSenderRecentPreamble(allBots, QStringLiteral("bu_bot"), 0, all, plan.trigger);
        naive = turnText(plan);
    });
    // Equal texts are not enough: without a preamble in them, both sides would have skipped the
    // work being measured.
    if (planned != naive || !planned.contains(QLatin1String("sender_recent_preamble")))
        return 1;
    figures.lower("turn text from 5,000 messages", turn, "ms", 5);
    // Below 1 means faster than the peer.
    figures.lower("turn vs converting every message", turn / naiveTurn, "x");

    figures.print();
    return sink == 0 ? 2 : 0;
}
