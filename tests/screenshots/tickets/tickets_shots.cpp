#include "tickets/tickets_shots.h"

#include "features/tickets/presentation/paper/ticket_paper.h"
#include "support/page/page_harness.h"

namespace orvane::screenshots {

namespace {

using namespace orvane::tickets;

TicketSigner signer(const char *id, const char *name, bool bot = false)
{
    TicketSigner s;
    s.userId = QString::fromUtf8(id);
    s.name = QString::fromUtf8(name);
    s.isBot = bot;
    return s;
}

TicketData receipt(int signers)
{
    TicketData t;
    t.id = QStringLiteral("0f0e0d0c-0b0a-4908-8706-050403020100");
    t.kind = TicketKind::receipt;
    t.title = QStringLiteral("修理厨房水龙头");
    t.dateLabel = QStringLiteral("12/31");
    t.lines = {{QStringLiteral("关闭总阀"), QStringLiteral("林小满"), true},
               {QStringLiteral("更换阀芯和密封圈"), QStringLiteral("周一鸣"), true},
               {QStringLiteral("检查是否漏水"), {}, false}};
    t.meta = {{QStringLiteral("发布"), QStringLiteral("林小满")},
              {QStringLiteral("执行"), QStringLiteral("周一鸣、陈默")},
              {QStringLiteral("完成于"), QStringLiteral("12月31日 10:05")},
              {QStringLiteral("用时"), QStringLiteral("2 天 2 小时")}};
    const TicketSigner all[] = {signer("u-lin", "林小满"), signer("u-zhou", "周一鸣"), signer("b-helper", "助手", true),
                                signer("u-chen", "陈默"), signer("u-amy", "Amy")};
    for (int i = 0; i < signers; ++i)
        t.signers.append(all[i]);
    return t;
}

TicketData order()
{
    TicketData t;
    t.id = QStringLiteral("3f2a9c1e-5b7d-4e8a-9c0b-1d2e3f4a5b6c");
    t.kind = TicketKind::order;
    t.title = QStringLiteral("周末搬家：打包厨房和书房");
    t.isDirect = true;
    t.dateLabel = QStringLiteral("05/03");
    t.lines = {{QStringLiteral("准备纸箱和胶带"), {}, false}, {QStringLiteral("打包厨房餐具"), {}, false}};
    t.meta = {{QStringLiteral("发布"), QStringLiteral("林小满")},
              {QStringLiteral("执行"), QStringLiteral("周一鸣")},
              {QStringLiteral("发布于"), QStringLiteral("5月3日 09:30")},
              {QStringLiteral("条目"), QStringLiteral("2 条")}};
    return t;
}

TicketData stub()
{
    TicketData t;
    t.id = QStringLiteral("7c1d2e3f-4a5b-4c6d-8e9f-0a1b2c3d4e5f");
    t.kind = TicketKind::receipt;
    t.title = QStringLiteral("整理共享文件夹");
    t.isDirect = true;
    t.dateLabel = QStringLiteral("12/30");
    t.meta = {{QStringLiteral("执行"), QStringLiteral("甲、乙")},
              {QStringLiteral("完成于"), QStringLiteral("12月30日 18:20")},
              {QStringLiteral("条目"), QStringLiteral("4/6 已确认")},
              {QStringLiteral("状态"), QStringLiteral("已完成")}};
    return t;
}

} // namespace

void TicketSheetFiller::fill(QQuickItem *item, const QString &which) const
{
    if (auto *card = qobject_cast<TicketCardItem *>(item)) {
        if (which == QLatin1String("signed"))
            card->setTicket(receipt(5));
        else if (which == QLatin1String("receipt"))
            card->setTicket(receipt(0));
        else
            card->setTicket(order());
    } else if (auto *row = qobject_cast<TicketStubItem *>(item)) {
        row->setTicket(stub());
    }
}

QVariantMap ticketSheetProperties(test::PageHarness &page, int era)
{
    auto *filler = new TicketSheetFiller(&page.engine());
    return {{QStringLiteral("era"), era}, {QStringLiteral("filler"), QVariant::fromValue<QObject *>(filler)}};
}

} // namespace orvane::screenshots
