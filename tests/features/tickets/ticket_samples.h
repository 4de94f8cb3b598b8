#pragma once

// Tickets to draw: an order slip, a receipt with up to seven signers and a
// receipt as a task list row gives it. The tests and the screenshots share them.

#include "features/tickets/domain/ticket_models.h"

namespace orvane::tickets::test_fixture {

inline TicketData orderTicket()
{
    TicketData t;
    t.id = QStringLiteral("3f2a9c1e-5b7d-4e8a-9c0b-1d2e3f4a5b6c");
    t.kind = TicketKind::order;
    t.title = QStringLiteral("周末搬家：打包厨房和书房的所有物品");
    t.isDirect = true;
    t.dateLabel = QStringLiteral("05/03");
    t.lines = {{QStringLiteral("准备纸箱和胶带"), {}, false},
               {QStringLiteral("打包厨房餐具，易碎品单独包好"), {}, false},
               {QStringLiteral("书房的书按类别装箱"), {}, false}};
    t.moreCount = 2;
    t.meta = {{QStringLiteral("发布"), QStringLiteral("林小满")},
              {QStringLiteral("执行"), QStringLiteral("周一鸣")},
              {QStringLiteral("发布于"), QStringLiteral("5月3日 09:30")},
              {QStringLiteral("条目"), QStringLiteral("5 条")}};
    return t;
}

inline TicketSigner signer(const QString &id, const QString &name, bool bot = false)
{
    TicketSigner s;
    s.userId = id;
    s.name = name;
    s.isBot = bot;
    return s;
}

inline TicketData receiptTicket(int signers)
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
    const TicketSigner all[] = {signer(QStringLiteral("u-lin"), QStringLiteral("林小满")),
                                signer(QStringLiteral("u-zhou"), QStringLiteral("周一鸣")),
                                signer(QStringLiteral("b-helper"), QStringLiteral("助手"), true),
                                signer(QStringLiteral("u-chen"), QStringLiteral("陈默")),
                                signer(QStringLiteral("u-amy"), QStringLiteral("Amy")),
                                signer(QStringLiteral("u-song"), QStringLiteral("宋")),
                                signer(QStringLiteral("u-he"), QStringLiteral("何"))};
    for (int i = 0; i < signers && i < 7; ++i)
        t.signers.append(all[i]);
    return t;
}

// A receipt as a task list row gives it: no lines, the executors, the
// completion time, the confirmed count and the state as cells.
inline TicketData listRowReceipt()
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

} // namespace orvane::tickets::test_fixture
