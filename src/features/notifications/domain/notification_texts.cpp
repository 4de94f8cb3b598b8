/*
 * Turns a notification type and its JSON payload into the title, body, banner title, icon label
 * and tone shown to the user. The type is looked up in a hash index built on first use over a
 * static table; a type without a row gets the default row. The row names the payload keys its
 * wording needs, those values are gathered in one step, and the wording function joins them with
 * fixed phrases. Payload texts stay views into the JSON until they are joined, so the payload must
 * stay alive and unchanged during the call.
 */
#include "features/notifications/domain/notification_texts.h"

#include <QHash>
#include <QStringBuilder>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

namespace orvane::notifications {

namespace {

// A payload text as the wording reads it: the value's own UTF-8 bytes (not
// copied) without the blanks around it. Joined into a QString with `%`, it is
// decoded straight into the result, so a title or body costs one allocation.
struct Utf8 {
    std::string_view bytes;
    friend bool operator==(const Utf8 &, const Utf8 &) = default;
};

Utf8 utf8Literal(const char8_t *text, size_t size)
{
    // The view points at a literal, which lives as long as the program, so a fallback text can be
    // handed on like a payload text without a copy.
    return {std::string_view(reinterpret_cast<const char *>(text), size)};
}
// sizeof counts the closing zero, hence the minus one: two Chinese characters of three bytes each
// give 7 - 1 = 6 bytes.
#define ORVANE_UTF8(text) utf8Literal(u8##text, sizeof(u8##text) - 1)

// Decodes well-formed UTF-8 into out and returns true; stops at the first
// byte it would have to judge (a malformed or overlong sequence, an encoded
// surrogate, a leading byte-order mark) and returns false with `in` advanced
// past what it wrote, so that Qt's decoder words the rest exactly as it would
// the whole text. Its loop for the two- and three-byte forms of Chinese text is
// shorter than Qt's general one.
bool decodeWellFormed(std::string_view &in, char16_t *&out)
{
    auto *p = reinterpret_cast<const unsigned char *>(in.data());
    const auto *end = p + in.size();
    // Leaves before anything is written or consumed, so Qt's decoder gets the mark as the very
    // start of its input.
    if (end - p >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return false;
    char16_t *d = out;
    bool whole = true;
    while (p < end) {
        // The lead byte picks the branch. Stray continuation bytes, the leads C0 and C1 (which
        // could only start overlong forms) and those from F5 up match none and end in the last
        // else, as does a sequence cut off by the end of the text.
        const unsigned char c = *p;
        if (c < 0x80) {
            *d++ = c;
            ++p;
        } else if (c >= 0xE0 && c < 0xF0 && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            // For example E4 BB 8A gives 0x4000 | 0xEC0 | 0x0A = U+4ECA.
            const char16_t cp = char16_t((c & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
            // Below 0x800 the character would have fitted in two bytes, so this form is overlong;
            // D800 to DFFF are surrogates, which UTF-8 may not encode. p still stands on the lead
            // byte here, so the whole sequence is left to Qt.
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) {
                whole = false;
                break;
            }
            *d++ = cp;
            p += 3;
        } else if (c >= 0xC2 && c < 0xE0 && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            *d++ = char16_t((c & 0x1F) << 6 | (p[1] & 0x3F));
            p += 2;
        } else if (c >= 0xF0 && c <= 0xF4 && end - p >= 4 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 &&
                   (p[3] & 0xC0) == 0x80) {
            const char32_t cp = char32_t(c & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 |
                                char32_t(p[3] & 0x3F);
            // An F0 lead can spell a value below 0x10000 (overlong) and an F4 lead one above the
            // last code point. A valid value becomes a surrogate pair: U+1F600 leaves 0xF600,
            // which splits into D83D and DE00.
            if (cp < 0x10000 || cp > 0x10FFFF) {
                whole = false;
                break;
            }
            *d++ = char16_t(0xD800 + ((cp - 0x10000) >> 10));
            *d++ = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
            p += 4;
        } else {
            whole = false;
            break;
        }
    }
    // Both results are stored on success and on an early stop alike: the caller continues writing
    // at out and reading at in, so the two must describe the same position.
    out = d;
    in.remove_prefix(size_t(reinterpret_cast<const char *>(p) - in.data()));
    return whole;
}

} // namespace
} // namespace orvane::notifications

// A payload text as a piece of a QStringBuilder chain: at most one UTF-16
// unit per byte, so its byte count bounds what it writes.
template <> struct QConcatenable<orvane::notifications::Utf8> {
    using type = orvane::notifications::Utf8;
    using ConvertTo = QString;
    // Tells QStringBuilder that size() is an upper bound, so it cuts the string to what was really
    // written. A three-byte character reserves three units and fills one.
    enum { ExactSize = false };
    static qsizetype size(const type &t) { return qsizetype(t.bytes.size()); }
    static void appendTo(const type &t, QChar *&out)
    {
        // Works on a copy of the view, since decodeWellFormed moves its start forward; the piece
        // itself stays const.
        std::string_view rest = t.bytes;
        auto *d = reinterpret_cast<char16_t *>(out);
        const bool whole = orvane::notifications::decodeWellFormed(rest, d);
        out = reinterpret_cast<QChar *>(d);
        if (!whole) {
            // Only text the fast loop gave up on pays for this temporary string. It holds the rest
            // from the first doubtful byte, and the units already written before it are kept.
            const QString tail = QString::fromUtf8(rest.data(), qsizetype(rest.size()));
            std::copy(tail.cbegin(), tail.cend(), out);
            out += tail.size();
        }
    }
};

namespace orvane::notifications {

namespace {

// The code point that starts at p (valid UTF-8, as the JSON reader keeps it),
// and its length in bytes.
char32_t codePointAt(const unsigned char *p, const unsigned char *end, int &length)
{
    const unsigned char lead = *p;
    // Trusts that p stands on a lead byte; a continuation byte would be taken for the start of a
    // two-byte form.
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A sequence that would run past the end is read as one single byte, so neither this function
    // nor a caller that steps by length leaves the text.
    if (end - p < length) {
        length = 1;
        return lead;
    }
    if (length == 1)
        return lead;
    // The mask strips the length marker from the lead byte: for three bytes 0x7F >> 3 is 0x0F, for
    // two it is 0x1F.
    char32_t cp = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        cp = (cp << 6) | (p[i] & 0x3F);
    return cp;
}

// QChar::isSpace without the table look-up for the code points that cannot
// be blanks: below U+1680 only the ASCII blanks, U+0085 and U+00A0 are, and
// nothing above U+3000 (CJK text, the common case here) is.
bool isBlank(char32_t cp)
{
    // The range 0x09 to 0x0d runs from tab to carriage return.
    if (cp < 0x80)
        return cp == 0x20 || (cp >= 0x09 && cp <= 0x0d);
    if (cp < 0x1680)
        return cp == 0x85 || cp == 0xa0;
    // U+3000 itself, the ideographic space, is not excluded here; it goes on to Qt's test and is
    // trimmed.
    if (cp > 0x3000)
        return false;
    return QChar::isSpace(cp);
}

// The bytes without leading and trailing white space (the characters
// QString::trimmed drops).
std::string_view trimmedUtf8(std::string_view text)
{
    auto *begin = reinterpret_cast<const unsigned char *>(text.data());
    auto *end = begin + text.size();
    // A text of blanks only is used up by this loop, so the one below does not run and the result
    // is an empty view.
    while (begin < end) {
        int length = 1;
        if (!isBlank(codePointAt(begin, end, length)))
            break;
        begin += length;
    }
    while (end > begin) {
        const unsigned char *start = end - 1;
        // Walking backwards meets the last byte of a character first, so this steps over
        // continuation bytes to its lead. For a trailing E3 80 80 it moves back two bytes, reads
        // U+3000, and all three bytes are dropped together.
        while (start > begin && (*start & 0xC0) == 0x80)
            --start;
        int length = 1;
        if (!isBlank(codePointAt(start, end, length)))
            break;
        end = start;
    }
    // The result still points into the caller's text and is valid only as long as that text is.
    return {reinterpret_cast<const char *>(begin), size_t(end - begin)};
}

QString utf16(const Utf8 &text)
{
    return QString::fromUtf8(text.bytes.data(), qsizetype(text.bytes.size()));
}

// The payload keys the wordings read.
enum class Key {
    actorDisplayName,
    taskTitle,
    orvaneName,
    itemText,
    previousText,
    reason,
    percent,
    deletedByDisplayName,
    removedUserId,
    removedDisplayName,
    applicantDisplayName,
    resolverDisplayName,
    remainingCredits,
    botName,
    moderationNote,
    actionLabel,
    title,
    body,
};
// Relies on body staying the last enumerator; a key added after it would not be counted.
constexpr size_t kKeyCount = size_t(Key::body) + 1;
using KeySet = quint32;
constexpr KeySet k(Key key)
{
    // For example reason has the value 5 and gives the bit 32. KeySet has 32 bits, which caps the
    // number of keys.
    return KeySet(1) << size_t(key);
}
using namespace std::string_view_literals;
// Must keep the order of Key, because the position is the only link between a name and its
// enumerator.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "actorDisplayName"sv,
    "taskTitle"sv,
    "orvaneName"sv,
    "itemText"sv,
    "previousText"sv,
    "reason"sv,
    "percent"sv,
    "deletedByDisplayName"sv,
    "removedUserId"sv,
    "removedDisplayName"sv,
    "applicantDisplayName"sv,
    "resolverDisplayName"sv,
    "remainingCredits"sv,
    "botName"sv,
    "moderationNote"sv,
    "actionLabel"sv,
    "title"sv,
    "body"sv,
};

// The keys by their length: at most two keys share one.
constexpr size_t kLongestKey = 20;
// Built at compile time, so a table that breaks its rules stops the build. Length 7, for instance,
// holds percent (6) and botName (13); free places hold -1.
constexpr auto kKeysByLength = [] {
    std::array<std::array<int, 2>, kLongestKey + 1> out{};
    for (auto &keys : out)
        keys = {-1, -1};
    for (size_t k = 0; k < kKeyCount; ++k) {
        // A name longer than kLongestKey would index past the array, which a constant evaluation
        // rejects, so the constant must grow with the longest name.
        auto &keys = out[kKeyNames[k].size()];
        if (keys[1] >= 0)
            throw "more than two keys of one length"; // fails the constant evaluation
        // Fills the first place, then the second; the check above has already refused a third key.
        keys[keys[0] < 0 ? 0 : 1] = int(k);
    }
    return out;
}();

// The payload's values of those keys, found in one pass over its members (a
// look-up per key would scan a small object once for every key read). A
// large object is asked key by key, through its hash index.
struct Fields {
    static constexpr size_t kScanned = 32;
    // Borrowed pointers into the payload. Null stands for a key that is absent or was not wanted.
    std::array<const boost::json::value *, kKeyCount> values{};

    // Kept after the constructor for the assertion in operator[].
    KeySet wanted;

    // Only the wanted keys are read: a member of another length is passed by
    // without touching its name.
    Fields(const boost::json::object &payload, KeySet keys) : wanted(keys)
    {
        if (payload.size() > kScanned) {
            for (size_t k = 0; k < kKeyCount; ++k)
                if (wanted >> k & 1)
                    values[k] = payload.if_contains(kKeyNames[k]);
            return;
        }
        for (const auto &member : payload) {
            const std::string_view key = member.key();
            if (key.size() > kLongestKey)
                continue;
            // The cheap tests come first: the wanted bit, then the first character, then the whole
            // name. An empty member name finds only -1 in its row, so key[0] is not read for it.
            for (const int k : kKeysByLength[key.size()])
                if (k >= 0 && (wanted >> k & 1) && key[0] == kKeyNames[size_t(k)][0] && key == kKeyNames[size_t(k)]) {
                    values[size_t(k)] = &member.value();
                    break;
                }
        }
    }
    const boost::json::value *operator[](Key key) const
    {
        // In debug builds this catches a wording that reads a key missing from its row's set.
        // Without assertions such a key reads as null, just like an absent one, and the wording
        // quietly uses its fallback; so a new read in a wording needs its key added to the row.
        Q_ASSERT_X(wanted & k(key), "Fields", "a wording reads a key its row does not name");
        return values[size_t(key)];
    }
};

// What a row's wording reads of the payload.
struct Words {
    const std::optional<QString> &viewer;
    Fields fields;

    Words(const boost::json::object &payload, KeySet keys, const std::optional<QString> &v)
        : viewer(v), fields(payload, keys)
    {}

    // The text of a key: a string value that is not blank, trimmed.
    std::optional<Utf8> text(Key key) const
    {
        const auto *v = fields[key];
        // Absent, null, non-string and blank values all give no text, which leaves the wordings a
        // single case to handle.
        if (!v || !v->is_string())
            return std::nullopt;
        const std::string_view t = trimmedUtf8(std::string_view(v->get_string()));
        if (t.empty())
            return std::nullopt;
        return Utf8{t};
    }
    Utf8 actor() const { return text(Key::actorDisplayName).value_or(ORVANE_UTF8("有人")); }
    std::optional<Utf8> task() const { return text(Key::taskTitle); }
    std::optional<Utf8> space() const { return text(Key::orvaneName); }
    std::optional<Utf8> item() const { return text(Key::itemText); }
    QString taskElse() const
    {
        const auto t = task();
        return t ? utf16(*t) : QStringLiteral("点按查看任务");
    }
    QString taskLineElse() const
    {
        const auto t = task();
        return t ? QString(QStringLiteral("所属任务：") % *t) : QStringLiteral("点按查看任务");
    }
    // The actor, the verb and the quoted item (when there is one).
    QString actorItem(const QString &verb, const QString &after = QString()) const
    {
        // The verb brings its own leading space, and `after` follows the closing quote. With no
        // item the quotes vanish too, so no empty pair is shown.
        const auto i = item();
        // The two chains have different builder types, so each is turned into a QString to give
        // the conditional one type.
        return i ? QString(actor() % verb % QStringLiteral("「") % *i % QStringLiteral("」") % after)
                 : QString(actor() % verb % after);
    }
    // A number of the payload, or none for any other value.
    std::optional<double> number(Key key) const
    {
        // Strings are not parsed: a percent sent as "80" counts as no number.
        const auto *v = fields[key];
        if (!v)
            return std::nullopt;
        if (v->is_int64())
            return double(v->as_int64());
        if (v->is_uint64())
            return double(v->as_uint64());
        // Infinities and NaN are refused, so callers can round and clamp the result.
        if (v->is_double() && std::isfinite(v->as_double()))
            return v->as_double();
        return std::nullopt;
    }
};

using Wording = NotificationText (*)(const Words &);

// A row ties a type to its looks and its wording. The keys must cover whatever the wording
// function reads, and the strings are literals that TypeIndex turns into QStrings once.
struct TypeRow {
    const char *type;
    KeySet keys; // the payload keys its wording reads
    const char *bannerTitle;
    const char *iconLabel;
    NotificationTone tone;
    const char *icon;
    Wording words;
};

NotificationText taskRow(const Words &w, const QString &verb)
{
    // Without a task title the body falls back to a prompt to open the task.
    return {w.actor() % verb, w.taskElse()};
}

NotificationText itemModified(const Words &w)
{
    const auto previous = w.text(Key::previousText);
    const auto current = w.item();
    // The old and new text appear only when both are there and differ. They are compared after
    // trimming, so an edit that only changed surrounding blanks uses the plain sentence with the
    // current item.
    QString title = previous && current && *previous != *current
                        ? QString(w.actor() % QStringLiteral(" 将条目「") % *previous % QStringLiteral("」改为") %
                                  QStringLiteral("「") % *current % QStringLiteral("」"))
                        : w.actorItem(QStringLiteral(" 修改了条目"));
    const auto task = w.task();
    QString body = task ? QString(QStringLiteral("所属任务：") % *task % QStringLiteral(" · 已有的确认需要重新确认"))
                        : QStringLiteral("已有的确认需要重新确认");
    return {title, body};
}

NotificationText storageWarning(const Words &w)
{
    // A missing or non-numeric percent is worded as 75. The clamp comes before the cast because
    // converting a double outside the range of qint64 is undefined.
    const auto n = w.number(Key::percent);
    // Halves away from zero.
    const qint64 percent = n ? qint64(std::round(std::clamp(*n, -1e15, 1e15))) : 75;
    // A payload value of 79.5 is shown as 80%.
    const QString p = QString::number(percent) % QStringLiteral("%");
    const auto space = w.space();
    return {space ? QString(QStringLiteral("「") % *space % QStringLiteral("」的存储空间已用 ") % p)
                  : QString(QStringLiteral("岚驿存储空间已用 ") % p),
            QStringLiteral("可删除不再需要的任务或附件；用满后将无法上传新附件")};
}

NotificationText memberRemoved(const Words &w)
{
    const auto space = w.space();
    const QString label =
        space ? QString(QStringLiteral("岚驿「") % *space % QStringLiteral("」")) : QStringLiteral("岚驿");
    const auto removedName = w.text(Key::removedDisplayName);
    const auto removedId = w.text(Key::removedUserId);
    // Read as an optional instead of through actor(): an unknown actor drops the "由 … 操作" part
    // here and is not replaced by "有人".
    const auto actor = w.text(Key::actorDisplayName);
    // The reader is addressed as the removed person when the ids match, and also whenever the
    // payload has no removed name, since the other wording needs one. After this line removedName
    // is therefore set if `me` is false. The ids are compared as UTF-16 because the viewer id is a
    // QString.
    const bool me = (w.viewer && removedId && *w.viewer == utf16(*removedId)) || !removedName;
    if (me)
        return {QStringLiteral("你已被移出") % label,
                actor ? QString(QStringLiteral("由 ") % *actor % QStringLiteral(" 操作，你将无法再查看其中的任务"))
                      : QStringLiteral("你将无法再查看其中的任务")};
    return {*removedName % QStringLiteral(" 已被移出") % label,
            actor ? QString(QStringLiteral("由 ") % *actor % QStringLiteral(" 操作"))
                  : QStringLiteral("成员名单已更新")};
}

NotificationText computeLow(const Words &w)
{
    // Reads the value itself instead of using number(), which goes through double: an integer
    // above 2^53 keeps all its digits this way. A value that is no number leaves the string empty
    // and selects the general sentence.
    const auto *v = w.fields[Key::remainingCredits];
    QString number;
    if (v && v->is_int64())
        number = QString::number(v->as_int64());
    else if (v && v->is_uint64())
        number = QString::number(v->as_uint64());
    else if (v && v->is_double() && std::isfinite(v->as_double()))
        number = std::trunc(v->as_double()) == v->as_double() ? QString::number(qint64(v->as_double()))
                                                              : QString::number(v->as_double());
    return {QStringLiteral("算力点余额预警"),
            number.isEmpty() ? QStringLiteral("账号算力点已低于 30 点，点按前往查看")
                             : QString(QStringLiteral("当前剩余 ") % number %
                                       QStringLiteral(" 点（低于 30 点），点按前往「算力与用量」查看"))};
}

NotificationText reportBotHandled(const Words &w)
{
    // The fallbacks are Utf8 views like the payload texts, so the chains below have one form
    // whether or not the key was present.
    const Utf8 bot = w.text(Key::botName).value_or(ORVANE_UTF8("岚驿助手"));
    const auto space = w.space();
    const Utf8 action = w.text(Key::actionLabel).value_or(ORVANE_UTF8("已处理"));
    const auto note = w.text(Key::moderationNote);
    // The note is appended after a dot only when there is one; otherwise the action stands alone
    // as the body.
    return {space ? QString(bot % QStringLiteral(" 处理了「") % *space % QStringLiteral("」的举报"))
                  : QString(bot % QStringLiteral(" 处理了一条举报")),
            note ? QString(action % QStringLiteral(" · ") % *note) : utf16(action)};
}

NotificationText defaultWords(const Words &w)
{
    // Reads only the task title, the single key in kDefaultRow's set, as nothing else is known
    // about a payload of an unlisted type.
    const auto task = w.task();
    return {task ? QString(QStringLiteral("任务「") % *task % QStringLiteral("」有新动态"))
                 : QStringLiteral("任务有新动态"),
            QStringLiteral("点按查看")};
}

// The text of a key as a QString, or the fallback.
QString textElse(const Words &w, Key key, const QString &fallback)
{
    // Makes a new string from the payload text, while the fallback is a shared copy.
    const auto t = w.text(key);
    return t ? utf16(*t) : fallback;
}

using Tone = NotificationTone;
// Short names for the key sets of the rows.
constexpr KeySet A = k(Key::actorDisplayName), T = k(Key::taskTitle), I = k(Key::itemText), S = k(Key::orvaneName);

// clang-format off
const TypeRow kRows[] = {
    {"TASK_PUBLISHED", A|T, "新的通知", "新任务", Tone::accent, "store",
     [](const Words &w) { return taskRow(w, QStringLiteral(" 发布了新任务")); }},
    {"TASK_URGENT", A|T, "新的紧急任务", "紧急任务", Tone::danger, "bolt",
     [](const Words &w) { return taskRow(w, QStringLiteral(" 发布了紧急任务")); }},
    {"TASK_UPDATED", A|T, "新的通知", "任务更新", Tone::accentSoft, "edit",
     [](const Words &w) { return taskRow(w, QStringLiteral(" 修改了任务信息")); }},
    {"TASK_ASSIGNEE_ADDED", A|T, "你被指派了任务", "指派变更", Tone::warning, "group",
     [](const Words &w) { return taskRow(w, QStringLiteral(" 把一项任务指派给你")); }},
    {"TASK_ASSIGNEE_REMOVED", A|T, "新的通知", "任务更新", Tone::accentSoft, "edit",
     [](const Words &w) { return taskRow(w, QStringLiteral(" 调整了任务的负责人")); }},
    {"ITEM_ADDED", A|I|T, "新的通知", "任务更新", Tone::accentSoft, "edit",
     [](const Words &w) { return NotificationText{w.actorItem(QStringLiteral(" 新增了条目")), w.taskLineElse()}; }},
    {"ITEM_MODIFIED", A|I|T|k(Key::previousText), "新的通知", "任务更新", Tone::accentSoft, "edit", &itemModified},
    {"ITEM_REMOVED", A|I|T, "新的通知", "任务更新", Tone::accentSoft, "edit",
     [](const Words &w) { return NotificationText{w.actorItem(QStringLiteral(" 删除了条目")), w.taskLineElse()}; }},
    {"ITEM_CONFIRMATION_REVOKED", A|I|T, "新的通知", "确认撤销", Tone::danger, "back",
     [](const Words &w) {
         // The item is checked here because the sentence changes with it: the verb and "的确认"
         // enclose the quoted item and would not read without it, so a full sentence takes their
         // place.
         return NotificationText{w.item() ? w.actorItem(QStringLiteral(" 撤销了对"), QStringLiteral("的确认"))
                                          : QString(w.actor() % QStringLiteral(" 撤销了一项确认")),
                                 w.taskLineElse()};
     }},
    {"TASK_COMPLETED", T, "任务已完成", "任务完成", Tone::success, "check-circle",
     [](const Words &w) {
         const auto task = w.task();
         return NotificationText{task ? QString(QStringLiteral("任务「") % *task % QStringLiteral("」已完成")) : QStringLiteral("任务已完成"),
                                 QStringLiteral("全部条目都已确认")};
     }},
    {"TASK_CANCELLED", A|T|k(Key::reason), "任务已作废", "任务作废", Tone::danger, "close",
     [](const Words &w) {
         const auto task = w.task();
         // The reason is optional; without it the body states the effect of the cancellation.
         const auto reason = w.text(Key::reason);
         return NotificationText{task ? QString(w.actor() % QStringLiteral(" 作废了任务「") % *task % QStringLiteral("」"))
                                      : QString(w.actor() % QStringLiteral(" 作废了一项任务")),
                                 reason ? QString(QStringLiteral("原因：") % *reason) : QStringLiteral("任务已停止，不再需要确认")};
     }},
    {"ORVANE_STORAGE_WARNING", S|k(Key::percent), "岚驿存储空间快满了", "存储提醒", Tone::warning, "storage", &storageWarning},
    {"ORVANE_DELETED", S|k(Key::deletedByDisplayName), "岚驿已删除", "岚驿删除", Tone::danger, "trash",
     [](const Words &w) {
         const auto space = w.space();
         // The person comes from a key of its own, not from actorDisplayName, which this row does
         // not list.
         const auto by = w.text(Key::deletedByDisplayName);
         return NotificationText{space ? QString(QStringLiteral("岚驿「") % *space % QStringLiteral("」已被删除"))
                                       : QStringLiteral("你所在的一个岚驿已被删除"),
                                 by ? QString(QStringLiteral("由 ") % *by % QStringLiteral(" 删除，其中的任务与记录已不再可用"))
                                    : QStringLiteral("其中的任务与记录已不再可用")};
     }},
    {"ORVANE_MEMBER_REMOVED", A|S|k(Key::removedUserId)|k(Key::removedDisplayName), "成员关系已变更", "成员移除", Tone::warning, "logout", &memberRemoved},
    {"ORVANE_JOIN_REQUESTED", S|k(Key::applicantDisplayName), "新的通知", "加入申请", Tone::warning, "group",
     [](const Words &w) {
         const auto space = w.space();
         // Uses the same fallback as actor() but on the applicant's key; calling actor() here
         // would trip the assertion in Fields.
         const Utf8 applicant = w.text(Key::applicantDisplayName).value_or(ORVANE_UTF8("有人"));
         return NotificationText{space ? QString(applicant % QStringLiteral(" 申请加入「") % *space % QStringLiteral("」"))
                                       : QString(applicant % QStringLiteral(" 申请加入岚驿")),
                                 QStringLiteral("点按前往审批")};
     }},
    {"ORVANE_JOIN_APPROVED", S|k(Key::resolverDisplayName), "新的通知", "申请通过", Tone::success, "check-circle",
     [](const Words &w) {
         const auto space = w.space();
         // The resolver is named only when known; otherwise the body says what the reader can do
         // now.
         const auto resolver = w.text(Key::resolverDisplayName);
         return NotificationText{space ? QString(QStringLiteral("你已加入「") % *space % QStringLiteral("」")) : QStringLiteral("你的加入申请已通过"),
                                 resolver ? QString(QStringLiteral("由 ") % *resolver % QStringLiteral(" 批准")) : QStringLiteral("现在可以查看和领取任务了")};
     }},
    {"ORVANE_JOIN_REJECTED", S|k(Key::resolverDisplayName), "新的通知", "申请拒绝", Tone::danger, "blocked",
     [](const Words &w) {
         const auto space = w.space();
         const auto resolver = w.text(Key::resolverDisplayName);
         return NotificationText{space ? QString(QStringLiteral("加入「") % *space % QStringLiteral("」的申请未通过")) : QStringLiteral("你的加入申请未通过"),
                                 resolver ? QString(QStringLiteral("由 ") % *resolver % QStringLiteral(" 处理")) : QStringLiteral("可以联系岚驿管理员了解原因")};
     }},
    {"COMPUTE_CREDITS_LOW", k(Key::remainingCredits), "算力点余额不足 30 点", "算力预警", Tone::warning, "bolt", &computeLow},
    {"HOSTED_BOT_PAUSED", 0, "云托管 Bot 已暂停", "托管暂停", Tone::warning, "clock",
     [](const Words &) {
         // The key set is 0, so nothing is taken from the payload and the text is fixed.
         return NotificationText{QStringLiteral("云托管 Bot 已自动暂停"),
                                 QStringLiteral("人设、模型配置与密钥均已完整保留，点按前往「算力与用量」查看状态")};
     }},
    {"REPORT_BOT_HANDLED", S|k(Key::botName)|k(Key::actionLabel)|k(Key::moderationNote), "新的通知", "举报审核", Tone::accent, "info", &reportBotHandled},
    {"REPORT_RESOLVED", S|k(Key::actionLabel), "新的通知", "举报审核", Tone::success, "check",
     [](const Words &w) {
         const auto space = w.space();
         return NotificationText{space ? QString(QStringLiteral("你在「") % *space % QStringLiteral("」提交的举报已处理")) : QStringLiteral("你提交的举报已处理"),
                                 textElse(w, Key::actionLabel, QStringLiteral("已完成核实"))};
     }},
    {"SYSTEM_ANNOUNCEMENT", k(Key::title)|k(Key::body), "官方公告", "系统公告", Tone::accent, "envelope",
     [](const Words &w) {
         // Title and body come whole from the payload, each with its own fallback, so one may be
         // missing without affecting the other.
         return NotificationText{textElse(w, Key::title, QStringLiteral("官方公告")),
                                 textElse(w, Key::body, QStringLiteral("点按查看完整公告"))};
     }},
};
// Kept out of kRows, so its empty type name never enters the index and knownNotificationTypes does
// not list it.
const TypeRow kDefaultRow{"", T, "新的通知", "任务更新", Tone::accentSoft, "edit", &defaultWords};
// clang-format on

// A table row with its texts as strings, made once: a look-up hands out
// shared copies, never a new string.
struct TypeEntry {
    // Points into kRows or at kDefaultRow, which are static and stay in place.
    const TypeRow *row;
    QString bannerTitle, iconLabel, icon;
};

// The rows by a hash of their type's length and two of its characters, in an
// open-addressed table: a look-up reads three values of the type and compares
// it with one name (rarely two), instead of a string comparison per candidate.
struct TypeIndex {
    // The table must never fill up: the loops in insert and find end only at a free slot or, in
    // find, at a match.
    static constexpr size_t kSlots = 64; // more than twice the rows
    std::vector<TypeEntry> entries;      // the table's rows, then the default row
    std::vector<QString> names;          // the rows' wire names
    // The braces set the slots to 0, which is a valid entry index; they have to be filled with -1
    // before the first insert.
    std::array<int, kSlots> m_slot{};    // an index into entries, or -1
    qsizetype shortest = 0, longest = 0;

    // Only for texts of at least three characters.
    static size_t hashOf(const char16_t *text, qsizetype size)
    {
        // Mixes the length, the first character and the third from the end. Many names end in
        // "ED", so the last two characters would tell little: TASK_PUBLISHED, TASK_COMPLETED and
        // TASK_CANCELLED share length 14 and the first letter, but differ here by H, T and L.
        const quint32 h =
            quint32(size) * 0x9E3779B1u ^ quint32(text[0]) * 0x85EBCA77u ^ quint32(text[size - 3]) * 0xC2B2AE3Du;
        // The modulus keeps only the low six bits, so the higher bits are folded into them first.
        return (h ^ (h >> 15)) % kSlots;
    }
    void insert(const QString &name, int at)
    {
        size_t slot = hashOf(reinterpret_cast<const char16_t *>(name.constData()), name.size());
        // On a collision it takes the next free slot, wrapping from the last to the first. find
        // has to probe in the same order.
        while (m_slot[slot] >= 0)
            slot = (slot + 1) % kSlots;
        m_slot[slot] = at;
    }
    int find(const QString &type) const
    {
        // The default row is added last, so its index is the number of entries minus one.
        const int fallback = int(entries.size()) - 1;
        const qsizetype size = type.size();
        // Besides saving work, this keeps hashOf within the text: the shortest name has at least
        // three characters, so a type that passes does as well.
        if (size < shortest || size > longest)
            return fallback;
        const auto *text = reinterpret_cast<const char16_t *>(type.constData());
        for (size_t slot = hashOf(text, size);; slot = (slot + 1) % kSlots) {
            const int at = m_slot[slot];
            // A free slot ends the search: entries are never removed, so a name cannot lie beyond
            // a gap in its chain.
            if (at < 0)
                return fallback;
            const QString &name = names[size_t(at)];
            // The lengths are compared first, so memcmp stays inside both strings. The match is
            // exact, including case.
            if (name.size() == size && std::memcmp(name.constData(), text, size_t(size) * sizeof(char16_t)) == 0)
                return at;
        }
    }
};

const TypeEntry &entryFor(const QString &type)
{
    // A function-local static: built by the first call, with the language making other threads
    // wait, and only read afterwards.
    static const TypeIndex index = [] {
        TypeIndex t;
        // Must come before the first insert, which would otherwise see the zeros as taken slots
        // and never find a free one.
        t.m_slot.fill(-1);
        const auto add = [&t](const TypeRow &r) {
            t.entries.push_back(
                {&r, QString::fromUtf8(r.bannerTitle), QString::fromUtf8(r.iconLabel), QString::fromLatin1(r.icon)});
        };
        // Starts at the largest value so that the first name sets the minimum.
        t.shortest = std::numeric_limits<qsizetype>::max();
        for (const TypeRow &r : kRows) {
            const QString name = QString::fromLatin1(r.type);
            Q_ASSERT(name.size() >= 3);
            t.shortest = std::min(t.shortest, name.size());
            t.longest = std::max(t.longest, name.size());
            t.names.push_back(name);
            // Must run before add(r): the size of entries is at this moment the index the row is
            // about to get. names grows by one per row as well, so one index serves both lists.
            t.insert(name, int(t.entries.size()));
            add(r);
        }
        // Has to be the last entry, as find returns that position for an unknown type.
        add(kDefaultRow);
        return t;
    }();
    // The reference stays valid until the program ends, because the index is static and no longer
    // changes.
    return index.entries[size_t(index.find(type))];
}

} // namespace

NotificationText describeNotification(const QString &type, const boost::json::object &payload,
                                      const std::optional<QString> &viewerUserId)
{
    const TypeRow &row = *entryFor(type).row;
    // Words is a temporary that lasts until the wording has returned, and only the keys of this
    // row are collected for it.
    return row.words(Words{payload, row.keys, viewerUserId});
}

QString notificationBannerTitle(const QString &type)
{
    // An unlisted type gives the default row's "新的通知". The QString shares its data with the index.
    return entryFor(type).bannerTitle;
}

QString iconLabelForNotificationType(const QString &type)
{
    return entryFor(type).iconLabel;
}

NotificationVisual notificationVisualForType(const QString &type)
{
    const TypeEntry &entry = entryFor(type);
    // The tone is read from the static row and the icon from the entry, where it is already a
    // QString.
    return {entry.row->tone, entry.icon};
}

QStringList knownNotificationTypes()
{
    QStringList out;
    // Goes over kRows, so the default row is left out; the list is built anew on each call.
    for (const TypeRow &r : kRows)
        out << QString::fromLatin1(r.type);
    return out;
}

QString dueReminderDetailLine(const reminders::ReminderItem &reminder)
{
    // The snapshot wins even when the reminder has notes as well.
    if (reminder.sourceSnapshot)
        return reminder.sourceSnapshot->senderName + QStringLiteral(" · ") + reminder.sourceSnapshot->conversationTitle;
    // Notes are only tested for being empty, not trimmed, so they appear just as they were
    // entered.
    if (reminder.notes && !reminder.notes->isEmpty())
        return *reminder.notes;
    return QStringLiteral("提醒时间到了");
}

} // namespace orvane::notifications
