#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "features/tasks/api/task_models.h"
#include "features/tasks/api/task_revision_models.h"
#include "features/tickets/domain/ticket_models.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

using namespace orvane;
using namespace orvane::tickets;

namespace {

Instant at(const char *iso)
{
    return *parseIso8601(std::string_view(iso));
}

ConfirmationView confirmation(const char *userId, const char *name, const char *when, bool bot = false)
{
    ConfirmationView c;
    c.id = QStringLiteral("c-") + QString::fromUtf8(userId) + QString::fromUtf8(when);
    c.userId = QString::fromUtf8(userId);
    c.displayName = QString::fromUtf8(name);
    c.accountType = bot ? QStringLiteral("BOT") : QStringLiteral("HUMAN");
    c.confirmedAt = at(when);
    return c;
}

TaskItemView item(std::optional<QString> title, QString text, bool confirmed = false,
                  QList<ConfirmationView> confirmations = {})
{
    TaskItemView i;
    i.content.title = std::move(title);
    i.content.text = std::move(text);
    i.confirmed = confirmed;
    i.activeConfirmations = std::move(confirmations);
    return i;
}

AssigneeView person(const char *name)
{
    return {QString(), QString::fromUtf8(name), std::nullopt};
}

// Five items: the first three are printed by default. Bob confirmed three
// items, his earliest at 09:01 (on item 4, which is not printed); a bot
// confirmed at 09:02; item 2 is confirmed with no active confirmation.
TaskSnapshot fiveItemTask()
{
    TaskSnapshot s;
    s.id = QStringLiteral("3f2a9c1e-5b7d-4e8a-9c0b-1d2e3f4a5b6c");
    s.title = QStringLiteral(" 搬家 ");
    s.scope = TaskScope::direct;
    s.creator = person("甲");
    s.assignees = {person("乙"), person("丙"), person("丁")};
    s.createdAt = at("2026-05-02T23:00:00Z");   // 05/03 07:00 in Shanghai
    s.updatedAt = at("2026-05-05T01:00:00Z");   // 05/05 09:00
    s.completedAt = at("2026-05-04T01:30:00Z"); // 05/04 09:30, 26 h 30 min after creation
    boost::json::object sticker{{"shape", 2}, {"glyph", "B"}};
    ConfirmationView bobLate = confirmation("bob", "Bob", "2026-05-04T01:10:00Z");
    bobLate.sticker = sticker;
    s.items = {
        item(QStringLiteral("  打包  "), QStringLiteral("unused"), false,
             {confirmation("ann", "Ann", "2026-05-04T01:05:00Z"), bobLate}),
        item(std::nullopt, QStringLiteral(" 只有正文 "), true),
        item(QStringLiteral("   "), QStringLiteral("空标题"), false,
             {confirmation("bot-1", "小助手", "2026-05-04T01:02:00Z", true)}),
        item(QStringLiteral("装车"), QString(), false, {confirmation("bob", "Bob", "2026-05-04T01:01:00Z")}),
        item(QStringLiteral("卸车"), QString(), false, {confirmation("bob", "Bob", "2026-05-04T01:20:00Z")}),
    };
    return s;
}

} // namespace

TEST(TicketCells, ExecutorNames)
{
    const struct {
        QStringList names;
        const char *expected;
    } cases[] = {
        {{}, "未指派"},
        {{QStringLiteral("甲")}, "甲"},
        {{QStringLiteral("甲"), QStringLiteral("乙")}, "甲、乙"},
        {{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}, "甲 等 3 人"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(executorNames(c.names), QString::fromUtf8(c.expected)) << c.names.join(u',').toStdString();
}

TEST(TicketCells, DurationText)
{
    const struct {
        qint64 seconds;
        const char *expected;
    } cases[] = {
        {0, "不到 1 分钟"},
        {59, "不到 1 分钟"},
        {-3600, "不到 1 分钟"},
        {-86400 * 3, "不到 1 分钟"},
        {60, "1 分钟"},
        {59 * 60 + 59, "59 分钟"},
        {60 * 60, "1 小时"},
        {61 * 60, "1 小时 1 分"},
        {23 * 3600 + 59 * 60, "23 小时 59 分"},
        {24 * 3600, "1 天"},
        {24 * 3600 + 59 * 60, "1 天"},
        {49 * 3600 + 30 * 60, "2 天 1 小时"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(durationText(c.seconds), QString::fromUtf8(c.expected)) << c.seconds;
}

TEST(TicketNumber, IsAStableSixDigitHashOfTheId)
{
    const struct {
        const char *id;
        const char *number;
    } cases[] = {
        {"abc", "304891"},
        {"00000000-0000-0000-0000-000000000000", "844167"},
        {"", "000007"},
    };
    for (const auto &c : cases) {
        TicketData t;
        t.id = QString::fromUtf8(c.id);
        EXPECT_EQ(t.number(), QString::fromUtf8(c.number)) << c.id;
    }
    // Long ids wrap the 31-bit accumulator many times and stay six digits.
    TicketData t;
    t.id = QString(500, u'\uFFFF');
    EXPECT_EQ(t.number().size(), 6);
}

TEST(TicketFromSnapshot, ReceiptPrintsTheFirstLinesAndListsEachSignerOnce)
{
    const test::ScopedTimeZone zone("Asia/Shanghai");
    const TicketData t = TicketData::fromSnapshot(fiveItemTask(), TicketKind::receipt);

    EXPECT_EQ(t.kind, TicketKind::receipt);
    EXPECT_EQ(t.id, QStringLiteral("3f2a9c1e-5b7d-4e8a-9c0b-1d2e3f4a5b6c"));
    EXPECT_EQ(t.title, QStringLiteral(" 搬家 "));
    EXPECT_TRUE(t.isDirect);
    EXPECT_EQ(t.dateLabel, QStringLiteral("05/04"));
    EXPECT_EQ(t.note, QString());
    const QList<TicketLine> lines{
        {QStringLiteral("打包"), QStringLiteral("Ann"), true},
        {QStringLiteral(" 只有正文 "), QString(), true}, // confirmed without an active confirmation
        {QStringLiteral("空标题"), QStringLiteral("小助手"), true},
    };
    EXPECT_EQ(t.lines, lines);
    EXPECT_EQ(t.moreCount, 2);

    // All items count, sorted by time, first confirmation of each person.
    ASSERT_EQ(t.signers.size(), 3);
    EXPECT_EQ(t.signers[0].userId, QStringLiteral("bob"));
    EXPECT_FALSE(t.signers[0].sticker); // the 09:01 confirmation, not the later one with a sticker
    EXPECT_FALSE(t.signers[0].isBot);
    EXPECT_EQ(t.signers[1].userId, QStringLiteral("bot-1"));
    EXPECT_EQ(t.signers[1].name, QStringLiteral("小助手"));
    EXPECT_TRUE(t.signers[1].isBot);
    EXPECT_EQ(t.signers[2].userId, QStringLiteral("ann"));

    const QList<QPair<QString, QString>> meta{
        {QStringLiteral("发布"), QStringLiteral("甲")},
        {QStringLiteral("执行"), QStringLiteral("乙 等 3 人")},
        {QStringLiteral("完成于"), QStringLiteral("5月4日 09:30")},
        {QStringLiteral("用时"), QStringLiteral("1 天 2 小时")},
    };
    EXPECT_EQ(t.meta, meta);
}

TEST(TicketFromSnapshot, LineCountFollowsMaxLines)
{
    const struct {
        int items, maxLines, lines, more;
    } cases[] = {{5, 3, 3, 2}, {2, 3, 2, 0}, {5, 8, 5, 0}, {0, 3, 0, 0}, {9, 8, 8, 1}};
    for (const auto &c : cases) {
        TaskSnapshot s;
        s.id = QStringLiteral("x");
        for (int i = 0; i < c.items; ++i)
            s.items.append(item(QString::number(i), QString()));
        const TicketData t = TicketData::fromSnapshot(s, TicketKind::order, c.maxLines);
        EXPECT_EQ(t.lines.size(), c.lines) << c.items << " items, max " << c.maxLines;
        EXPECT_EQ(t.moreCount, c.more) << c.items << " items, max " << c.maxLines;
    }
}

TEST(TicketFromSnapshot, OrderSlipHasNoSignersAndNothingConfirmed)
{
    const test::ScopedTimeZone zone("Asia/Shanghai");
    TaskSnapshot s = fiveItemTask();
    s.creator.reset();
    s.assignees = {person("乙")};
    const TicketData t = TicketData::fromSnapshot(s, TicketKind::order);

    EXPECT_TRUE(t.signers.isEmpty());
    ASSERT_EQ(t.lines.size(), 3);
    for (const TicketLine &line : t.lines) {
        EXPECT_FALSE(line.confirmed) << line.text.toStdString();
        EXPECT_TRUE(line.signerName.isEmpty()) << line.text.toStdString();
    }
    EXPECT_EQ(t.dateLabel, QStringLiteral("05/03")); // the creation time
    const QList<QPair<QString, QString>> meta{
        {QStringLiteral("发布"), QStringLiteral("—")},
        {QStringLiteral("执行"), QStringLiteral("乙")},
        {QStringLiteral("发布于"), QStringLiteral("5月3日 07:00")},
        {QStringLiteral("条目"), QStringLiteral("5 条")},
    };
    EXPECT_EQ(t.meta, meta);
}

TEST(TicketFromSnapshot, ReceiptWithoutCompletionUsesTheUpdateTime)
{
    const test::ScopedTimeZone zone("Asia/Shanghai");
    TaskSnapshot s = fiveItemTask();
    s.completedAt.reset();
    s.assignees.clear();
    const TicketData t = TicketData::fromSnapshot(s, TicketKind::receipt);
    EXPECT_EQ(t.dateLabel, QStringLiteral("05/05"));
    EXPECT_EQ(t.meta.at(1).second, QStringLiteral("未指派"));
    EXPECT_EQ(t.meta.at(2).second, QStringLiteral("5月5日 09:00"));
    EXPECT_EQ(t.meta.at(3).second, QStringLiteral("2 天 2 小时"));

    // Completed before it was created (a skewed clock): under a minute.
    s.completedAt = s.createdAt - std::chrono::hours(5);
    EXPECT_EQ(TicketData::fromSnapshot(s, TicketKind::receipt).meta.at(3).second, QStringLiteral("不到 1 分钟"));
}

TEST(TicketFromListItem, IsAReceiptOfCountsWithTheDescriptionAsNote)
{
    const test::ScopedTimeZone zone("Asia/Shanghai");
    const JsonDocument doc = JsonDocument::parse(std::string_view(R"({
        "id": "0f0e0d0c-0b0a-4908-8706-050403020100", "title": "周报", "description": "  写完发群里 \n",
        "scope": "DIRECT", "visibility": "PUBLIC", "executionStatus": "IN_PROGRESS", "taskVersion": 4,
        "completedAt": null, "updatedAt": "2026-12-30T16:05:00Z",
        "counts": {"preconditionsTotal": 2, "preconditionsConfirmed": 1, "actionsTotal": 3,
                   "actionsConfirmed": 3, "finalConfirmed": false},
        "assignees": [{"id": "u1", "displayName": "甲"}, {"id": "u2", "displayName": "乙"}],
        "isAssignedToMe": true, "priority": "NORMAL", "lifecycleStatus": "PUBLISHED"
    })"));
    const TaskListItem row = TaskListItem::fromJson(jsonMap(doc.root(), "row"));
    const TicketData t = TicketData::fromListItem(row);

    EXPECT_EQ(t.kind, TicketKind::receipt);
    EXPECT_EQ(t.id, row.id);
    EXPECT_EQ(t.title, QStringLiteral("周报"));
    EXPECT_TRUE(t.isDirect);
    EXPECT_EQ(t.dateLabel, QStringLiteral("12/31"));
    EXPECT_EQ(t.note, QStringLiteral("写完发群里"));
    EXPECT_TRUE(t.lines.isEmpty());
    EXPECT_EQ(t.moreCount, 0);
    EXPECT_TRUE(t.signers.isEmpty());
    const QList<QPair<QString, QString>> meta{
        {QStringLiteral("执行"), QStringLiteral("甲、乙")},
        {QStringLiteral("完成于"), QStringLiteral("12月31日 00:05")},
        {QStringLiteral("条目"), QStringLiteral("4/6 已确认")},
        {QStringLiteral("状态"), QStringLiteral("进行中")},
    };
    EXPECT_EQ(t.meta, meta);
}

TEST(TicketCode, EncodesAndMatchesOnlyTheExactPayload)
{
    const QString id = QStringLiteral("3f2a9c1e-5b7d-4e8a-9c0b-1d2e3f4a5b6c");
    const QString payload = TicketCode::encode(id);
    EXPECT_EQ(payload, QStringLiteral("ORVANE:TASK:3F2A9C1E-5B7D-4E8A-9C0B-1D2E3F4A5B6C"));
    EXPECT_EQ(TicketCode::match(payload), id);

    const QString refused[] = {
        payload.toLower(),
        QStringLiteral("ORVANE:TASK:3f2a9c1e-5b7d-4e8a-9c0b-1d2e3f4a5b6c"),
        payload + u' ',
        payload + u'\n',
        u'\n' + payload,
        QStringLiteral("orvane:task:3F2A9C1E-5B7D-4E8A-9C0B-1D2E3F4A5B6C"),
        u' ' + payload,
        payload + QStringLiteral("\nORVANE:TASK:3F2A9C1E-5B7D-4E8A-9C0B-1D2E3F4A5B6C"),
        QStringLiteral("ORVANE:TASK:3F2A9C1E5B7D4E8A9C0B1D2E3F4A5B6C"),
        QStringLiteral("ORVANE:TASK:3F2A9C1E-5B7D-4E8A-9C0B-1D2E3F4A5B6"),
        QStringLiteral("ORVANE:TASK:3G2A9C1E-5B7D-4E8A-9C0B-1D2E3F4A5B6C"),
        QString(),
    };
    for (const QString &text : refused)
        EXPECT_EQ(TicketCode::match(text), std::nullopt) << text.toStdString();
}
