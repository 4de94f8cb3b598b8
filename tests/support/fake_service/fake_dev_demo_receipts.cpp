// The development service's finished tasks: about forty completed over the
// last three months in the demo space and between friends, their steps
// confirmed by members with their stickers and by the duty bot, so that the
// receipt lists page; and the task the console's "ticket" assigns.
#include "support/fake_service/fake_accounts.h"
#include "support/fake_service/fake_dev_demo.h"
#include "support/fake_service/fake_notifications.h"
#include "support/fake_service/fake_service.h"
#include "support/fake_service/fake_store.h"

#include <QUuid>
#include <array>
#include <utility>

namespace orvane::test {

namespace {

const QString kDutyBot = QStringLiteral("bot_duty");

// Ids in the service's own form (lower-case UUIDs), stable for one start tag.
QString receiptId(const QString &startTag, int n)
{
    static const QUuid space = QUuid::fromString(QStringLiteral("6f1d2c3e-8a41-4f0e-9b52-0c7a1e5d9f20"));
    return QUuid::createUuidV5(space, QStringLiteral("receipt:%1:%2").arg(startTag).arg(n))
        .toString(QUuid::WithoutBraces);
}

FakeItem step(const char *kind, const QString &text)
{
    FakeItem i;
    i.kind = QString::fromLatin1(kind);
    i.text = text;
    return i;
}

struct ReceiptPlan {
    const char *title;
    const char *pre;
    const char *action;
};

// Titles and steps, used in turn.
constexpr std::array<ReceiptPlan, 12> kPlans{{
    {"门店陈列调整", "确认陈列方案", "完成货架调整"},
    {"月度对账", "导出流水", "核对差额"},
    {"新人入职准备", "开通账号", "发放设备"},
    {"客户回访", "整理回访名单", "完成电话回访"},
    {"设备巡检", "准备巡检表", "逐台检查并记录"},
    {"活动物料采购", "确认物料清单", "下单并验收"},
    {"周报汇总", "收集各组周报", "汇总发布"},
    {"仓库盘点", "冻结出入库", "清点并录入"},
    {"官网内容更新", "整理更新稿", "发布并检查"},
    {"会议室预订整理", "统计使用情况", "调整预订规则"},
    {"样品寄送", "打包样品", "寄出并登记单号"},
    {"安全演练", "通知全员", "组织演练并复盘"},
}};

// Gives a finished task the times of its history: created `before` it
// was completed, its steps confirmed in between, every event in order.
void backdate(FakeTask &task, Clock::TimePoint completedAt, std::chrono::hours before)
{
    const Clock::TimePoint createdAt = completedAt - before;
    task.createdAt = createdAt;
    task.completedAt = completedAt;
    task.updatedAt = completedAt;
    qsizetype steps = 0;
    for (const FakeItem &i : task.items)
        steps += i.confirmations.size();
    long k = 0;
    const Clock::TimePoint::duration span = completedAt - createdAt;
    for (FakeItem &i : task.items) {
        for (FakeConfirmation &c : i.confirmations)
            c.confirmedAt = createdAt + span * (++k) / std::max<long>(long(steps), 1);
        for (FakeRevision &r : i.revisions)
            r.changedAt = createdAt;
    }
    const long events = long(task.events.size());
    for (long e = 0; e < events; ++e)
        task.events[e].occurredAt = events > 1 ? createdAt + span * e / (events - 1) : completedAt;
}

} // namespace

void seedDemoReceipts(FakeService &service, const FakeAccount &demo, const QString &startTag)
{
    FakeStore &store = service.store();
    FakeAccounts &accounts = service.accounts();
    FakeAccount *lin = accounts.findByEmail(QStringLiteral("lin@orvane.test"));
    FakeAccount *zhou = accounts.findByEmail(QStringLiteral("zhou@orvane.test"));
    const QList<FakeSpace *> spaces = store.spacesOf(demo.id);
    if (!lin || !zhou || spaces.isEmpty())
        return;
    const QString spaceId = spaces.first()->id;

    // The members' profile stickers, which their confirmations carry.
    lin->sticker = boost::json::object{{"shape", 1},      {"border", 0},   {"angle", -8},      {"hue", 205},
                                       {"background", 2}, {"glyph", "满"}, {"font", "cursive"}};
    zhou->sticker = boost::json::object{{"shape", 3},      {"border", 1},   {"angle", 6},       {"hue", 28},
                                        {"background", 0}, {"glyph", "舟"}, {"font", "classic"}};

    const Clock::TimePoint now = Clock::instance().now();
    // Finished long ago: the hall's feed never saw them published.
    const auto feed = std::exchange(store.taskPublished, nullptr);
    // 38 in the space (32 of them the demo user's), 6 between friends: one
    // every two days or so, the newest yesterday, the oldest 88 days ago.
    constexpr int spaceReceipts = 38;
    constexpr int directReceipts = 6;
    constexpr int total = spaceReceipts + directReceipts;
    for (int n = 0; n < total; ++n) {
        const ReceiptPlan &plan = kPlans[size_t(n) % kPlans.size()];
        const bool direct = n % 7 == 3 && n / 7 < directReceipts;
        FakeTask task;
        task.id = receiptId(startTag, n);
        task.title = QString::fromUtf8(plan.title);
        if (n >= int(kPlans.size()))
            task.title += QStringLiteral(" · 第 %1 轮").arg(n / int(kPlans.size()) + 1);
        task.description = QStringLiteral("已完成的演示任务。");
        const bool mine = direct || n % 6 != 5;
        if (direct) {
            task.createdBy = n % 2 ? lin->id : zhou->id;
            task.assigneeIds = {demo.id, task.createdBy};
        } else {
            task.orvaneId = spaceId;
            task.createdBy = n % 3 == 0 ? demo.id : lin->id;
            task.assigneeIds = mine ? QStringList{demo.id, n % 2 ? zhou->id : lin->id} : QStringList{lin->id, zhou->id};
        }
        task.items = {step("PRECONDITION", QString::fromUtf8(plan.pre)), step("ACTION", QString::fromUtf8(plan.action)),
                      step("FINAL_CONFIRMATION", QStringLiteral("负责人确认全部完成"))};
        FakeTask &stored = store.addTask(task, task.createdBy);
        const QString other = task.assigneeIds.value(1);
        const QString doer = task.assigneeIds.first();
        store.confirmItem(stored, stored.items[0].id, other);
        store.confirmItem(stored, stored.items[1].id, doer);
        // Every third task in the space is signed off by the duty bot.
        const bool byBot = !direct && n % 3 == 1;
        store.confirmItem(stored, stored.items[2].id, byBot ? kDutyBot : task.createdBy);
        if (byBot) {
            FakeConfirmation &bot = stored.items[2].confirmations.last();
            bot.accountType = QStringLiteral("BOT");
        }
        const Clock::TimePoint completedAt =
            now - std::chrono::hours(20 + n * 48) - std::chrono::minutes((n * 37) % 300);
        backdate(stored, completedAt, std::chrono::hours(6 + (n % 5) * 18));
    }
    store.taskPublished = feed;
}

QString assignDemoTicket(FakeService &service, const QString &demoId)
{
    FakeStore &store = service.store();
    const QList<FakeSpace *> spaces = store.spacesOf(demoId);
    const FakeAccount *lin = service.accounts().findByEmail(QStringLiteral("lin@orvane.test"));
    if (spaces.isEmpty() || !lin)
        return {};
    static int count = 0;
    const ReceiptPlan &plan = kPlans[size_t(count++) % kPlans.size()];
    FakeTask task;
    task.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    task.orvaneId = spaces.first()->id;
    task.title = QString::fromUtf8(plan.title);
    task.description = QStringLiteral("由开发服务的控制台命令 ticket 创建");
    task.createdBy = lin->id;
    task.assigneeIds = {demoId, lin->id};
    task.items = {step("PRECONDITION", QString::fromUtf8(plan.pre)), step("ACTION", QString::fromUtf8(plan.action)),
                  step("FINAL_CONFIRMATION", QStringLiteral("负责人确认全部完成"))};
    FakeTask &stored = store.addTask(task, lin->id);
    fakeNotifications(service).assigned(stored, {demoId}, lin->id);
    return stored.id;
}

} // namespace orvane::test
