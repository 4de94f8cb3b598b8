/*
 * Builds a ready-made task in the fake service's stores and returns its id, or an empty string
 * when no account has the given email. The account's peer, a space and four items are set up
 * first, then confirmations are applied in item order until the requested gate is reached. For
 * example, completed runs through the same confirmations as finalReady and adds the last one.
 */
#pragma once

// A task of the page's signed-in user in one of the gate path's states, in
// a space of theirs, with a second member who has confirmed some of it.

#include "support/fake_service/fake_service.h"

namespace orvane::test {

enum class DemoGate { preconditions, actions, finalReady, completed, voided };

inline QString seedDetailTask(FakeService &service, const QString &email, DemoGate gate)
{
    FakeAccount *me = service.accounts().findByEmail(email);
    if (!me)
        return {};
    const QString peerEmail = QStringLiteral("peer-") + email;
    FakeAccount *known = service.accounts().findByEmail(peerEmail);
    FakeAccount &peer =
        known ? *known
              : service.accounts().createAccount(peerEmail, QStringLiteral("password-1"), QStringLiteral("林晓"));
    FakeSpace &space = service.store().createSpace(QStringLiteral("晨星岚驿"), *me);
    service.store().addMember(space, peer.id, QStringLiteral("MEMBER"), peer.displayName);
    FakeTask t;
    t.orvaneId = space.id;
    t.title = QStringLiteral("春季发布会筹备");
    t.description = QStringLiteral("场地、物料与彩排，按步骤逐项确认。");
    t.createdBy = me->id;
    t.assigneeIds = {me->id, peer.id};
    t.priority = QStringLiteral("URGENT");
    auto add = [&t](const char *kind, const char *title, const char *text) {
        FakeItem i;
        i.kind = QString::fromLatin1(kind);
        i.title = QString::fromUtf8(title);
        i.text = QString::fromUtf8(text);
        t.items.append(i);
    };
    add("PRECONDITION", "预算审批", "财务确认本次活动预算。");
    add("ACTION", "准备材料", "海报、邀请函与签到表。");
    add("ACTION", "布置场地", "桌椅、灯光与音响。");
    add("FINAL_CONFIRMATION", "活动验收", "负责人确认活动全部完成。");
    FakeTask &task = service.store().addTask(t, me->id);
    // Written to the stored task, where the confirmations below also look up their ids. Item 2 now
    // depends on item 1, so item 1 has to be confirmed first.
    task.items[2].dependsOn = {task.items[1].id};
    auto confirm = [&](int i, const FakeAccount &who) {
        service.store().confirmItem(task, task.items[i].id, who.id, {});
    };
    // Voided passes here too, so a cancelled task still carries one confirmation, the peer's on
    // the precondition.
    if (gate != DemoGate::preconditions)
        confirm(0, peer);
    if (gate == DemoGate::finalReady || gate == DemoGate::completed) {
        confirm(1, *me);
        confirm(2, peer);
    }
    if (gate == DemoGate::completed)
        confirm(3, *me);
    if (gate == DemoGate::voided) {
        task.lifecycleStatus = QStringLiteral("CANCELLED");
        task.cancelReason = QStringLiteral("需求取消");
    }
    return task.id;
}

} // namespace orvane::test
