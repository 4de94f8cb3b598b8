/*
 * Turns the JSON of a bot interaction into typed records and turns their enums into wire text and
 * screen labels. An owned object first goes through a fast reader; if any field is not as
 * expected, the object is written out as text, parsed again and given to the strict reader. Both
 * paths share the same wire tables, and the enum parsers search those tables instead of keeping a
 * second list. The payload stays as raw JSON in the record, and the accessors interpret it on each
 * call, falling back to a default when a key is absent or has the wrong type.
 */
#include "features/bots/domain/bot_interaction_models.h"

#include "core/json/json_convert.h"
#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "core/json/json_write.h"

#include <boost/json.hpp>

namespace orvane::bots {

// Serves both directions: kindOfWire compares received text with these results, so changing a
// string here also changes which incoming kinds are recognised.
QString interactionKindWire(BotInteractionKind kind)
{
    switch (kind) {
    case BotInteractionKind::approval:
        return QStringLiteral("APPROVAL");
    case BotInteractionKind::question:
        return QStringLiteral("QUESTION");
    case BotInteractionKind::planReview:
        return QStringLiteral("PLAN_REVIEW");
    case BotInteractionKind::unknown:
        break;
    }
    // An unknown kind has no wire text of its own; the text that was received stays in kindWire.
    return QString();
}

QString interactionKindLabel(BotInteractionKind kind)
{
    switch (kind) {
    case BotInteractionKind::approval:
        return QStringLiteral("工具审批");
    case BotInteractionKind::question:
        return QStringLiteral("中途提问");
    case BotInteractionKind::planReview:
        return QStringLiteral("计划评审");
    case BotInteractionKind::unknown:
        break;
    }
    return QStringLiteral("请升级后处理");
}

// The switch has no default, and the last enumerator breaks out to the final return, so a value
// outside the enum would also come out as CANCELLED.
QString interactionStatusWire(BotInteractionStatus status)
{
    switch (status) {
    case BotInteractionStatus::pending:
        return QStringLiteral("PENDING");
    case BotInteractionStatus::resolved:
        return QStringLiteral("RESOLVED");
    case BotInteractionStatus::expired:
        return QStringLiteral("EXPIRED");
    case BotInteractionStatus::cancelled:
        break;
    }
    return QStringLiteral("CANCELLED");
}

QString interactionStatusLabel(BotInteractionStatus status)
{
    switch (status) {
    case BotInteractionStatus::pending:
        return QStringLiteral("待确认");
    case BotInteractionStatus::resolved:
        return QStringLiteral("已处理");
    case BotInteractionStatus::expired:
        return QStringLiteral("已超时");
    case BotInteractionStatus::cancelled:
        break;
    }
    return QStringLiteral("已取消");
}

// These strings are matched against the payload's "category" by BotInteractionItem::category, so
// they must stay equal to what is received, including case.
QString approvalCategoryWire(BotApprovalCategory category)
{
    switch (category) {
    case BotApprovalCategory::command:
        return QStringLiteral("command");
    case BotApprovalCategory::file:
        return QStringLiteral("file");
    case BotApprovalCategory::network:
        return QStringLiteral("network");
    case BotApprovalCategory::tool:
        break;
    }
    return QStringLiteral("tool");
}

QString approvalCategoryLabel(BotApprovalCategory category)
{
    switch (category) {
    case BotApprovalCategory::command:
        return QStringLiteral("终端命令");
    case BotApprovalCategory::file:
        return QStringLiteral("文件读写");
    case BotApprovalCategory::network:
        return QStringLiteral("网络请求");
    case BotApprovalCategory::tool:
        break;
    }
    return QStringLiteral("工具调用");
}

namespace {

// Finds the kind by trying the wire text of each known one. The comparison is exact: "APPROVAL"
// gives approval, while "approval" or an empty string gives unknown. A new enumerator has to be
// added to this list as well as to interactionKindWire, or it is never recognised.
BotInteractionKind kindOfWire(const QString &wire)
{
    for (BotInteractionKind k :
         {BotInteractionKind::approval, BotInteractionKind::question, BotInteractionKind::planReview}) {
        if (interactionKindWire(k) == wire)
            return k;
    }
    return BotInteractionKind::unknown;
}

BotInteractionStatus statusOfWire(const QString &wire)
{
    for (BotInteractionStatus s : {BotInteractionStatus::pending, BotInteractionStatus::resolved,
                                   BotInteractionStatus::expired, BotInteractionStatus::cancelled}) {
        if (interactionStatusWire(s) == wire)
            return s;
    }
    // Text that matches no status is taken as cancelled, so an unfamiliar status never makes an
    // item look pending.
    return BotInteractionStatus::cancelled;
}

// Gives null both for an absent key and for a value of another type, so callers need one check.
// The pointer refers into `o` and is valid only while that object is left unchanged.
const boost::json::string *stringMember(const boost::json::object &o, std::string_view key)
{
    const boost::json::value *v = o.if_contains(key);
    return v && v->is_string() ? &v->get_string() : nullptr;
}

QString textOf(const boost::json::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Accepts the null that stringMember may return, so an absent field, a non-string and an
// unreadable time all end as the same empty result.
std::optional<Instant> timeOf(const boost::json::string *s)
{
    return s ? parseIso8601(std::string_view(s->data(), s->size())) : std::nullopt;
}

// An interaction read straight from an owned object when every field is as the
// strict reader wants it; none otherwise, and the strict reader then reads it
// and names the first field that fails. Both give the same record.
std::optional<BotInteractionItem> readWellFormed(const boost::json::object &o)
{
    const boost::json::string *id = stringMember(o, "id");
    const boost::json::string *orvaneId = stringMember(o, "orvaneId");
    const boost::json::string *botName = stringMember(o, "botName");
    const boost::json::string *conversationId = stringMember(o, "conversationId");
    const boost::json::string *kind = stringMember(o, "kind");
    const boost::json::string *status = stringMember(o, "status");
    const boost::json::string *title = stringMember(o, "title");
    // botId, botUserId and targetUserId are not stored in the record, yet the strict reader
    // insists that they are strings. Checking them here keeps this path from accepting an object
    // the other one would reject.
    if (!id || !orvaneId || !botName || !conversationId || !kind || !status || !title || !stringMember(o, "botId") ||
        !stringMember(o, "botUserId") || !stringMember(o, "targetUserId"))
        return std::nullopt;
    const std::optional<Instant> expiresAt = timeOf(stringMember(o, "expiresAt"));
    const std::optional<Instant> createdAt = timeOf(stringMember(o, "createdAt"));
    if (!expiresAt || !createdAt)
        return std::nullopt;
    // resolvedAt may be absent or null. Any other value must be a readable time, although the
    // result is then dropped; a number makes if_string return null, which timeOf turns into a
    // failure.
    if (const boost::json::value *resolved = o.if_contains("resolvedAt"); resolved && !resolved->is_null()) {
        if (!timeOf(resolved->if_string()))
            return std::nullopt;
    }
    BotInteractionItem i;
    i.id = textOf(*id);
    i.orvaneId = textOf(*orvaneId);
    i.botName = textOf(*botName);
    i.conversationId = textOf(*conversationId);
    i.kindWire = textOf(*kind);
    // The raw text is stored before it is mapped, so an unrecognised kind such as "POLL" gives
    // unknown with kindWire still "POLL".
    i.kind = kindOfWire(i.kindWire);
    i.status = statusOfWire(textOf(*status));
    i.title = textOf(*title);
    const boost::json::value *payload = o.if_contains("payload");
    // A payload that is absent or not an object becomes {} and does not send the item to the
    // strict reader, which treats it the same way.
    i.payload = SharedJsonObject(payload && payload->is_object() ? payload->get_object() : boost::json::object());
    i.expiresAt = *expiresAt;
    i.createdAt = *createdAt;
    return i;
}

} // namespace

BotInteractionKind parseInteractionKind(JsonValue value)
{
    return kindOfWire(jsonString(value, "botInteraction.kind"));
}

BotInteractionStatus parseInteractionStatus(JsonValue value)
{
    return statusOfWire(jsonString(value, "botInteraction.status"));
}

BotQuestionOption BotQuestionOption::fromJson(JsonObject o)
{
    return {jsonString(field(o, "label"), "questionOption.label"),
            jsonStringOrNull(field(o, "description"), "questionOption.description")};
}

BotQuestionItem BotQuestionItem::fromJson(JsonObject o)
{
    BotQuestionItem q;
    q.id = jsonString(field(o, "id"), "question.id");
    q.question = jsonString(field(o, "question"), "question.question");
    q.header = jsonStringOrNull(field(o, "header"), "question.header");
    q.detail = jsonStringOrNull(field(o, "detail"), "question.detail");
    const JsonValue options = field(o, "options");
    JsonArray array;
    // Options that are absent or not an array leave the list empty, which reads as a question
    // without choices. Only a real array is handed on to be read entry by entry.
    if (!options.isMissing() && options.element().get(array) == simdjson::SUCCESS)
        q.options = jsonObjectList(options, "question.options", &BotQuestionOption::fromJson);
    bool multi = false;
    const JsonValue m = field(o, "multiSelect");
    // Only a literal true turns multiple choice on; a missing value, null, 1 or "true" all leave
    // it off.
    q.multiSelect = !m.isMissing() && m.element().get(multi) == simdjson::SUCCESS && multi;
    return q;
}

// The strict reader. Fields are read in a fixed order, so the first bad one decides which name is
// reported. Results cast to void belong to fields that must be valid but are not kept. A field
// added here also has to be added to readWellFormed, or the two paths stop giving the same record.
BotInteractionItem BotInteractionItem::fromJson(JsonObject o)
{
    BotInteractionItem i;
    i.id = jsonString(field(o, "id"), "botInteraction.id");
    i.orvaneId = jsonString(field(o, "orvaneId"), "botInteraction.orvaneId");
    (void)jsonString(field(o, "botId"), "botInteraction.botId");
    (void)jsonString(field(o, "botUserId"), "botInteraction.botUserId");
    i.botName = jsonString(field(o, "botName"), "botInteraction.botName");
    (void)jsonString(field(o, "targetUserId"), "botInteraction.targetUserId");
    i.conversationId = jsonString(field(o, "conversationId"), "botInteraction.conversationId");
    // The field is read twice on purpose: once for the enum and once for the raw text, which the
    // enum cannot give back when the kind is unknown.
    i.kind = parseInteractionKind(field(o, "kind"));
    i.kindWire = jsonString(field(o, "kind"), "botInteraction.kind");
    i.status = parseInteractionStatus(field(o, "status"));
    i.title = jsonString(field(o, "title"), "botInteraction.title");
    const JsonValue payload = field(o, "payload");
    JsonObject payloadObject;
    if (!payload.isMissing() && payload.element().get(payloadObject) == simdjson::SUCCESS)
        i.payload = SharedJsonObject(toBoostObject(payloadObject));
    else
        i.payload = SharedJsonObject(boost::json::object());
    i.expiresAt = jsonDateTime(field(o, "expiresAt"), "botInteraction.expiresAt");
    i.createdAt = jsonDateTime(field(o, "createdAt"), "botInteraction.createdAt");
    (void)jsonDateTimeOrNull(field(o, "resolvedAt"), "botInteraction.resolvedAt");
    return i;
}

// Tries the direct read first, which avoids a round trip through text. The fallback calls the
// JsonObject overload, so it does not recurse.
BotInteractionItem BotInteractionItem::fromJson(const boost::json::object &o)
{
    if (std::optional<BotInteractionItem> item = readWellFormed(o))
        return std::move(*item);
    // The document owns the parsed data that root() refers to, so it has to stay alive until
    // fromJson has returned.
    const JsonDocument doc = JsonDocument::parse(std::string_view(writeJson(o)));
    return fromJson(jsonMap(doc.root(), "botInteraction"));
}

// Treats absent, non-string and blank values alike as none, and trims the rest. With "engine" set
// to "  ", this returns none and engine() answers "agent"; with " codegen " it answers "codegen".
std::optional<QString> BotInteractionItem::optString(std::string_view key) const
{
    // An item that was default-constructed instead of read may have no payload object at all,
    // hence the check before the lookup.
    if (!payload)
        return std::nullopt;
    const boost::json::value *v = payload->if_contains(key);
    if (!v || !v->is_string())
        return std::nullopt;
    const QString text = QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size())).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// Falls back to tool when the category is absent, not a string or not an exact match, so "Command"
// with a capital gives tool.
BotApprovalCategory BotInteractionItem::category() const
{
    const boost::json::value *v = payload ? payload->if_contains("category") : nullptr;
    if (v && v->is_string()) {
        const QString wire = QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size()));
        for (BotApprovalCategory c : {BotApprovalCategory::command, BotApprovalCategory::file,
                                      BotApprovalCategory::network, BotApprovalCategory::tool}) {
            if (approvalCategoryWire(c) == wire)
                return c;
        }
    }
    return BotApprovalCategory::tool;
}

// Off unless the payload holds a literal true; a 1 or "true" does not offer the session option.
bool BotInteractionItem::allowSessionOption() const
{
    const boost::json::value *v = payload ? payload->if_contains("allowSessionOption") : nullptr;
    return v && v->is_bool() && v->get_bool();
}

// The opposite default from allowSessionOption: free text is allowed unless the payload holds a
// literal false. An absent key, null or 0 all give true.
bool BotInteractionItem::allowFreeText() const
{
    const boost::json::value *v = payload ? payload->if_contains("allowFreeText") : nullptr;
    return !(v && v->is_bool() && !v->get_bool());
}

// Parses the payload again on each call, so a caller that needs the list repeatedly should hold on
// to the result. Order is kept, and entries that are not objects are skipped.
QList<BotQuestionItem> BotInteractionItem::questions() const
{
    QList<BotQuestionItem> out;
    const boost::json::value *v = payload ? payload->if_contains("questions") : nullptr;
    if (!v || !v->is_array())
        return out;
    for (const boost::json::value &element : v->get_array()) {
        if (!element.is_object())
            continue;
        // Each element goes through text and its own document so that BotQuestionItem::fromJson
        // can read it. With one document per element, a failure leaves the questions already
        // collected untouched.
        const JsonDocument doc = JsonDocument::parse(std::string_view(writeJson(element.get_object())));
        try {
            out.append(BotQuestionItem::fromJson(jsonMap(doc.root(), "question")));
        } catch (const JsonFormatException &) {
            // a malformed question only loses itself
        }
    }
    return out;
}

} // namespace orvane::bots
