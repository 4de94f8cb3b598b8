/*
 * Renders message snapshots as the Chinese prompt text of one user turn, in blocks marked off by
 * structural tags. formatCanonicalMessageBody() turns a snapshot into text; the preamble block
 * puts a clock and a speaker in front of it, while the trigger blocks set it among labelled
 * fields. Names, ids and message text are passed through escapeCanonicalStructuralTags() where
 * line breaks may stay, or through sanitizeUntrustedSingleLine() where the value has to fit on one
 * line. buildHallUserTurn() finally puts the optional preamble before the trigger. The functions
 * share no changing state; the sticker table is filled once and then only read.
 */
#include "features/local_direct_bots/domain/hall_prompt.h"

#include "core/time/iso8601.h"

#include <QDateTime>
#include <QHash>

#include <cmath>

namespace orvane::localdirect {

namespace {

// The last resort for a speaker when neither a name nor an id gives anything to show.
const QString kUnknownMember = QStringLiteral("未知成员");

// The structural tag names, lower case.
constexpr const char16_t *kTagNames[] = {u"current_trigger", u"sender_recent_preamble",
                                         u"hall_overheard_context_index"};

// A word character of a regular expression's "\b": ASCII letters, digits
// and "_"; a tag name followed by anything else (also a CJK character) ends there.
bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'_' || (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// The length of the tag name starting at `from` when one of the names stands
// there (any letter case) followed by a word boundary, else 0.
qsizetype matchTagName(QStringView text, qsizetype from)
{
    for (const char16_t *name : kTagNames) {
        const QStringView n(name);
        if (from + n.size() > text.size())
            continue;
        if (text.mid(from, n.size()).compare(n, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype after = from + n.size();
        // "current_trigger>" and "current_trigger x" match, as does a name at the very end of the
        // text, but "current_triggers" and "current_trigger_2" do not.
        if (after < text.size() && isWordChar(text[after]))
            continue;
        return n.size();
    }
    return 0;
}

bool isBlankChar(QChar c)
{
    // U+FEFF is a zero-width mark that isSpace() does not count as white space, so it is named
    // here.
    return c.isSpace() || c == QChar(0xFEFF);
}

QString trimBlank(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankChar(text[begin]))
        ++begin;
    while (end > begin && isBlankChar(text[end - 1]))
        --end;
    return begin == 0 && end == text.size() ? text : text.mid(begin, end - begin);
}

std::optional<QString> bodyText(const boost::json::object &body, std::string_view key)
{
    // A missing key and a value of another type both give nullopt, so callers need not check the
    // shape of the body first.
    const auto *value = body.if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    const auto &s = value->get_string();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The value from the attachment record wins, and the body is asked only when that one is missing
// or blank. Whatever is returned is trimmed and not empty.
std::optional<QString> firstNonEmpty(const std::optional<QString> &fromMeta, const boost::json::object &body,
                                     std::string_view key)
{
    if (fromMeta) {
        const QString trimmed = fromMeta->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    if (const auto value = bodyText(body, key)) {
        const QString trimmed = value->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return std::nullopt;
}

QString shortId(const QString &id)
{
    return id.left(8);
}

// A cut of at most `limit` units that does not split a surrogate pair.
QString leftWhole(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    qsizetype cut = limit;
    // With a limit of 120 and a high surrogate at index 119, the cut moves back to 119, so no half
    // character is left at the end.
    if (cut > 0 && text[cut - 1].isHighSurrogate())
        --cut;
    return text.left(cut);
}

// Holds two sets of keys in one table: plain names, and names with the prefix "e:". The prefix
// keeps them apart where a name occurs in both: "cry" gives "大哭" but "e:cry" gives "难过". The table
// is built on the first call, and the language makes that initialisation happen once even with
// several threads.
const QHash<QString, QString> &stickerLabels()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const char16_t *plain[][2] = {
            {u"happy", u"开心"},    {u"love", u"比心"},      {u"cheer", u"加油"},    {u"ok", u"收到"},
            {u"thinking", u"想想"}, {u"surprised", u"惊讶"}, {u"sleepy", u"困了"},   {u"sad", u"难过"},
            {u"laugh", u"哈哈"},    {u"cry", u"大哭"},       {u"angry", u"生气"},    {u"shy", u"害羞"},
            {u"cool", u"得意"},     {u"party", u"庆祝"},     {u"thanks", u"谢谢"},   {u"sorry", u"抱歉"},
            {u"hug", u"抱抱"},      {u"hello", u"你好"},     {u"question", u"疑问"}, {u"speechless", u"无语"},
            {u"smirk", u"斜眼笑"},  {u"star", u"崇拜"},      {u"awkward", u"尴尬"},  {u"salute", u"遵命"},
        };
        for (const auto &entry : plain)
            t.insert(QString::fromUtf16(entry[0]), QString::fromUtf16(entry[1]));
        const char16_t *emoji[][2] = {
            {u"red_heart", u"爱心"},
            {u"thumbs_up", u"赞"},
            {u"muscle", u"加油"},
            {u"joy", u"笑哭"},
            {u"astonished", u"震惊"},
            {u"cry", u"难过"},
            {u"thinking_face", u"想想"},
            {u"folded_hands", u"拜托"},
            {u"smirk", u"坏笑"},
            {u"expressionless", u"无语"},
            {u"grinning", u"嘿嘿"},
            {u"smile", u"开心"},
            {u"rofl", u"笑翻"},
            {u"heart_eyes", u"花痴"},
            {u"star_struck", u"崇拜"},
            {u"wink", u"眨眼"},
            {u"blush", u"害羞"},
            {u"sunglasses_face", u"酷"},
            {u"pleading", u"可怜"},
            {u"loudly_crying", u"大哭"},
            {u"rage", u"愤怒"},
            {u"yawn", u"困"},
            {u"grimacing", u"尴尬"},
            {u"screaming", u"惊恐"},
            {u"party_popper", u"庆祝"},
            {u"confetti_ball", u"彩球"},
            {u"fire", u"火"},
            {u"sparkles", u"闪亮"},
            {u"clap", u"鼓掌"},
            {u"wave", u"挥手"},
            {u"salute", u"敬礼"},
            {u"hug_face", u"抱抱"},
            {u"eyes", u"盯"},
            {u"rocket", u"冲"},
            {u"birthday_cake", u"蛋糕"},
            {u"clinking_beer_mugs", u"干杯"},
            {u"kiss", u"亲亲"},
            {u"slightly_happy", u"微笑"},
            {u"upside_down_face", u"翻转"},
            {u"neutral_face", u"平静"},
            {u"pensive", u"失落"},
            {u"relieved", u"放松"},
            {u"grin_sweat", u"苦笑"},
            {u"sleep", u"睡觉"},
            {u"sleepy", u"犯困"},
            {u"drool", u"馋"},
            {u"sick", u"恶心"},
            {u"vomit", u"呕吐"},
            {u"sneeze", u"感冒"},
            {u"hot_face", u"好热"},
            {u"cold_face", u"好冷"},
            {u"woozy", u"晕乎"},
            {u"mind_blown", u"炸裂"},
            {u"cowboy", u"牛仔"},
            {u"nerd_face", u"书呆"},
            {u"monocle", u"审视"},
            {u"partying_face", u"派对"},
            {u"disguise", u"伪装"},
            {u"imp_smile", u"小恶魔"},
            {u"frown", u"皱眉"},
            {u"worried", u"担心"},
            {u"sad", u"失望"},
            {u"holding_back_tears", u"忍泪"},
            {u"angry", u"生气"},
            {u"cursing", u"骂人"},
            {u"zipper_face", u"闭嘴"},
            {u"raised_eyebrow", u"挑眉"},
            {u"rolling_eyes", u"白眼"},
            {u"heart_face", u"甜甜"},
            {u"ok", u"好嘞"},
            {u"thumbs_down", u"差评"},
            {u"raising_hands", u"万岁"},
            {u"point_up", u"指上面"},
            {u"point_down", u"指下面"},
            {u"point_right", u"指右"},
            {u"crossed_fingers", u"幸运"},
            {u"victory", u"比耶"},
            {u"love_you_gesture", u"爱你"},
            {u"call_me_hand", u"电话"},
            {u"fist", u"碰拳"},
            {u"handshake", u"握手"},
            {u"metal", u"摇滚"},
            {u"sparkling_heart", u"闪心"},
            {u"broken_heart", u"心碎"},
            {u"two_hearts", u"双心"},
            {u"beating_heart", u"心动"},
            {u"one_hundred", u"满分"},
            {u"collision", u"爆炸"},
            {u"wrapped_gift", u"礼物"},
            {u"balloon", u"气球"},
            {u"trophy", u"奖杯"},
            {u"gold_medal", u"金牌"},
            {u"soccer_ball", u"足球"},
            {u"direct_hit", u"命中"},
            {u"light_bulb", u"灯泡"},
            {u"crown", u"皇冠"},
            {u"fireworks", u"烟花"},
            {u"zany_face", u"鬼脸"},
            {u"winky_tongue", u"调皮"},
            {u"squinting_tongue", u"吐舌"},
            {u"stuck_out_tongue", u"略略略"},
            {u"yum", u"好吃"},
            {u"unamused", u"不屑"},
            {u"triumph", u"哼"},
            {u"weary", u"好累"},
            {u"tired", u"心累"},
            {u"sweat", u"流汗"},
            {u"anxious_with_sweat", u"冷汗"},
            {u"scared", u"害怕"},
            {u"flushed", u"脸红"},
            {u"smile_with_big_eyes", u"哈"},
            {u"grin", u"乐"},
            {u"laughing", u"哈哈哈"},
            {u"happy_cry", u"含泪笑"},
            {u"warm_smile", u"温柔"},
            {u"halo", u"天使"},
            {u"melting", u"融化"},
            {u"peeking", u"偷看"},
            {u"hand_over_mouth", u"捂嘴"},
            {u"smiling_eyes_hand_over_mouth", u"偷笑"},
            {u"shushing_face", u"嘘"},
            {u"exhale", u"叹气"},
            {u"dotted_line_face", u"隐身"},
            {u"diagonal_mouth", u"撇嘴"},
            {u"money_face", u"发财"},
            {u"clown", u"小丑"},
            {u"skull", u"我死了"},
            {u"x_eyes", u"晕倒"},
            {u"dizzy_face", u"头晕"},
            {u"shaking_face", u"震惊发抖"},
            {u"see_no_evil", u"没眼看"},
            {u"hear_no_evil", u"不听"},
            {u"speak_no_evil", u"不说"},
            {u"poop", u"便便"},
            {u"ghost", u"幽灵"},
            {u"heart_hands", u"比心"},
            {u"check_mark", u"对"},
            {u"cross_mark", u"错"},
            {u"question", u"问号"},
        };
        for (const auto &entry : emoji)
            t.insert(QStringLiteral("e:") + QString::fromUtf16(entry[0]), QString::fromUtf16(entry[1]));
        return t;
    }();
    return table;
}

} // namespace

QString escapeCanonicalStructuralTags(const QString &text)
{
    // Every tag starts with "<", so most text can be returned here without a scan or a copy.
    if (text.isEmpty() || !text.contains(u'<'))
        return text;
    const QStringView view(text);
    QString out;
    qsizetype copied = 0; // text before this index is in out already
    qsizetype at = view.indexOf(u'<');
    while (at >= 0) {
        // The slash is optional, so opening and closing tags are both found.
        qsizetype nameAt = at + 1;
        if (nameAt < view.size() && view[nameAt] == u'/')
            ++nameAt;
        const qsizetype nameLength = matchTagName(view, nameAt);
        // The tag reaches to the next ">", so attributes or blanks after the name are included, as
        // in "<current_trigger a=1>". A name with no ">" anywhere after it is not treated as a
        // tag.
        const qsizetype close = nameLength ? view.indexOf(u'>', nameAt + nameLength) : -1;
        // Nothing is written for a "<" that starts no tag. Since copied stays where it was, the
        // skipped text goes out with the next match or with the tail.
        if (close < 0) {
            at = view.indexOf(u'<', at + 1);
            continue;
        }
        if (out.isEmpty())
            out.reserve(text.size());
        out.append(view.mid(copied, at - copied));
        // Only the angle brackets change, into the similar marks U+2039 and U+203A, so the tag
        // name stays readable and the length is the same. The loop covers the whole span, so a
        // second "<" between the name and the ">" is replaced as well.
        for (qsizetype i = at; i <= close; ++i) {
            const QChar c = view[i];
            out.append(c == u'<' ? QChar(0x2039) : c == u'>' ? QChar(0x203A) : c);
        }
        copied = close + 1;
        at = view.indexOf(u'<', copied);
    }
    // A match sets copied to at least 1, so 0 means that nothing was replaced.
    if (copied == 0)
        return text;
    out.append(view.mid(copied));
    return out;
}

// Makes one line of the text in a single pass: blanks are only counted when met and written when
// the next visible character arrives. No value is treated like an empty text.
QString sanitizeUntrustedSingleLine(const std::optional<QString> &text)
{
    const QString escaped = escapeCanonicalStructuralTags(text.value_or(QString()));
    QString out;
    out.reserve(escaped.size());
    // Line breaks first (a run becomes one blank), control characters dropped,
    // then runs of two or more white-space characters folded to one blank.
    qsizetype spaceRun = 0;
    QChar lastSpace;
    auto flushSpaces = [&] {
        // A single blank keeps its own character, so a lone tab or ideographic space survives; a
        // longer run becomes one plain space.
        if (spaceRun == 1)
            out.append(lastSpace);
        else if (spaceRun > 1)
            out.append(u' ');
        spaceRun = 0;
    };
    bool inBreak = false;
    for (const QChar c : escaped) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n' || u == 0x2028 || u == 0x2029) {
            // A run of breaks adds one to the count, and it is remembered as a plain space.
            // "a\r\n\r\nb" therefore becomes "a b", and "a \n b" folds its three blanks into one.
            if (!inBreak) {
                ++spaceRun;
                lastSpace = u' ';
            }
            inBreak = true;
            continue;
        }
        inBreak = false;
        // Tab (0x09) is left out of these ranges because it counts as a blank below. A dropped
        // character does not touch spaceRun, so the blanks on both sides of it still fold into
        // one.
        if ((u <= 0x08) || u == 0x0B || u == 0x0C || (u >= 0x0E && u <= 0x1F) || u == 0x7F)
            continue;
        if (isBlankChar(c)) {
            ++spaceRun;
            lastSpace = c;
            continue;
        }
        flushSpaces();
        out.append(c);
    }
    flushSpaces();
    // Blanks at the start or the end come out of the loop as a single one, which is cut here.
    return trimBlank(out);
}

std::optional<QString> lookupCanonicalStickerLabel(const QString &key)
{
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The match is exact and respects letter case; only blanks around the key are ignored.
    const auto it = stickerLabels().constFind(trimmed);
    if (it == stickerLabels().constEnd())
        return std::nullopt;
    return *it;
}

QString formatCanonicalStickerDescription(const QString &key)
{
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("[表情]");
    // The key comes from the sender: one clean line, tags neutralised.
    const QString shown = sanitizeUntrustedSingleLine(trimmed);
    // The lookup uses the trimmed key, not the cleaned one, and the label comes from the fixed
    // table. "happy" gives "[表情：开心 (happy)]", while a key without an entry is shown alone between
    // the brackets.
    if (const auto label = lookupCanonicalStickerLabel(trimmed))
        return QStringLiteral("[表情：") + *label + QStringLiteral(" (") + shown + QStringLiteral(")]");
    return QStringLiteral("[表情：") + shown + u']';
}

std::optional<QString> extractMessageAttachmentId(const CanonicalMessageSnapshot &snapshot)
{
    return firstNonEmpty(snapshot.attachment ? std::optional(snapshot.attachment->attachmentId) : std::nullopt,
                         snapshot.body, "attachmentId");
}

std::optional<QString> extractMessageFileName(const CanonicalMessageSnapshot &snapshot)
{
    return firstNonEmpty(snapshot.attachment ? std::optional(snapshot.attachment->fileName) : std::nullopt,
                         snapshot.body, "fileName");
}

// Collects up to three pieces in a fixed order, joined by blanks: the text, a label for the kind,
// and the reactions. The result is empty when the message has none of them, for example for a kind
// without a label here and no text; callers put their own words in its place.
QString formatCanonicalMessageBody(const CanonicalMessageSnapshot &snapshot,
                                   const std::optional<QString> &voiceTranscript)
{
    QStringList parts;
    if (const auto text = bodyText(snapshot.body, "text")) {
        const QString t = escapeCanonicalStructuralTags(text->trimmed());
        if (!t.isEmpty())
            parts << t;
    }
    std::optional<QString> name;
    if (const auto fileName = extractMessageFileName(snapshot))
        name = sanitizeUntrustedSingleLine(*fileName);
    std::optional<QString> id;
    if (const auto attachmentId = extractMessageAttachmentId(snapshot))
        id = sanitizeUntrustedSingleLine(*attachmentId);
    // The test for emptiness is needed again after cleaning, since a name made only of control
    // characters gets through the trimming but has nothing left now. Each piece brings its own
    // leading blank, so a missing one leaves no gap in the label.
    const QString namePiece = name && !name->isEmpty() ? u' ' + *name : QString();
    const QString idPiece = id && !id->isEmpty() ? QStringLiteral(" attachmentId=") + *id : QString();

    const QString &kind = snapshot.kind;
    if (kind == u"STICKER") {
        parts << formatCanonicalStickerDescription(bodyText(snapshot.body, "sticker").value_or(QString()));
    } else if (kind == u"VOICE") {
        QString dur;
        if (const auto *value = snapshot.body.if_contains("durationMs"); value && value->is_number()) {
            // The result is at least one second: 400 rounds to 0 and is raised to "1秒", 1500 gives
            // "2秒", and a negative value also gives "1秒". Without a numeric duration, dur stays
            // empty and the label omits it.
            const double ms = value->to_number<double>();
            // Halves away from zero; written as a whole number of any size.
            if (std::isfinite(ms))
                dur = QString::number(std::max(1.0, std::round(ms / 1000.0)), 'f', 0) + QStringLiteral("秒");
        }
        // With a transcript the label reads like "[语音 3秒转写] " followed by the words, and the
        // attachment id is left out. Without one it reads like "[语音消息 3秒 attachmentId=a1]", so the
        // recording can still be identified.
        const QString t = escapeCanonicalStructuralTags(voiceTranscript.value_or(QString()).trimmed());
        if (!t.isEmpty())
            parts << QStringLiteral("[语音") + (dur.isEmpty() ? QString() : u' ' + dur) + QStringLiteral("转写] ") + t;
        else
            parts << QStringLiteral("[语音消息") + (dur.isEmpty() ? QString() : u' ' + dur) + idPiece + u']';
    } else if (kind == u"IMAGE") {
        parts << QStringLiteral("[图片") + namePiece + idPiece + u']';
    } else if (kind == u"FILE") {
        parts << QStringLiteral("[文件") + namePiece + idPiece + u']';
    } else if (kind == u"TASK_CARD") {
        const QString task = sanitizeUntrustedSingleLine(bodyText(snapshot.body, "taskId").value_or(QString()));
        const QString title = sanitizeUntrustedSingleLine(bodyText(snapshot.body, "title").value_or(QString()));
        parts << QStringLiteral("[任务卡片") + (title.isEmpty() ? QString() : QStringLiteral("：") + title) +
                     (task.isEmpty() ? QString() : QStringLiteral(" taskId=") + task) + u']';
    }
    QStringList reactions;
    for (const auto &entry : snapshot.reactions) {
        // Groups with a count of zero or less are left out, and if no group remains the whole
        // reaction piece is dropped.
        if (entry.count < 1)
            continue;
        QString symbol = sanitizeUntrustedSingleLine(entry.symbol);
        // A symbol that cleans to nothing still stands for real reactions, so it is shown as "?"
        // with its count, as in "(气泡贴纸: ok×2 ?×1)".
        if (symbol.isEmpty())
            symbol = QStringLiteral("?");
        reactions << symbol + QChar(0x00D7) + QString::number(entry.count);
    }
    if (!reactions.isEmpty())
        parts << QStringLiteral("(气泡贴纸: ") + reactions.join(u' ') + u')';
    return parts.join(u' ').trimmed();
}

QString formatSpeakerTag(const std::optional<CanonicalSender> &sender)
{
    QString name = sender ? sender->displayName.trimmed() : QString();
    // The name falls back to the first eight characters of the id, then to the unknown member. The
    // test of sender comes first, so the id is read only when there is a sender.
    if (name.isEmpty())
        name = !sender || sender->id.isEmpty() ? kUnknownMember : shortId(sender->id);
    name = sanitizeUntrustedSingleLine(name);
    // Cleaning can empty a name that was not blank before, hence the second fallback.
    if (name.isEmpty())
        name = kUnknownMember;
    return name + (sender && sender->kind == u"BOT" ? QStringLiteral("[Bot]") : QStringLiteral("[成员]"));
}

QString formatShortClock(const QString &iso)
{
    if (iso.isEmpty())
        return QStringLiteral("00:00");
    // A readable time is shown in the time zone of this machine.
    if (const auto instant = parseIso8601(QStringView(iso)))
        return toQDateTime(*instant).toLocalTime().toString(QStringLiteral("HH:mm"));
    // For text that does not parse, the clock is taken by position: in the layout YYYY-MM-DDTHH:mm
    // it fills characters 11 to 15, which is why 16 are required. No time zone is applied to it.
    if (iso.size() >= 16)
        return iso.mid(11, 5);
    return QStringLiteral("00:00");
}

QString formatCanonicalMessageLine(const CanonicalMessageSnapshot &snapshot,
                                   const std::optional<QString> &voiceTranscript)
{
    QString body = formatCanonicalMessageBody(snapshot, voiceTranscript);
    // The kind stands in for an empty body, giving for example "[OTHER]", so the speaker is not
    // followed by nothing.
    if (body.isEmpty())
        body = u'[' + snapshot.kind + u']';
    return u'[' + formatShortClock(snapshot.createdAt) + QStringLiteral("] ") + formatSpeakerTag(snapshot.sender) +
           QStringLiteral(": ") + body;
}

QString formatReplyLine(const CanonicalReplySummary &reply, const std::optional<QString> &replyVoiceTranscript)
{
    // This comes first so that a name or preview still present in the summary is not shown for an
    // unavailable message.
    if (reply.unavailable)
        return QStringLiteral("[被引用的原消息已撤回或不可用]");
    QString name = reply.senderName.trimmed();
    if (name.isEmpty())
        name = reply.senderId.isEmpty() ? kUnknownMember : shortId(reply.senderId);
    name = sanitizeUntrustedSingleLine(name);
    if (name.isEmpty())
        name = kUnknownMember;
    const QString tag = reply.senderKind == u"BOT" ? QStringLiteral("[Bot]") : QStringLiteral("[成员]");
    QStringList parts;
    if (const QString preview = escapeCanonicalStructuralTags(reply.textPreview.trimmed()); !preview.isEmpty())
        parts << preview;
    if (const QString voice = escapeCanonicalStructuralTags(replyVoiceTranscript.value_or(QString()).trimmed());
        !voice.isEmpty())
        parts << QStringLiteral("[引用语音转写] ") + voice;
    // Preview and voice transcript can both appear, in that order; the bracketed kind is used only
    // when both are blank.
    const QString content = parts.isEmpty() ? u'[' + reply.kind + u']' : parts.join(u' ');
    return name + tag + QStringLiteral(" (") + reply.kind + QStringLiteral("): ") + content;
}

std::optional<QString> buildPreambleBlock(const QList<CanonicalMessageSnapshot> &snapshots,
                                          const QMap<QString, QString> &transcriptsByAttachmentId)
{
    // With no block at all, buildHallUserTurn() also leaves out the blank line that would separate
    // it from the trigger.
    if (snapshots.isEmpty())
        return std::nullopt;
    QStringList lines;
    lines << QStringLiteral("<sender_recent_preamble>")
          << QStringLiteral("以下是当前触发者刚刚在 2 分钟内补充发出的 ") + QString::number(snapshots.size()) +
                 QStringLiteral(" 条紧邻铺垫消息（与当前触发消息直接相关）：");
    for (const auto &snapshot : snapshots) {
        std::optional<QString> transcript;
        if (const auto id = extractMessageAttachmentId(snapshot)) {
            // The lookup uses the trimmed id before any cleaning, so the keys of the map must have
            // that form. A voice message without an entry is not an error; it falls back to its
            // label with the attachment id.
            const auto it = transcriptsByAttachmentId.constFind(*id);
            if (it != transcriptsByAttachmentId.constEnd())
                transcript = *it;
        }
        lines << formatCanonicalMessageLine(snapshot, transcript);
    }
    lines << QStringLiteral("</sender_recent_preamble>");
    return lines.join(u'\n');
}

// Puts labelled fields between the opening and closing tags, one after another.
// replyVoiceTranscript matters only when the trigger quotes a message, and voiceTranscript only
// when the trigger's kind is "VOICE".
QString buildCurrentTriggerBlock(const QString &conversationId, const QStringList &notes,
                                 const CanonicalMessageSnapshot &trigger,
                                 const std::optional<QString> &replyVoiceTranscript,
                                 const std::optional<QString> &voiceTranscript)
{
    QStringList lines;
    // The time appears twice, as the short local clock and as the full stamp in brackets, so the
    // day is not lost.
    lines << QStringLiteral("<current_trigger>") << QStringLiteral("触发者: ") + formatSpeakerTag(trigger.sender)
          << QStringLiteral("时间: ") + formatShortClock(trigger.createdAt) + QStringLiteral(" (") +
                 sanitizeUntrustedSingleLine(trigger.createdAt) + u')'
          << QStringLiteral("会话ID: ") + sanitizeUntrustedSingleLine(conversationId)
          << QStringLiteral("消息ID: ") + sanitizeUntrustedSingleLine(trigger.id)
          << QStringLiteral("类型: ") + trigger.kind;
    if (trigger.replyTo)
        lines << QStringLiteral("引用原消息: ") + formatReplyLine(*trigger.replyTo, replyVoiceTranscript);
    QString body = formatCanonicalMessageBody(trigger, voiceTranscript);
    if (body.isEmpty())
        body = u'[' + trigger.kind + u']';
    lines << QStringLiteral("内容: ") + body;
    // Notes carry file contents, transcripts and file names: multi-line, but
    // never able to close or open a block.
    for (const auto &note : notes) {
        // Trimming comes first, so a blank note adds no empty line to the block.
        const QString n = escapeCanonicalStructuralTags(note.trimmed());
        if (!n.isEmpty())
            lines << n;
    }
    lines << QStringLiteral("</current_trigger>");
    return lines.join(u'\n');
}

QString buildHallUserTurn(const std::optional<QString> &preamble, const QString &currentTrigger)
{
    return preamble ? *preamble + QStringLiteral("\n\n") + currentTrigger : currentTrigger;
}

// Builds the trigger block for new stickers on an earlier message, where target is the message
// they were put on. It uses the same tags as buildCurrentTriggerBlock(), so the result can take
// that block's place in the user turn.
QString buildReactionTriggerBlock(const QString &actorName, const QStringList &addedSymbols,
                                  const QString &conversationId, const CanonicalMessageSnapshot &target)
{
    const QString name = sanitizeUntrustedSingleLine(actorName);
    const QString actor = name.isEmpty() ? QStringLiteral("岚驿成员[成员]") : name + QStringLiteral("[成员]");
    // No transcript is passed, so a voice message is summarised by its label.
    QString summary = formatCanonicalMessageBody(target);
    if (summary.isEmpty())
        summary = QStringLiteral("[你的上一条消息]");
    // The cut counts UTF-16 units and comes after formatting, so labels and reactions count toward
    // the 120 as well, and a long text can push them out. No mark shows that something was cut.
    summary = leftWhole(summary, 120);
    QStringList symbols;
    // Each symbol is cleaned before joining, so a line break inside one cannot split the line that
    // lists them.
    for (const auto &symbol : addedSymbols)
        symbols << sanitizeUntrustedSingleLine(symbol);
    QStringList lines;
    lines << QStringLiteral("<current_trigger>") << QStringLiteral("触发方式: 气泡贴纸回应")
          << QStringLiteral("触发者: ") + actor
          << QStringLiteral("会话ID: ") + sanitizeUntrustedSingleLine(conversationId)
          << QStringLiteral("目标消息ID: ") + sanitizeUntrustedSingleLine(target.id)
          << QStringLiteral("你原消息摘要: ") + summary << QStringLiteral("新增贴纸: ") + symbols.join(u' ')
          << QStringLiteral(
                 "说明: "
                 "成员在你的这条消息气泡上新贴了上述表情贴纸，请结合上下文自然回应（如无需文字说明可回复简短互动）。")
          << QStringLiteral("</current_trigger>");
    return lines.join(u'\n');
}

} // namespace orvane::localdirect
