// The notification records and their texts: every type's title, body, banner
// title and icon label from one table of cases, and the readers.
#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "features/notifications/domain/app_notification.h"
#include "features/notifications/domain/notification_texts.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace orvane::notifications {
namespace {

// Checks the texts shown for a notification and the strict readers that build the records. One
// table gives type, payload and viewer together with the expected title, body, banner title and
// icon label; it runs once as it stands and once with each payload padded by many other members.
// Further tests cover badly encoded names, announcement links, refused records and the reminder
// banner's line. Payloads are parsed from JSON text with obj, which throws unless the text is an
// object, and whole records go through read.
boost::json::object obj(std::string_view json)
{
    return boost::json::parse(json).as_object();
}

// One row of input and expected output. Several rows share a type to show both the full payload
// and the fallbacks used when members are missing, blank or of the wrong kind.
struct TextCase {
    const char *type;
    const char *payload;
    // Matters where a member was removed: removedUserId u1 reads "你已被移出" for viewer u1, but names
    // 丙 when nobody is signed in.
    const char *viewer; // nullptr: nobody signed in
    // A missing or blank actor mostly becomes 有人. Numbers must be JSON numbers: percent 87.5 is
    // rounded to 88, while the string "90" is ignored and gives 75.
    const char *title;
    // Falls back to a hint when the payload has nothing to show. A changed item joins two parts
    // with a dot when the task is known, and keeps only the second part when it is not. The string
    // "12" for the remaining credits counts as absent, like the quoted percent.
    const char *body;
    // Depends on the type alone, so it is the same in each row of one type. Unknown types share
    // 新的通知 with many known ones.
    const char *bannerTitle;
    // Also taken from the type alone. Unknown types, the empty one included, get 任务更新.
    const char *iconLabel;
};

// clang-format off
const TextCase kCases[] = {
    {"TASK_PUBLISHED", R"({"actorDisplayName":"王五","taskTitle":"周报"})", "u1", "王五 发布了新任务", "周报", "新的通知", "新任务"},
    {"TASK_PUBLISHED", R"({})", "u1", "有人 发布了新任务", "点按查看任务", "新的通知", "新任务"},
    // A blank actor counts as absent; a title with blanks is trimmed.
    {"TASK_URGENT", R"({"actorDisplayName":"   ","taskTitle":"  搬家  "})", "u1", "有人 发布了紧急任务", "搬家", "新的紧急任务", "紧急任务"},
    // Blanks beyond ASCII count too: ideographic and no-break spaces, line separators.
    {"TASK_URGENT", "{\"actorDisplayName\":\"\u3000\u00a0\",\"taskTitle\":\"\u3000\u642c\u5bb6\u2028 \"}", "u1", "有人 发布了紧急任务", "搬家", "新的紧急任务", "紧急任务"},
    // U+0085 and U+1680 are blanks too; a zero-width space (U+200B) is not.
    {"TASK_URGENT", "{\"actorDisplayName\":\"\u0085\u1680\u2003\",\"taskTitle\":\"\u200b\u642c\u5bb6\u205f\"}", "u1", "有人 发布了紧急任务", "\u200b搬家", "新的紧急任务", "紧急任务"},
    {"TASK_UPDATED", R"({"actorDisplayName":"甲"})", "u1", "甲 修改了任务信息", "点按查看任务", "新的通知", "任务更新"},
    {"TASK_ASSIGNEE_ADDED", R"({"actorDisplayName":"甲","taskTitle":"T"})", "u1", "甲 把一项任务指派给你", "T", "你被指派了任务", "指派变更"},
    {"TASK_ASSIGNEE_REMOVED", R"({"actorDisplayName":"甲"})", "u1", "甲 调整了任务的负责人", "点按查看任务", "新的通知", "任务更新"},
    {"ITEM_ADDED", R"({"actorDisplayName":"甲","itemText":"买菜","taskTitle":"T"})", "u1", "甲 新增了条目「买菜」", "所属任务：T", "新的通知", "任务更新"},
    {"ITEM_ADDED", R"({"actorDisplayName":"甲"})", "u1", "甲 新增了条目", "点按查看任务", "新的通知", "任务更新"},
    {"ITEM_MODIFIED", R"({"actorDisplayName":"甲","previousText":"旧","itemText":"新","taskTitle":"T"})", "u1", "甲 将条目「旧」改为「新」", "所属任务：T · 已有的确认需要重新确认", "新的通知", "任务更新"},
    // Equal after trimming: the plain form; no task: the bare body.
    {"ITEM_MODIFIED", R"({"actorDisplayName":"甲","previousText":" 同 ","itemText":"同"})", "u1", "甲 修改了条目「同」", "已有的确认需要重新确认", "新的通知", "任务更新"},
    // Text inside a value keeps its inner blanks and every character; 𝄞 takes four bytes.
    {"ITEM_ADDED", R"({"actorDisplayName":" 甲 乙 ","itemText":"𝄞 é","taskTitle":"\tT\n"})", "u1", "甲 乙 新增了条目「𝄞 é」", "所属任务：T", "新的通知", "任务更新"},
    {"ITEM_REMOVED", R"({"actorDisplayName":"甲","itemText":"x"})", "u1", "甲 删除了条目「x」", "点按查看任务", "新的通知", "任务更新"},
    {"ITEM_CONFIRMATION_REVOKED", R"({"actorDisplayName":"甲","itemText":"x","taskTitle":"T"})", "u1", "甲 撤销了对「x」的确认", "所属任务：T", "新的通知", "确认撤销"},
    {"ITEM_CONFIRMATION_REVOKED", R"({})", "u1", "有人 撤销了一项确认", "点按查看任务", "新的通知", "确认撤销"},
    {"TASK_COMPLETED", R"({"taskTitle":"T"})", "u1", "任务「T」已完成", "全部条目都已确认", "任务已完成", "任务完成"},
    {"TASK_COMPLETED", R"({})", "u1", "任务已完成", "全部条目都已确认", "任务已完成", "任务完成"},
    {"TASK_CANCELLED", R"({"actorDisplayName":"甲","taskTitle":"T","reason":"重复"})", "u1", "甲 作废了任务「T」", "原因：重复", "任务已作废", "任务作废"},
    {"TASK_CANCELLED", R"({})", "u1", "有人 作废了一项任务", "任务已停止，不再需要确认", "任务已作废", "任务作废"},
    {"ORVANE_STORAGE_WARNING", R"({"orvaneName":"家","percent":87.5})", "u1", "「家」的存储空间已用 88%", "可删除不再需要的任务或附件；用满后将无法上传新附件", "岚驿存储空间快满了", "存储提醒"},
    {"ORVANE_STORAGE_WARNING", R"({"percent":"90"})", "u1", "岚驿存储空间已用 75%", "可删除不再需要的任务或附件；用满后将无法上传新附件", "岚驿存储空间快满了", "存储提醒"},
    {"ORVANE_DELETED", R"({"orvaneName":"家","deletedByDisplayName":"乙"})", "u1", "岚驿「家」已被删除", "由 乙 删除，其中的任务与记录已不再可用", "岚驿已删除", "岚驿删除"},
    {"ORVANE_DELETED", R"({})", "u1", "你所在的一个岚驿已被删除", "其中的任务与记录已不再可用", "岚驿已删除", "岚驿删除"},
    // The viewer is the removed member.
    {"ORVANE_MEMBER_REMOVED", R"({"orvaneName":"家","removedUserId":"u1","removedDisplayName":"我","actorDisplayName":"乙"})", "u1", "你已被移出岚驿「家」", "由 乙 操作，你将无法再查看其中的任务", "成员关系已变更", "成员移除"},
    // Another member, without an actor (no "有人" here).
    {"ORVANE_MEMBER_REMOVED", R"({"removedUserId":"u2","removedDisplayName":"丙"})", "u1", "丙 已被移出岚驿", "成员名单已更新", "成员关系已变更", "成员移除"},
    // Another member without a name: worded as if the viewer were removed.
    {"ORVANE_MEMBER_REMOVED", R"({"removedUserId":"u2"})", "u1", "你已被移出岚驿", "你将无法再查看其中的任务", "成员关系已变更", "成员移除"},
    // Nobody signed in and a name present: another member.
    {"ORVANE_MEMBER_REMOVED", R"({"removedUserId":"u1","removedDisplayName":"丙","actorDisplayName":"乙"})", nullptr, "丙 已被移出岚驿", "由 乙 操作", "成员关系已变更", "成员移除"},
    {"ORVANE_JOIN_REQUESTED", R"({"applicantDisplayName":"丁","orvaneName":"家"})", "u1", "丁 申请加入「家」", "点按前往审批", "新的通知", "加入申请"},
    {"ORVANE_JOIN_REQUESTED", R"({})", "u1", "有人 申请加入岚驿", "点按前往审批", "新的通知", "加入申请"},
    {"ORVANE_JOIN_APPROVED", R"({"orvaneName":"家","resolverDisplayName":"乙"})", "u1", "你已加入「家」", "由 乙 批准", "新的通知", "申请通过"},
    {"ORVANE_JOIN_APPROVED", R"({})", "u1", "你的加入申请已通过", "现在可以查看和领取任务了", "新的通知", "申请通过"},
    {"ORVANE_JOIN_REJECTED", R"({"orvaneName":"家","resolverDisplayName":"乙"})", "u1", "加入「家」的申请未通过", "由 乙 处理", "新的通知", "申请拒绝"},
    {"ORVANE_JOIN_REJECTED", R"({})", "u1", "你的加入申请未通过", "可以联系岚驿管理员了解原因", "新的通知", "申请拒绝"},
    {"COMPUTE_CREDITS_LOW", R"({"remainingCredits":12})", "u1", "算力点余额预警", "当前剩余 12 点（低于 30 点），点按前往「算力与用量」查看", "算力点余额不足 30 点", "算力预警"},
    {"COMPUTE_CREDITS_LOW", R"({"remainingCredits":"12"})", "u1", "算力点余额预警", "账号算力点已低于 30 点，点按前往查看", "算力点余额不足 30 点", "算力预警"},
    {"HOSTED_BOT_PAUSED", R"({})", "u1", "云托管 Bot 已自动暂停", "人设、模型配置与密钥均已完整保留，点按前往「算力与用量」查看状态", "云托管 Bot 已暂停", "托管暂停"},
    {"REPORT_BOT_HANDLED", R"({"botName":"小助","orvaneName":"家","actionLabel":"已删除","moderationNote":"违规"})", "u1", "小助 处理了「家」的举报", "已删除 · 违规", "新的通知", "举报审核"},
    {"REPORT_BOT_HANDLED", R"({})", "u1", "岚驿助手 处理了一条举报", "已处理", "新的通知", "举报审核"},
    {"REPORT_RESOLVED", R"({"orvaneName":"家"})", "u1", "你在「家」提交的举报已处理", "已完成核实", "新的通知", "举报审核"},
    {"REPORT_RESOLVED", R"({"actionLabel":"已封禁"})", "u1", "你提交的举报已处理", "已封禁", "新的通知", "举报审核"},
    {"SYSTEM_ANNOUNCEMENT", R"({"title":"停机维护","body":"今晚"})", "u1", "停机维护", "今晚", "官方公告", "系统公告"},
    {"SYSTEM_ANNOUNCEMENT", R"({})", "u1", "官方公告", "点按查看完整公告", "官方公告", "系统公告"},
    {"SOMETHING_NEW", R"({"taskTitle":"T"})", "u1", "任务「T」有新动态", "点按查看", "新的通知", "任务更新"},
    {"", R"({})", "u1", "任务有新动态", "点按查看", "新的通知", "任务更新"},
    // Types are compared exactly: a near name of the same length, or another case, is no known type.
    {"TASK_PUBLIXHED", R"({"taskTitle":"T"})", "u1", "任务「T」有新动态", "点按查看", "新的通知", "任务更新"},
    {"task_published", R"({})", "u1", "任务有新动态", "点按查看", "新的通知", "任务更新"},
};
// clang-format on

TEST(NotificationTextsTest, EveryTypeHasItsTexts)
{
    // Gathers the types of the table, so that a known type without a row is reported by name
    // below.
    QSet<QString> covered;
    for (const TextCase &c : kCases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.payload);
        const QString type = QString::fromUtf8(c.type);
        // Nobody signed in is passed as nullopt, not as an empty id, which could be compared with
        // removedUserId like any other id.
        const std::optional<QString> viewer = c.viewer ? std::optional(QString::fromUtf8(c.viewer)) : std::nullopt;
        const NotificationText text = describeNotification(type, obj(c.payload), viewer);
        EXPECT_EQ(text.title.toStdString(), c.title);
        EXPECT_EQ(text.body.toStdString(), c.body);
        EXPECT_EQ(notificationBannerTitle(type).toStdString(), c.bannerTitle);
        EXPECT_EQ(iconLabelForNotificationType(type).toStdString(), c.iconLabel);
        covered.insert(type);
    }
    for (const QString &type : knownNotificationTypes())
        EXPECT_TRUE(covered.contains(type)) << type.toStdString();
    // Pins the number of known types: adding one means changing this and giving it a row in the
    // table.
    EXPECT_EQ(knownNotificationTypes().size(), 22);
}

// A payload with many other members reads its keys the same way.
TEST(NotificationTextsTest, LargePayloadsGiveTheSameTexts)
{
    for (const TextCase &c : kCases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.payload);
        boost::json::object large;
        // The padding goes in first, and Boost.JSON keeps the order of insertion, so the case's
        // own keys come after 40 others. A lookup that stopped early would miss them. No case uses
        // a key that starts with "extra", so nothing is overwritten.
        for (int i = 0; i < 40; ++i)
            large["extra" + std::to_string(i)] = i;
        for (const auto &member : obj(c.payload))
            large[member.key()] = member.value();
        const std::optional<QString> viewer = c.viewer ? std::optional(QString::fromUtf8(c.viewer)) : std::nullopt;
        const NotificationText text = describeNotification(QString::fromUtf8(c.type), large, viewer);
        // The expected texts are those of the plain payload, so the two runs cannot drift apart.
        EXPECT_EQ(text.title.toStdString(), c.title);
        EXPECT_EQ(text.body.toStdString(), c.body);
    }
}

// Names that are not well-formed UTF-8 (a payload built in the client, not
// parsed) and a leading byte-order mark read as Qt's decoder reads them.
TEST(NotificationTextsTest, OddTextDecodesAsQtDecodesIt)
{
    for (const char *name :
         {"\xff\xe7\x94\xb2", "\xe7\x94\xb2\xed\xa0\x80x", "\xc0\xaf\xe4\xb8", "\xef\xbb\xbf\xe7\x94\xb2",
          "a\xf4\x90\x80\x80\xf0\x9d\x84\x9e", "\xe4\xb8\xad\x80\xc3\xa9"}) {
        SCOPED_TRACE(name);
        // Built directly, because Boost.JSON's parser refuses malformed UTF-8 by default and such
        // a name would never get this far. The same bytes serve as actor and task title, so both
        // the title and the body are tried.
        const boost::json::object payload{{"actorDisplayName", name}, {"taskTitle", name}};
        const NotificationText text = describeNotification(QStringLiteral("TASK_PUBLISHED"), payload, std::nullopt);
        // The expected text is decoded by Qt from the same bytes, which tests agreement with Qt
        // without writing out the replacement characters.
        EXPECT_EQ(text.title, QString::fromUtf8(name) + QStringLiteral(" 发布了新任务"));
        EXPECT_EQ(text.body, QString::fromUtf8(name));
    }
}

// Takes JSON text through the strict reader. A member that is missing or of the wrong kind throws
// JsonFormatException out of here, which the tests of bad records rely on.
AppNotification read(std::string_view json)
{
    const JsonBody body = JsonBody::parse(json);
    return AppNotification::fromJson(jsonMap(body.value(), "n"));
}

// A link needs the announcement type, the https scheme and a host, after blanks around it are
// trimmed. The last row has a perfectly good address and still gives none, because its type is not
// an announcement.
TEST(NotificationTextsTest, ActionLinksAreHttpsWithAHostOnly)
{
    struct Case {
        const char *type;
        const char *url;
        // Empty when no link may be offered.
        std::optional<std::string> expected;
    } cases[] = {
        {"SYSTEM_ANNOUNCEMENT", "  https://example.cn/news?id=1  ", "https://example.cn/news?id=1"},
        {"SYSTEM_ANNOUNCEMENT", "http://example.cn/news", std::nullopt},
        {"SYSTEM_ANNOUNCEMENT", "https:///no-host", std::nullopt},
        {"SYSTEM_ANNOUNCEMENT", "javascript:alert(1)", std::nullopt},
        {"SYSTEM_ANNOUNCEMENT", "   ", std::nullopt},
        {"TASK_PUBLISHED", "https://example.cn/", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        boost::json::object n{{"id", "n1"},
                              {"type", c.type},
                              {"createdAt", "2026-03-01T10:00:00Z"},
                              {"payload", {{"actionUrl", c.url}, {"actionLabel", "  去看看 "}}}};
        // Written out and read back, so that the link is taken from a record that went through the
        // strict reader.
        const AppNotification a = read(boost::json::serialize(n));
        const auto url = a.announcementActionUrl();
        // Turned into a std::string so that a failure prints the address in readable form; an
        // absent link stays absent.
        EXPECT_EQ(url ? std::optional(url->toStdString()) : std::nullopt, c.expected);
    }
    // The label is read on its own: it is trimmed and returned even though this announcement has
    // no link.
    const AppNotification a = read(
        R"({"id":"n","type":"SYSTEM_ANNOUNCEMENT","createdAt":"2026-03-01T10:00:00Z","payload":{"actionLabel":" 去看看 "}})");
    EXPECT_EQ(a.announcementActionLabel(), QStringLiteral("去看看"));
}

// Blank names are judged by the texts, not by the reader: actorDisplayName returns the two blanks
// unchanged, while describe treats them as absent and writes 有人.
TEST(NotificationTextsTest, ReadersKeepBlankNamesAndRefuseAMissingPayload)
{
    const AppNotification a = read(R"({"id":"n","type":"TASK_URGENT","orvaneId":null,"taskId":"t1","readAt":null,
                 "createdAt":"2026-03-01T10:00:00Z","payload":{"actorDisplayName":"  ","applicantAvatarPreset":"p2"}})");
    EXPECT_EQ(a.actorDisplayName(), QStringLiteral("  "));
    // The payload has only the applicant's preset, and the reader uses it.
    EXPECT_EQ(a.avatarPreset(), QStringLiteral("p2"));
    // A null readAt means unread.
    EXPECT_TRUE(a.unread());
    EXPECT_EQ(a.describe(QStringLiteral("u")).title, QStringLiteral("有人 发布了紧急任务"));

    // Payload missing, payload null, and an id that is a number. An empty object is accepted as a
    // payload, as item a of the page below shows.
    for (const char *bad : {R"({"id":"n","type":"X","createdAt":"2026-03-01T10:00:00Z"})",
                            R"({"id":"n","type":"X","createdAt":"2026-03-01T10:00:00Z","payload":null})",
                            R"({"id":7,"type":"X","createdAt":"2026-03-01T10:00:00Z","payload":{}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(read(bad), JsonFormatException);
    }
    // A page with one bad item fails as a whole, as the service-format error.
    const JsonBody page = JsonBody::parse(std::string_view(
        R"({"data":{"items":[{"id":"a","type":"X","createdAt":"2026-03-01T10:00:00Z","payload":{}},{"id":"b","type":"X","createdAt":"2026-03-01T10:00:00Z"}],"nextCursor":null}})"));
    // Written out instead of EXPECT_THROW because the code inside the exception is checked too.
    // The format error of the second item must come out as an ApiException.
    try {
        parseApiObject(page.value(), &NotificationListPage::fromJson);
        // Without this the test would pass silently if the page were read without an error.
        ADD_FAILURE() << "read";
    } catch (const ApiException &e) {
        EXPECT_EQ(e.code(), QStringLiteral("INVALID_RESPONSE"));
    }
}

// The due-reminder banner's second line, from the reminder as the strict
// reader gives it: the snapshot wins (its fallbacks included), then notes.
TEST(DueReminderDetailLine, SnapshotThenNotesThenTheDefault)
{
    // Left without its closing brace on purpose. Each case adds its own members and the brace, so
    // the case with no members is a lone "}".
    const std::string base = R"({"id":"r1","title":"交房租","createdAt":"2026-03-01T10:00:00Z",)"
                             R"("updatedAt":"2026-03-01T10:00:00Z")";
    // An empty snapshot object still wins over the notes, with 成员 and 会话 standing in for the
    // missing names. A snapshot that is a string is ignored, so the notes are shown. Empty notes
    // count as none and lead to the default line.
    const struct {
        const char *members;
        const char *line;
    } cases[] = {
        {R"(,"notes":"转给房东","sourceSnapshot":{"senderName":"阿岚","conversationTitle":"晨星"}})", "阿岚 · 晨星"},
        {R"(,"notes":"转给房东","sourceSnapshot":{}})", "成员 · 会话"},
        {R"(,"notes":"转给房东","sourceSnapshot":"阿岚"})", "转给房东"},
        {R"(,"notes":""})", "提醒时间到了"},
        {"}", "提醒时间到了"},
    };
    for (const auto &c : cases) {
        // Base and members together must form one complete object, since the text is parsed only
        // here.
        const JsonBody body = JsonBody::parse(base + c.members);
        const auto reminder = reminders::ReminderItem::fromJson(jsonMap(body.value(), "reminder"));
        EXPECT_EQ(dueReminderDetailLine(reminder), QString::fromUtf8(c.line)) << c.members;
    }
}

} // namespace
} // namespace orvane::notifications
