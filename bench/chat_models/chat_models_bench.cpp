// Reading a 100-message page (about 60 KB) into message records, and telling
// emoji-only texts apart over 10,000 chat texts. Each benchmark times our path
// and a naive one in every iteration and reports naive / ours as "ratio":
// - the page: the strict readers over simdjson against the same records read
//   through QJsonDocument, the kept JSON (the message, its body) converted
//   from Qt's values;
// - the emoji test: the glyph groups by first code point against a scan of
//   every catalogue entry at every step, as the rule reads.

#include "core/json/json_document.h"
#include "features/chat/api/chat_models.h"
#include "support/bench_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>
#include <chrono>
#include <stdexcept>

using namespace orvane;
using namespace orvane::chat;

namespace {

// ---- generated input -------------------------------------------------------

boost::json::object user(int i)
{
    // Only residues 0 to 6 are passed in, so the page has seven senders: 0, 3 and 6 get a gold
    // ring, the others a null one, and 0 and 5 are bots. Both arms are wrapped in a value because
    // the conditional needs one common type.
    boost::json::object u;
    u["id"] = "user-" + std::to_string(i);
    u["displayName"] = "成员 " + std::to_string(i);
    u["avatarPreset"] = "fox";
    u["proRingPreset"] = i % 3 == 0 ? boost::json::value("gold") : boost::json::value(nullptr);
    u["accountType"] = i % 5 == 0 ? "BOT" : "HUMAN";
    return u;
}

// The index decides which optional parts a message carries: ten images (3, 13 up to 93), reactions
// on even indexes, mentions and a reply on multiples of four, an edit time on multiples of nine.
// Image indexes are odd, so an image never has reactions or a reply here.
QByteArray makePage()
{
    boost::json::array items;
    for (int i = 0; i < 100; ++i) {
        boost::json::object m;
        m["id"] = "msg-" + std::to_string(i);
        m["conversationId"] = "conv-hall-1";
        m["seq"] = 1000 + i;
        const bool image = i % 10 == 3;
        m["kind"] = image ? "IMAGE" : "TEXT";
        m["sender"] = user(i % 7);
        boost::json::object body;
        if (image) {
            body["attachmentId"] = "att-" + std::to_string(i);
            // One image falls in each ten messages, so every image gets a group of its own: 3 goes
            // to grp-0, 13 to grp-1.
            body["groupId"] = "grp-" + std::to_string(i / 10);
        } else {
            std::string text;
            for (int r = 0; r < 1; ++r)
                text += "今天下午三点在会议室同步部署进度，记得带上清单 review " + std::to_string(i) + "。";
            body["text"] = text;
        }
        m["body"] = body;
        if (image) {
            boost::json::object a;
            a["id"] = "att-" + std::to_string(i);
            a["fileName"] = "photo-" + std::to_string(i) + ".jpg";
            a["mimeType"] = "image/jpeg";
            a["mediaKind"] = "IMAGE";
            a["byteSize"] = 183234 + i;
            a["sha256"] = std::string(64, 'a');
            a["width"] = 1920;
            a["height"] = 1080;
            a["hasThumbnail"] = true;
            a["originalExpired"] = false;
            a["uploadedBy"] = "user-1";
            a["createdAt"] = "2026-03-07T09:05:00.123Z";
            m["attachment"] = a;
        } else {
            m["attachment"] = nullptr;
        }
        m["attachmentPurged"] = nullptr;
        m["mentions"] = i % 4 == 0 ? boost::json::array{"user-2", "user-3"} : boost::json::array{};
        m["mentionAll"] = false;
        m["recalled"] = false;
        m["recalledBy"] = nullptr;
        m["preview"] = image ? std::string("[图片]") : std::string("今天下午三点在会议室同步部署进度");
        m["createdAt"] = "2026-03-07T09:05:00.123Z";
        m["editedAt"] = i % 9 == 0 ? boost::json::value("2026-03-07T09:06:00.000Z") : boost::json::value(nullptr);
        boost::json::array reactions;
        if (i % 2 == 0) {
            reactions.emplace_back(boost::json::object{{"reaction", "e:thumbs_up"}, {"userIds", {"user-1", "user-2"}}});
            reactions.emplace_back(boost::json::object{{"reaction", "love"}, {"userIds", {"user-3"}}});
        }
        m["reactions"] = reactions;
        if (i % 4 == 0) {
            boost::json::object r;
            // Message 4 answers msg-3; message 0 has no predecessor and refers to itself, which
            // keeps the id from becoming msg--1.
            r["messageId"] = "msg-" + std::to_string(i > 0 ? i - 1 : 0);
            r["senderId"] = "user-2";
            r["senderDisplayName"] = "成员 2";
            r["senderAvatarPreset"] = "cat";
            r["kind"] = "TEXT";
            r["textPreview"] = "上一条消息的摘要";
            r["unavailable"] = false;
            m["replyTo"] = r;
        } else {
            m["replyTo"] = nullptr;
        }
        items.emplace_back(m);
    }
    return QByteArray::fromStdString(boost::json::serialize(boost::json::object{{"items", items}, {"hasMore", true}}));
}

const QByteArray &pageInput()
{
    // Built on the first call and kept, so both readers get the same bytes and no timed pass pays
    // for generating them, as BM_PageRatio asks for the page before it starts the clock.
    static const QByteArray page = makePage();
    return page;
}

// ---- ours ---------------------------------------------------------------------

MessagePage readPageOurs(const QByteArray &bytes)
{
    // Parsing counts as part of the measured work. The document is a local that must stay alive
    // until the page has been built from its root.
    const JsonDocument doc = JsonDocument::parse(bytes);
    return MessagePage::fromJson(jsonMap(doc.root(), "data"));
}

// ---- the same through QJsonDocument ----------------------------------------

[[noreturn]] void bad(const char *key)
{
    // The exception carries only the key's name and abandons the whole page. Callers rely on this
    // never returning: qTime dereferences its optional right after the check.
    throw std::runtime_error(key);
}

// Declared ahead because the two overloads call each other: an object converts its members through
// this one, which hands nested objects back.
boost::json::value toBoost(const QJsonValue &v);

// QJsonObject iterates in key order, so the members may come out in another order than they were
// sent in. Boost.JSON compares objects by key and not by position, so the body check in
// BM_PageRatio still holds.
boost::json::object toBoost(const QJsonObject &o)
{
    boost::json::object out;
    for (auto it = o.begin(); it != o.end(); ++it)
        out[it.key().toStdString()] = toBoost(it.value());
    return out;
}

boost::json::value toBoost(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // Qt hands numbers over as doubles, while Boost.JSON tells integers from doubles. A whole
        // value such as 1003 goes back to an integer; 0.5 differs from its truncated 0 and stays a
        // double.
        if (d == double(qint64(d)))
            return qint64(d);
        return d;
    }
    case QJsonValue::String:
        return boost::json::value(v.toString().toStdString());
    case QJsonValue::Array: {
        boost::json::array a;
        for (const QJsonValue &e : v.toArray())
            a.emplace_back(toBoost(e));
        return a;
    }
    case QJsonValue::Object:
        return toBoost(v.toObject());
    // Null and undefined both end up as JSON null.
    default:
        return nullptr;
    }
}

// A missing key yields an undefined value, which is not a string, so absent, null and wrongly
// typed members all throw here.
QString qStr(const QJsonObject &o, const char *k)
{
    const QJsonValue v = o.value(QLatin1String(k));
    if (!v.isString())
        bad(k);
    return v.toString();
}

// Absent and null both mean no value; a member of another type, such as a number, still throws.
std::optional<QString> qStrOrNull(const QJsonObject &o, const char *k)
{
    const QJsonValue v = o.value(QLatin1String(k));
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    if (!v.isString())
        bad(k);
    return v.toString();
}

bool qBool(const QJsonObject &o, const char *k)
{
    const QJsonValue v = o.value(QLatin1String(k));
    if (!v.isBool())
        bad(k);
    return v.toBool();
}

qint64 qInt(const QJsonObject &o, const char *k)
{
    const QJsonValue v = o.value(QLatin1String(k));
    // A fraction is refused rather than rounded: 2.5 truncates to 2, which no longer equals the
    // original, while 1920 passes unchanged.
    if (!v.isDouble() || v.toDouble() != double(qint64(v.toDouble())))
        bad(k);
    return qint64(v.toDouble());
}

Instant qTime(const QJsonObject &o, const char *k)
{
    // Fails with the same key in two cases: the member is not a string, or the string does not
    // parse as a time.
    const auto t = parseIso8601(qStr(o, k));
    if (!t)
        bad(k);
    return *t;
}

ChatUser qUser(const QJsonObject &o)
{
    ChatUser u;
    u.id = qStr(o, "id");
    u.displayName = qStr(o, "displayName");
    u.avatarPreset = qStrOrNull(o, "avatarPreset");
    u.proRingPreset = qStrOrNull(o, "proRingPreset");
    // Without an account type the field keeps whatever a fresh ChatUser starts with, instead of
    // being cleared.
    if (auto t = qStrOrNull(o, "accountType"))
        u.accountType = *t;
    return u;
}

ChatMessage qMessage(const QJsonObject &o)
{
    ChatMessage m;
    m.id = qStr(o, "id");
    m.conversationId = qStr(o, "conversationId");
    m.seq = qInt(o, "seq");
    const QString kind = qStr(o, "kind");
    // The kind must be a string, but an unfamiliar one maps to unknown instead of throwing, so one
    // new kind does not cost the whole page.
    m.kind = kind == QLatin1String("TEXT")    ? ChatMessageKind::text
             : kind == QLatin1String("IMAGE") ? ChatMessageKind::image
                                              : ChatMessageKind::unknown;
    // A null or missing sender is passed over, but once there is an object its id and display name
    // are required.
    if (o.value(QLatin1String("sender")).isObject())
        m.sender = qUser(o.value(QLatin1String("sender")).toObject());
    // toObject() gives an empty object for anything that is not one, so a missing or null body
    // becomes an empty object and not null.
    m.body = toBoost(o.value(QLatin1String("body")).toObject());
    // Text messages carry null here and skip the block. In an attachment that is present every
    // field is mandatory, and one missing field makes the page fail.
    if (o.value(QLatin1String("attachment")).isObject()) {
        const QJsonObject a = o.value(QLatin1String("attachment")).toObject();
        AttachmentMeta meta;
        meta.id = qStr(a, "id");
        meta.fileName = qStr(a, "fileName");
        meta.mimeType = qStr(a, "mimeType");
        meta.mediaKind =
            qStr(a, "mediaKind") == QLatin1String("IMAGE") ? AttachmentMediaKind::image : AttachmentMediaKind::file;
        meta.byteSize = qInt(a, "byteSize");
        meta.sha256 = qStr(a, "sha256");
        meta.width = qInt(a, "width");
        meta.height = qInt(a, "height");
        meta.hasThumbnail = qBool(a, "hasThumbnail");
        meta.originalExpired = qBool(a, "originalExpired");
        meta.uploadedBy = qStr(a, "uploadedBy");
        meta.createdAt = qTime(a, "createdAt");
        m.attachment = meta;
    }
    // An entry that is not a string is kept as an empty string here, unlike the user ids of a
    // reaction below, which are filtered by type.
    for (const QJsonValue &v : o.value(QLatin1String("mentions")).toArray())
        m.mentions.append(v.toString());
    m.mentionAll = qBool(o, "mentionAll");
    m.recalled = qBool(o, "recalled");
    m.preview = qStr(o, "preview");
    m.createdAt = qTime(o, "createdAt");
    // Reactions are read leniently: a group whose reaction does not parse, or that has no string
    // user id left, is dropped and the rest of the message is kept.
    for (const QJsonValue &v : o.value(QLatin1String("reactions")).toArray()) {
        const QJsonObject g = v.toObject();
        const auto reaction = ChatReaction::parse(g.value(QLatin1String("reaction")).toString());
        if (!reaction)
            continue;
        QStringList ids;
        for (const QJsonValue &id : g.value(QLatin1String("userIds")).toArray())
            if (id.isString())
                ids.append(id.toString());
        if (!ids.isEmpty())
            m.reactions.append(ChatReactionGroup{*reaction, ids});
    }
    if (o.value(QLatin1String("replyTo")).isObject()) {
        const QJsonObject r = o.value(QLatin1String("replyTo")).toObject();
        ChatReplySummary s;
        s.messageId = qStr(r, "messageId");
        s.senderId = qStr(r, "senderId");
        s.senderDisplayName = qStr(r, "senderDisplayName");
        s.senderAvatarPreset = qStrOrNull(r, "senderAvatarPreset");
        s.kind = ChatMessageKind::text;
        s.textPreview = qStr(r, "textPreview");
        s.unavailable = qBool(r, "unavailable");
        m.replyTo = s;
    }
    // Unlike createdAt, a time that does not parse leaves the field without a value and does not
    // throw.
    if (const auto edited = qStrOrNull(o, "editedAt"))
        m.editedAt = parseIso8601(*edited);
    // Converts the complete message, including the body already converted above, so this reader
    // pays for the body twice.
    m.raw = toBoost(o);
    return m;
}

MessagePage readPageQt(const QByteArray &bytes)
{
    // Malformed bytes give a null document and thus an empty object: the loop over the items does
    // nothing and the hasMore check then throws.
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    MessagePage p;
    for (const QJsonValue &v : o.value(QLatin1String("items")).toArray())
        p.items.append(qMessage(v.toObject()));
    p.hasMore = qBool(o, "hasMore");
    return p;
}

// ---- the emoji test ---------------------------------------------------------------

// The rule as written: at every step every catalogue entry's glyph (its
// selectors removed) is tried and the longest that matches wins.
std::optional<QList<ChatEmoji>> onlyEmojiNaive(const QString &text)
{
    // The limit counts UTF-16 units before selectors and inner spaces are removed, so an emoji
    // outside the basic plane uses up two of the 24 allowed.
    QString rest = text.trimmed();
    if (rest.isEmpty() || rest.size() >= 25)
        return std::nullopt;
    // Variation selectors only choose between emoji and text presentation. They are removed here
    // and from each glyph below, so a text matches whether or not it was typed with them.
    rest.remove(QChar(0xFE0F));
    rest.remove(QChar(0xFE0E));
    rest.remove(QChar(u' '));
    QList<ChatEmoji> found;
    while (!rest.isEmpty()) {
        std::optional<ChatEmoji> best;
        qsizetype bestLength = 0;
        for (ChatEmoji e : allChatEmoji()) {
            QString glyph = chatEmojiGlyph(e);
            glyph.remove(QChar(0xFE0F));
            glyph.remove(QChar(0xFE0E));
            // Starting from zero with a strict comparison, an empty glyph can never win. Each
            // round therefore consumes at least one unit and the loop ends; of two glyphs of equal
            // length the earlier entry stays.
            if (glyph.size() > bestLength && rest.startsWith(glyph)) {
                best = e;
                bestLength = glyph.size();
            }
        }
        if (!best)
            return std::nullopt;
        found.append(*best);
        // A fourth match settles the answer, so the remaining text is not read.
        if (found.size() > 3)
            return std::nullopt;
        rest.remove(0, bestLength);
    }
    // Reached by a text made only of selectors: it passes the first emptiness check, but nothing
    // is left after the removal.
    if (found.isEmpty())
        return std::nullopt;
    return found;
}

// 10,000 chat texts: short sentences, emoji-only texts of one to four emoji,
// emoji followed by text, and long messages.
const QList<QString> &emojiTexts()
{
    static const QList<QString> texts = [] {
        QList<QString> out;
        const QList<ChatEmoji> &all = allChatEmoji();
        const QStringList sentences{QStringLiteral("好的，收到"), QStringLiteral("今天下午三点开会"),
                                    QStringLiteral("ok"), QStringLiteral("辛苦了！明天见")};
        for (int i = 0; i < 10000; ++i) {
            const QString a = chatEmojiGlyph(all[i % all.size()]);
            const QString b = chatEmojiGlyph(all[(i * 7) % all.size()]);
            // Each remainder stands for 1,250 texts, so 5,000 consist of one to three glyphs, and
            // the others have four glyphs, contain a sentence or are long.
            switch (i % 8) {
            case 0:
            case 1:
                out.append(a);
                break;
            case 2:
                out.append(a + QLatin1Char(' ') + b);
                break;
            case 3:
                out.append(a + b + a);
                break;
            case 4:
                out.append(a + b + a + b);
                break;
            case 5:
                out.append(a + sentences[i % sentences.size()]);
                break;
            case 6:
                out.append(sentences[i % sentences.size()]);
                break;
            default:
                // The sentence has 8 characters, so four copies make 32 units and onlyEmojiNaive
                // turns the text down by length before it looks at the catalogue.
                out.append(sentences[1].repeated(4));
                break;
            }
        }
        return out;
    }();
    return texts;
}

// Runs both versions back to back in every iteration, so that a busy machine slows both and the
// ratio moves less than the times. perItems turns seconds into the reported unit: with 1e-3 a pass
// of 0.0012 s reads as 1.2 ms; for 10,000 texts it is 0.01, so 0.005 s reads as 0.5 us per text.
template <typename Ours, typename Reference, typename Input>
void ratio(benchmark::State &state, const Input &input, Ours ours, Reference reference, double perItems,
           const char *unitName)
{
    using clock = std::chrono::steady_clock;
    double oursTotal = 0;
    double refTotal = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        // Keeps the result from being optimised away. The temporary is destroyed at the end of
        // this statement, so freeing the records is timed too, and equally for the reference.
        benchmark::DoNotOptimize(ours(input));
        const auto t1 = clock::now();
        benchmark::DoNotOptimize(reference(input));
        const auto t2 = clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        oursTotal += o;
        refTotal += std::chrono::duration<double>(t2 - t1).count();
        // Only our time is given to the library, which chooses the number of iterations from it;
        // the naive pass shows up in the counters alone.
        state.SetIterationTime(o);
    }
    const double n = double(state.iterations());
    state.counters[std::string("ours_") + unitName] = oursTotal / n / perItems;
    state.counters[std::string("naive_") + unitName] = refTotal / n / perItems;
    state.counters["ratio"] = refTotal / oursTotal;
}

void BM_PageRatio(benchmark::State &state)
{
    const MessagePage a = readPageOurs(pageInput());
    const MessagePage b = readPageQt(pageInput());
    // An untimed sample of what the readers must agree on: message 3 is an image with an
    // attachment, 0 has reactions and 5 is plain text. Bodies are compared through the pointer, by
    // content.
    if (a.items.size() != 100 || b.items.size() != 100 || a.items[3].attachment != b.items[3].attachment ||
        a.items[0].reactions != b.items[0].reactions || *a.items[5].body != *b.items[5].body)
        state.SkipWithError("the readers disagree");
    state.counters["input_bytes"] = double(pageInput().size());
    ratio(state, pageInput(), readPageOurs, readPageQt, 1e-3, "ms_each");
}

void BM_OnlyEmojiRatio(benchmark::State &state)
{
    // All texts are checked before timing, and the lists of emoji found must match, not just the
    // yes or no.
    for (const QString &t : emojiTexts()) {
        if (onlyEmoji(t) != onlyEmojiNaive(t)) {
            state.SkipWithError("the emoji tests disagree");
            break;
        }
    }
    // Turns a test of one text into a function over the whole list, the shape ratio() calls.
    // Returning the number of hits makes every result count.
    const auto run = [](auto test) {
        return [test](const QList<QString> &texts) {
            int found = 0;
            for (const QString &t : texts)
                found += test(t) ? 1 : 0;
            return found;
        };
    };
    ratio(state, emojiTexts(), run(onlyEmoji), run(onlyEmojiNaive), 1e-6 * double(emojiTexts().size()), "us_each");
}

} // namespace

// Manual time is needed for the SetIterationTime() call in ratio() to take effect.
BENCHMARK(BM_PageRatio)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnlyEmojiRatio)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The counter names must match those ratio() puts together from "ours_" and the unit name
    // given by each benchmark.
    return orvane::bench::runBenchmarks(argc, argv, "chat_models_bench",
                                        {.targets = {{"BM_PageRatio", "ours_ms_each", 1.5},
                                                     {"BM_OnlyEmojiRatio", "ours_us_each", 1.0},
                                                     {"BM_", "ratio", 1, orvane::bench::Better::higher}}});
}
