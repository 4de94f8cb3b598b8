// The room list measured against the obvious form in the same run:
//   rebuild     a fresh list of 2,000 rows from the room's messages, against
//               making every row's value and a 43-field signature string;
//   one new     10,000 rows and one new message: a fresh list (full) and the
//               patch of the list that exists when told which rows changed
//               (incremental), against the obvious full rebuild;
//   signature   the signature of 60 visible rows (made and compared), against
//               joining 43 values into a string and comparing that.
// One run; figures are for the build type it is compiled in; on a loaded
// machine compare the ratios, not the times.

#include "features/chat/api/chat_models.h"
#include "features/chat/application/room/room_row_model.h"
#include "support/bench_figures.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <vector>

#include <boost/json.hpp>

using namespace orvane;
using namespace orvane::chat;
using Steady = std::chrono::steady_clock;

namespace {

// Builds synthetic chat messages and times two ways of turning them into rows, back to back inside
// each loop pass, so a change in machine load tends to touch both sides. The lists are made oldest
// first with a fixed 20 s gap, and the reference rebuild depends on that order to find each row's
// older neighbour. Each timed span becomes one microsecond sample, p50 reduces the samples to a
// median, and main reports both the medians and the reference-to-ours ratios.
double us(Steady::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// Takes its own copy because sorting reorders it, leaving the caller's samples in run order. An
// even count yields the upper middle value: 30 samples give index 15, the 16th smallest. An empty
// vector gives 0 instead of reading out of bounds.
double p50(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Reads the clock on each call, so two calls give slightly different instants. Messages that must
// sit an exact distance apart have to share one result.
Instant base()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now()) -
           std::chrono::hours(48);
}

ChatMessage message(qint64 seq, Instant at)
{
    ChatMessage m;
    // Zero padding keeps ids equally long for numbers up to eight digits: 42 becomes m-00000042
    // plus the fixed tail.
    m.id = QStringLiteral("m-%1-0000-0000-0000-000000000000").arg(seq, 8, 10, QLatin1Char('0'));
    m.conversationId = QStringLiteral("hall");
    m.seq = seq;
    m.kind = ChatMessageKind::text;
    ChatUser u;
    // Two messages in a row come from user-a, then one from user-b (1 and 2 against 3), so the
    // list has both grouped rows and sender changes.
    u.id = seq % 3 ? QStringLiteral("user-a") : QStringLiteral("user-b");
    u.displayName = seq % 3 ? QStringLiteral("小林") : QStringLiteral("岚主");
    m.sender = u;
    m.body = boost::json::object{{"text", "今天的巡检清单已经更新，请大家看一下"}};
    m.preview = QStringLiteral("今天的巡检清单已经更新，请大家看一下");
    // 20 s between neighbours stays far below the five-minute limit in naiveRebuild, so within one
    // list only the oldest row shows its time.
    m.createdAt = at + std::chrono::seconds(seq * 20);
    return m;
}

Conversation hall()
{
    Conversation c;
    c.id = QStringLiteral("hall");
    c.kind = ConversationKind::orvane;
    c.orvane = ConversationOrvane{QStringLiteral("space"), QStringLiteral("晨星"), std::nullopt};
    c.canSend = true;
    return c;
}

QString b(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// The obvious signature: 43 values joined by U+0001.
QString naiveSignature(const ChatMessage &m, bool showsTime, bool grouped, bool last, const QString &me)
{
    QStringList v;
    // Equals the number of values appended below, so the list does not grow while being filled.
    // Adding a value means changing this number and the labels that say 43.
    v.reserve(43);
    const auto card = m.taskCard();
    QStringList reactions;
    // Each group becomes key:user,user and the groups are later joined with a bar, so a whole
    // reaction list takes up one field.
    for (const ChatReactionGroup &g : m.reactions)
        reactions << g.reaction.key + u':' + g.userIds.join(u',');
    // An absent part still writes a placeholder (empty text, 0, or -1 for a missing voice
    // duration), so each value keeps its position. The constants at the end stand for row context
    // that does not vary here, but they are still formatted and joined on each call.
    v << m.id << QString::number(m.seq) << chatMessageKindWire(m.kind) << m.preview << m.text() << m.mentions.join(u',')
      << b(m.mentionAll) << b(m.recalled) << (m.recalledBy ? m.recalledBy->id : QString())
      << m.pendingKey.value_or(QString()) << b(m.failed) << QString::number(m.createdAt.time_since_epoch().count())
      << QString::number(m.editedAt ? m.editedAt->time_since_epoch().count() : 0)
      << QString::number(m.voiceDurationMs().value_or(-1)) << (m.sender ? m.sender->id : QString())
      << (m.sender ? m.sender->displayName : QString())
      << (m.sender ? m.sender->avatarPreset.value_or(QString()) : QString())
      << (m.attachment ? m.attachment->id : QString()) << (m.attachment ? m.attachment->sha256 : QString())
      << QString::number(m.attachment ? m.attachment->width.value_or(0) : 0)
      << QString::number(m.attachment ? m.attachment->height.value_or(0) : 0) << (card ? card->taskId : QString())
      << (card ? card->title : QString()) << b(card && card->urgent)
      << (card ? card->orvaneName.value_or(QString()) : QString()) << reactions.join(u'|')
      << (m.replyTo ? m.replyTo->messageId : QString()) << (m.replyTo ? m.replyTo->senderDisplayName : QString())
      << (m.replyTo ? m.replyTo->textPreview : QString()) << b(m.replyTo && m.replyTo->unavailable) << b(showsTime)
      << b(grouped) << b(last) << me << b(true) << QStringLiteral("space") << QString::number(420.0, 'f', 1)
      << QStringLiteral("0") << b(false) << b(false) << b(false) << b(false) << b(false);
    // The separator keeps neighbours from running together: without it, 1 followed by 23 would
    // read the same as 12 followed by 3.
    return v.join(QChar(0x0001));
}

// The obvious rebuild: every row's value and its signature string, newest first.
struct NaiveRow {
    QString key;
    QString signature;
    ChatMessageRowData row;
};
// Expects messages oldest first and returns rows newest first.
std::vector<NaiveRow> naiveRebuild(const QList<ChatMessage> &messages)
{
    std::vector<NaiveRow> out;
    out.reserve(size_t(messages.size()));
    // The index is signed, so the loop can end below zero; an empty list starts at -1 and makes no
    // rows.
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        const ChatMessage &m = messages[i];
        const ChatMessage *older = i > 0 ? &messages[i - 1] : nullptr;
        const bool showsTime = !older || (m.createdAt - older->createdAt) >= std::chrono::minutes(5);
        // The order of the tests matters: showsTime is true when there is no older message, so
        // older is dereferenced only when it is set. Messages without a sender are not grouped.
        const bool grouped = !showsTime && older->sender && m.sender && older->sender->id == m.sender->id;
        NaiveRow r;
        r.key = m.id;
        r.signature = naiveSignature(m, showsTime, grouped, true, QStringLiteral("user-a"));
        r.row.key = m.id;
        r.row.messageId = m.id;
        r.row.text = m.text();
        r.row.senderName = m.sender ? m.sender->displayName : QString();
        // Built from the two fields just filled, so it has to come after them.
        r.row.accessibleName = r.row.senderName + QStringLiteral("：") + r.row.text;
        out.push_back(std::move(r));
    }
    return out;
}

QList<ChatMessage> messages(int n)
{
    // One base for the whole list keeps all gaps at exactly 20 s.
    const Instant t = base();
    QList<ChatMessage> out;
    out.reserve(n);
    for (int i = 1; i <= n; ++i)
        out << message(i, t);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Conversation conversation = hall();

    // Rebuild of 2,000 rows.
    const QList<ChatMessage> two = messages(2000);
    std::vector<double> rebuildOurs, rebuildNaive;
    for (int run = 0; run < 30; ++run) {
        // A new model for each run makes the sync start from nothing; reusing one would measure a
        // sync over rows already held. The user id is set before the clock starts.
        ChatRoomRowModel model;
        model.setMyUserId(QStringLiteral("user-a"));
        auto start = Steady::now();
        model.syncMessages(conversation, two, false, 2000);
        rebuildOurs.push_back(us(Steady::now() - start));
        start = Steady::now();
        // The result lives until the end of the pass, so freeing its rows falls outside the
        // sample.
        auto naive = naiveRebuild(two);
        rebuildNaive.push_back(us(Steady::now() - start));
    }

    // 10,000 rows and one new message.
    QList<ChatMessage> ten = messages(10000);
    // Shares storage with ten until the append below detaches it, so ten keeps its 10,000 messages
    // and the copying is not timed.
    QList<ChatMessage> tenMore = ten;
    tenMore << message(10001, base());
    std::vector<double> fullOurs, incremental, fullNaive;
    for (int run = 0; run < 20; ++run) {
        ChatRoomRowModel model;
        model.setMyUserId(QStringLiteral("user-a"));
        auto start = Steady::now();
        // Serves twice: it is the full-build sample, and it loads the rows that the incremental
        // call below says are kept.
        model.syncMessages(conversation, ten, false, 10000);
        fullOurs.push_back(us(Steady::now() - start));
        // Told that the 10,000 rows it holds are kept and one came after them.
        start = Steady::now();
        model.syncMessages(conversation, tenMore, false, 10001, RoomRowsChange::kept(10000, 0));
        incremental.push_back(us(Steady::now() - start));
        start = Steady::now();
        auto naive = naiveRebuild(tenMore);
        fullNaive.push_back(us(Steady::now() - start));
    }

    // The signature of 60 visible rows, made and compared with the last one.
    const QList<ChatMessage> visible = two.mid(2000 - 60);
    std::vector<ChatRowSignature> held(60);
    // Starts with empty strings, so the first run differs on all 60 rows. Later runs compare equal
    // strings, which have to be read to the end.
    std::vector<QString> heldNaive(60);
    std::vector<double> sigOurs, sigNaive;
    // Gives the result of each comparison a use, for both forms.
    int differ = 0;
    for (int run = 0; run < 200; ++run) {
        auto start = Steady::now();
        for (int i = 0; i < 60; ++i) {
            const ChatRowSignature s =
                chatRowSignature(visible[i], i == 0, i > 0, true, false, false, true, false, false);
            differ += s == held[size_t(i)] ? 0 : 1;
            held[size_t(i)] = s;
        }
        sigOurs.push_back(us(Steady::now() - start) / 60);
        start = Steady::now();
        for (int i = 0; i < 60; ++i) {
            QString s = naiveSignature(visible[i], i == 0, i > 0, true, QStringLiteral("user-a"));
            differ += s == heldNaive[size_t(i)] ? 0 : 1;
            // Moved only after the comparison, since s no longer holds its text afterwards.
            heldNaive[size_t(i)] = std::move(s);
        }
        sigNaive.push_back(us(Steady::now() - start) / 60);
    }
    if (differ < 0)
        return 1;

    bench::Figures figures("chat_room_rows_bench");
    figures.lower("row list rebuild of 2000 rows p50", p50(rebuildOurs), "us", 1000);
    // Reference time over ours, so above 1 means the model is faster: 3000 us against 1000 us
    // gives 3x.
    figures.higher("row list rebuild of 2000 vs values and signature strings", p50(rebuildNaive) / p50(rebuildOurs),
                   "x", 1);
    figures.lower("10000 rows + 1 message, full p50", p50(fullOurs), "us", 5000);
    figures.lower("10000 rows + 1 message, incremental p50", p50(incremental), "us", 100);
    figures.higher("10000 rows + 1 message, incremental vs obvious full rebuild", p50(fullNaive) / p50(incremental),
                   "x", 1);
    figures.lower("row signature of 60 visible rows, per row p50", p50(sigOurs), "us", 5);
    figures.higher("row signature vs 43-field string", p50(sigNaive) / p50(sigOurs), "x", 1);
    figures.print();
    return 0;
}
