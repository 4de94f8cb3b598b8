// The detail controller's page side over the real fake service: a cached task, then the
// fresh load, a realtime echo, a confirmation with staged evidence and a
// revoke; the completion moment; staged evidence across reloads; the actions
// and the audit export in each of its save outcomes.
#include "features/tasks/application/task_detail_controller.h"

#include "core/platform/platform_channels.h"
#include "features/tasks/application/task_state_fixture.h"
#include "support/fake_channels.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Only the id, name and type are filled in: evidence("att-1") is an image named att-1.jpg. The
// tests compare ids alone, so no file has to exist behind them.
AttachmentMeta evidence(const char *id)
{
    AttachmentMeta a;
    a.id = QString::fromLatin1(id);
    a.fileName = QString::fromLatin1(id) + QStringLiteral(".jpg");
    a.mimeType = QStringLiteral("image/jpeg");
    return a;
}

// Finds the role number by its name, then reads the cell as text, so a boolean role compares as
// "true" or "false". An unknown role gives "<no role>", which matches no expected value, so a
// renamed role fails the test instead of passing as an empty string.
QString cardValue(ListModelBase *model, int row, const char *role)
{
    const QHash<int, QByteArray> roles = model->roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        if (it.value() == role)
            return model->data(model->index(row, 0), it.key()).toString();
    return QStringLiteral("<no role>");
}

class DetailPageModelTest : public TaskStateTest {
protected:
    void SetUp() override
    {
        TaskStateTest::SetUp();
        // Turns each reported error into one line of text, so tests can check both the number of
        // toasts and their wording. An ApiException becomes its code, a space and its message, as
        // in "REVEAL_FAILED 无法打开…"; anything else is kept as "other", so it still counts.
        ActionFeedback::setErrorSink([this](const std::exception_ptr &error) {
            try {
                std::rethrow_exception(error);
            } catch (const ApiException &e) {
                toasts.append(e.code() + QLatin1Char(' ') + e.message());
            } catch (...) {
                toasts.append(QStringLiteral("other"));
            }
        });
    }
    void TearDown() override
    {
        // The sink captures this fixture, so it is removed before the base teardown; an error
        // reported later would otherwise append to a list that no longer exists.
        ActionFeedback::setErrorSink({});
        TaskStateTest::TearDown();
    }
    // What a page opens: the task's controller, watched while the test runs.
    TaskDetailController *openModel(const QString &id) { return openDetail(id); }
    // With no id this is the fixture's own task. The tests use it for staging evidence and forcing
    // loads, while they watch the page through the pointer from openModel.
    TaskDetailController *detail(const QString &id = {})
    {
        return container.notifier(taskDetailProvider(id.isEmpty() ? taskId : id));
    }
    // True only when the shown task came from the server and no load is running. It can already
    // hold before an action's reload has begun, so waits after an action pair it with the change
    // they expect, such as "sealed".
    static bool fresh(TaskDetailController *m)
    {
        return m->hasSnapshot() && !m->detailState().fromCache && !m->detailState().syncing;
    }
    QString exportsFolder() const
    {
        // Derived from the fixture's home directory, so tests can compare full export paths and
        // count the files in the folder.
        return home.path() + QStringLiteral("/Library/Application Support/orvane_client/exports");
    }

    // Errors in the order they were reported. Tests that expect none print the whole list on
    // failure.
    QStringList toasts;
};

TEST_F(DetailPageModelTest, CachedThenFreshThenEchoConfirmWithEvidenceAndRevoke)
{
    runUntil(TaskRepository(api).get(taskId)); // the cached copy
    connectRealtime();
    TaskDetailController *m = openModel(taskId);
    // In Fatal mode the tester aborts at the first breach of the item model contract, so each row
    // change made during this test is also checked for correct signals.
    QAbstractItemModelTester actionsTester(m->actionCards(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    int resets = 0;
    // A reset makes a view rebuild its rows and lose their state. Counting from here, before the
    // fresh load, covers the switch from cached to fresh data as well as the later confirm and
    // revoke.
    QObject::connect(m->actionCards(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    QSignalSpy moments(m, &TaskDetailController::completionMoment);

    // The cached copy at once, then the fresh load.
    ASSERT_TRUE(m->hasSnapshot());
    // Read without any wait after opening. Running the event loop first could let the fresh load
    // land and clear the flag.
    EXPECT_TRUE(m->detailState().fromCache);
    EXPECT_EQ(m->title(), QStringLiteral("发布新版"));
    ASSERT_TRUE(waitUntil([&] { return fresh(m); }));
    EXPECT_EQ(m->stations().at(0).value<DetailStation>().state, DetailStation::State::current);
    EXPECT_EQ(m->actionCards()->rowCount(), 2);
    EXPECT_EQ(cardValue(m->actionCards(), 0, "blockedReason"), QStringLiteral("需先完成全部前置条件。"));
    EXPECT_EQ(cardValue(m->preconditionCards(), 0, "isNext"), "true");

    // The other member confirms the precondition: the realtime echo applies
    // in place and unlocks the actions, with no GET.
    const int gets = taskGets();
    // The version is read from the service at the moment of the call, so the member confirms the
    // item as it currently stands.
    runUntil(memberRepo->confirm(taskId, itemId(0), {}, task().items[0].version));
    ASSERT_TRUE(
        waitUntil([&] { return m->stations().at(0).value<DetailStation>().state == DetailStation::State::done; }));
    EXPECT_EQ(m->stations().at(1).value<DetailStation>().state, DetailStation::State::current);
    // The opened gate gives the actions their confirm rights at once: no
    // "no right" reason until some later load.
    EXPECT_EQ(cardValue(m->actionCards(), 0, "blockedReason"), QString());
    EXPECT_EQ(cardValue(m->actionCards(), 1, "blockedReason"), QString());
    // Leaves time for a load set off by the echo to reach the service; comparing the counts at
    // once could miss a late GET.
    settle();
    EXPECT_EQ(taskGets(), gets);
    EXPECT_EQ(cardValue(m->preconditionCards(), 0, "isNext"), "true") << "it awaits my co-signature";
    EXPECT_EQ(cardValue(m->actionCards(), 0, "isNext"), "false");

    // Confirm the first action with staged evidence: one POST with the
    // item's version and the evidence ids, then the item is sealed.
    const QString action = itemId(1);
    // Taken before submitting, so the check on the request body does not depend on what the
    // confirmation does to the stored item.
    const qint64 version = task().items[1].version;
    detail()->setEvidence(action, {evidence("att-1"), evidence("att-2")});
    EXPECT_EQ(cardValue(m->actionCards(), 0, "stagedCount"), "2");
    // A submit is preceded by pressStart for the same item, here and wherever else these tests
    // confirm through the page.
    m->pressStart(action);
    m->submit(action);
    ASSERT_TRUE(waitUntil([&] { return cardValue(m->actionCards(), 0, "phase") == "authoritativeConfirmed"; }));
    const auto post = service.lastRequest("/tasks/{id}/items/{itemId}/confirm", "POST");
    ASSERT_TRUE(post);
    const auto body = boost::json::parse(post->body.toStdString()).as_object();
    EXPECT_EQ(body.at("expectedItemVersion").as_int64(), version);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(body.at("attachmentIds"), (boost::json::array{"att-1", "att-2"}));
    // The confirmed phase alone is not enough to go on: the staged count and the blocked reason
    // are read only once the item is sealed and the load that follows has finished.
    ASSERT_TRUE(waitUntil([&] { return cardValue(m->actionCards(), 0, "sealed") == "true" && fresh(m); }));
    EXPECT_EQ(cardValue(m->actionCards(), 0, "stagedCount"), "0") << "submitted evidence is no longer staged";
    EXPECT_EQ(cardValue(m->actionCards(), 0, "blockedReason"), QStringLiteral("该条目已确认。"));

    // Revoke it: the card hears success, the item is open again.
    QSignalSpy revoked(m, &TaskDetailController::revokeFinished);
    m->revoke(action);
    ASSERT_TRUE(revoked.wait(5000));
    // The signal carries the item id first and the error second; the error is null on success and
    // a map with code and message on failure.
    EXPECT_EQ(revoked.at(0).at(0).toString(), action);
    EXPECT_TRUE(revoked.at(0).at(1).isNull()) << "success carries no error";
    // The signal reports the request's outcome, while the card is awaited separately because its
    // data may change later.
    ASSERT_TRUE(waitUntil([&] { return cardValue(m->actionCards(), 0, "done") == "false"; }));
    EXPECT_EQ(cardValue(m->actionCards(), 0, "phase"), "idle");
    EXPECT_TRUE(service.lastRequest("/tasks/{id}/confirmations/{confirmationId}/revoke", "POST").has_value());
    EXPECT_EQ(resets, 0) << "the rows are patched, never reset";
    EXPECT_EQ(moments.count(), 0);
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join('\n').toStdString();
}

TEST_F(DetailPageModelTest, TheCompletionMomentPlaysOnceOnALiveTransitionAndNotOnReopening)
{
    // Realtime is connected before the page opens, because the member's confirmations below must
    // reach an open page as live changes.
    connectRealtime();
    TaskDetailController *m = openModel(taskId);
    ASSERT_TRUE(waitUntil([&] { return fresh(m); }));
    QSignalSpy moments(m, &TaskDetailController::completionMoment);

    // Index order follows the gate path: the precondition, two actions, then the final
    // confirmation. Each pass reads its item's version afresh, since earlier confirmations may
    // have changed the task.
    for (int i = 0; i < 4; ++i)
        runUntil(memberRepo->confirm(taskId, itemId(i), {}, task().items[i].version));
    ASSERT_TRUE(waitUntil([&] { return m->completed(); }));
    // A second signal would need time to show up, so the exact count of one is checked only after
    // a pause.
    settle(100);
    EXPECT_EQ(moments.count(), 1);
    EXPECT_EQ(m->statusText(), QStringLiteral("已完成"));
    EXPECT_EQ(m->finalHeader().note, QStringLiteral("任务已完成，所有内容已冻结。"));

    // Later loads of the completed task play nothing more.
    runUntil(detail()->refreshSilently());
    settle();
    EXPECT_EQ(moments.count(), 1);

    // Another page opening the completed task (from its cache) plays nothing.
    watches.clear();
    // Dropping the watches closes the first page, and the pause lets that take effect. From here
    // on the test reads only the newly opened controller, as the old one may be gone.
    settle(50);
    TaskDetailController *again = openModel(taskId);
    QSignalSpy reopened(again, &TaskDetailController::completionMoment);
    ASSERT_TRUE(waitUntil([&] { return fresh(again); }));
    settle();
    EXPECT_TRUE(again->completed());
    EXPECT_EQ(reopened.count(), 0);
}

TEST_F(DetailPageModelTest, AStaleCachedCopyReplacedByACompletedLoadPlaysNothing)
{
    runUntil(TaskRepository(api).get(taskId)); // cached while in progress
    // No page is open and realtime is not connected, so the cached copy stays in progress while
    // the service's task completes. The page therefore sees completed go from false to true, but
    // through a load replacing old data, which must not count as a live completion.
    for (int i = 0; i < 4; ++i)
        runUntil(memberRepo->confirm(taskId, itemId(i), {}, task().items[i].version));
    TaskDetailController *m = openModel(taskId);
    // Attached while the cached copy is still showing, so the switch to the completed load happens
    // under observation.
    QSignalSpy moments(m, &TaskDetailController::completionMoment);
    ASSERT_TRUE(m->detailState().fromCache);
    EXPECT_FALSE(m->completed());
    ASSERT_TRUE(waitUntil([&] { return fresh(m) && m->completed(); }));
    settle();
    EXPECT_EQ(moments.count(), 0);
}

TEST_F(DetailPageModelTest, StagedEvidenceOutlivesReloadsUntilItsItemIsConfirmedOrGone)
{
    connectRealtime();
    // The precondition has to be done first, or both actions would still be blocked and could not
    // be submitted.
    runUntil(memberRepo->confirm(taskId, itemId(0), {}, task().items[0].version));
    TaskDetailController *m = openModel(taskId);
    ASSERT_TRUE(waitUntil(
        [&] { return fresh(m) && m->stations().at(0).value<DetailStation>().state == DetailStation::State::done; }));
    const QString a = itemId(1), b = itemId(2);
    detail()->setEvidence(a, {evidence("att-a")});
    detail()->setEvidence(b, {evidence("att-b")});

    // Confirming A reloads the task; B keeps what was staged for it.
    m->pressStart(a);
    m->submit(a);
    ASSERT_TRUE(waitUntil([&] { return cardValue(m->actionCards(), 0, "sealed") == "true" && fresh(m); }));
    EXPECT_TRUE(m->detailState().evidenceFor(a).isEmpty());
    // B's evidence is checked after A's reload, which shows that the cleanup goes by item and does
    // not empty the whole staging area.
    ASSERT_EQ(m->detailState().evidenceFor(b).size(), 1);

    // A loud reload and a silent refresh keep it too.
    runUntil(detail()->reload());
    runUntil(detail()->refreshSilently());
    ASSERT_TRUE(waitUntil([&] { return fresh(m); }));
    ASSERT_EQ(m->detailState().evidenceFor(b).size(), 1);

    // B is then confirmed with it.
    m->pressStart(b);
    m->submit(b);
    ASSERT_TRUE(waitUntil([&] { return cardValue(m->actionCards(), 1, "phase") == "authoritativeConfirmed"; }));
    const auto post = service.lastRequest("/tasks/{id}/items/{itemId}/confirm", "POST");
    ASSERT_TRUE(post);
    // Exactly one id is expected: att-b survived three loads, and nothing staged for A leaked into
    // B's request.
    EXPECT_EQ(boost::json::parse(post->body.toStdString()).as_object().at("attachmentIds"),
              (boost::json::array{"att-b"}));

    // Evidence for an item that left the task goes with it.
    const QString final = itemId(3);
    detail()->setEvidence(final, {evidence("att-f")});
    // The item is removed directly in the service's data, without a request that could notify the
    // page, so the explicit reload is what makes the controller notice.
    task().items.removeLast();
    runUntil(detail()->reload());
    ASSERT_TRUE(waitUntil([&] { return fresh(m) && !m->hasFinal(); }));
    EXPECT_TRUE(m->detailState().evidenceFor(final).isEmpty());
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join('\n').toStdString();
}

TEST_F(DetailPageModelTest, ABlockedTapAndAFailedRevokeEndInTheErrorToast)
{
    TaskDetailController *m = openModel(taskId);
    ASSERT_TRUE(waitUntil([&] { return fresh(m); }));
    // The toast is expected as soon as the call returns. Only the end of its text is compared,
    // which leaves the error code in front of it open.
    m->blockedTap(itemId(1));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.first().endsWith(QStringLiteral("需先完成全部前置条件。")));
    m->blockedTap(itemId(0)); // nothing blocks it: nothing to say
    EXPECT_EQ(toasts.size(), 1);

    QSignalSpy revoked(m, &TaskDetailController::revokeFinished);
    m->revoke(itemId(0)); // nothing of mine to revoke
    // QSignalSpy::wait notices only signals emitted while it waits. This revoke may be refused
    // before the wait starts, so the count is checked first.
    ASSERT_TRUE(revoked.count() > 0 || revoked.wait(3000));
    const QVariantMap error = revoked.at(0).at(1).toMap();
    EXPECT_EQ(error.value("code").toString(), QStringLiteral("CONFIRMATION_NOT_FOUND"))
        << "what the card's promise rejects with";
    EXPECT_FALSE(error.value("message").toString().isEmpty());
    // The same failure goes two ways: to the card through the signal and to the user as a toast.
    // The first of the two toasts is the blocked tap's.
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_TRUE(toasts.last().startsWith(QStringLiteral("CONFIRMATION_NOT_FOUND")));
}

TEST_F(DetailPageModelTest, ClearUrgentVoidAndDeleteSendTheirRequestsAndFollowTheAnswers)
{
    // Set before the page opens, so the first load already shows the task as urgent.
    task().priority = QStringLiteral("URGENT");
    TaskDetailController *m = openModel(taskId);
    ASSERT_TRUE(waitUntil([&] { return fresh(m); }));
    EXPECT_TRUE(m->showClearUrgent());
    EXPECT_TRUE(m->showVoid());
    EXPECT_TRUE(m->showExport()) << "the owner manages the space";

    // The return value only says that the request was started; its result is read after the busy
    // flag clears. Voiding and deleting follow the same pattern.
    ASSERT_TRUE(m->clearUrgent());
    ASSERT_TRUE(waitUntil([&] { return !m->clearingUrgent()->busy(); }));
    EXPECT_FALSE(m->urgent());
    EXPECT_FALSE(m->showClearUrgent());
    const auto patch = service.lastRequest("/tasks/{id}/priority", "PATCH");
    ASSERT_TRUE(patch);
    EXPECT_EQ(boost::json::parse(patch->body.toStdString()), (boost::json::object{{"priority", "NORMAL"}}));

    ASSERT_TRUE(m->voidTask(QStringLiteral("   ")));
    ASSERT_TRUE(waitUntil([&] { return !m->voiding()->busy(); }));
    EXPECT_TRUE(m->cancelled());
    EXPECT_FALSE(boost::json::parse(service.lastRequest("/tasks/{id}/cancel", "POST")->body.toStdString())
                     .as_object()
                     .contains("reason"))
        << "a blank reason is sent as none";
    EXPECT_EQ(m->cancelledText(), QStringLiteral("记录仍可查看，但不能再确认或修改。"));
    EXPECT_FALSE(m->showExport()) << "a voided task has no export";
    EXPECT_FALSE(m->showVoid());

    QSignalSpy closed(m, &TaskDetailController::closeRequested);
    // The fault is limited to DELETE on this task, so other requests still get normal answers.
    service.serverError(503, FaultScope{"DELETE", "/tasks/" + taskId}, 50);
    ASSERT_TRUE(m->deleteTask());
    ASSERT_TRUE(waitUntil([&] { return !m->deleting()->busy(); }));
    EXPECT_EQ(closed.count(), 0) << "a failed delete leaves the page open";
    // The failed delete accounts for the only toast, so clearing the urgency and voiding raised no
    // errors before it.
    EXPECT_EQ(toasts.size(), 1);
    service.clearFaults();
    // Repeats the call until one is accepted and then stops, so a single delete is started even if
    // the controller is not ready at once.
    ASSERT_TRUE(waitUntil([&] { return m->deleteTask(); }));
    ASSERT_TRUE(closed.wait(5000));
    // The service marks the task as deleted and keeps the record, which is why task() can still be
    // read here.
    EXPECT_TRUE(task().deletedAt.has_value());
}

TEST_F(DetailPageModelTest, TheAuditExportInEachSaveOutcome)
{
    TaskDetailController *m = openModel(taskId);
    ASSERT_TRUE(waitUntil([&] { return fresh(m); }));
    QSignalSpy exported(m, &TaskDetailController::auditExported);
    // Starts an export, checks that a second one is refused, and waits for either ending. Success
    // raises the signal count while exporting stays true; a cancel or failure clears exporting
    // without a signal. Comparing with the earlier count matters because the spy keeps the signals
    // of previous runs.
    auto run = [&] {
        const qsizetype before = exported.count();
        EXPECT_TRUE(m->exportAudit());
        EXPECT_FALSE(m->exportAudit()) << "one export at a time";
        return waitUntil([&] { return !m->exporting() || exported.count() > before; }, 5000);
    };
    const QString expectedName = QStringLiteral("audit-") + taskId + QStringLiteral(".ndjson");

    // No save panel: the exports folder, a "-1" name on the second run.
    ASSERT_TRUE(run());
    ASSERT_EQ(exported.count(), 1);
    // The signal's arguments are the path, the size in bytes, whether the app's own folder was
    // used instead of a panel, and the dialog's title and text.
    EXPECT_EQ(exported.at(0).at(0).toString(), exportsFolder() + QLatin1Char('/') + expectedName);
    EXPECT_TRUE(exported.at(0).at(2).toBool());
    EXPECT_EQ(exported.at(0).at(3).toString(), QStringLiteral("审计已导出（兼容模式）"));
    EXPECT_EQ(exported.at(0).at(4).toString(), QStringLiteral("已保存到应用导出目录 exports/。"));
    EXPECT_TRUE(m->exporting()) << "busy until the result dialog closes";
    const QByteArray first = readFile(exported.at(0).at(0).toString());
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(exported.at(0).at(1).toLongLong(), first.size());
    // Closing the dialog is what ends the busy state after a success. Without it the next run's
    // first exportAudit would be refused.
    m->auditDialogClosed();
    ASSERT_TRUE(run());
    ASSERT_EQ(exported.count(), 2);
    EXPECT_EQ(exported.at(1).at(0).toString(),
              exportsFolder() + QStringLiteral("/audit-") + taskId + QStringLiteral("-1.ndjson"));
    m->auditDialogClosed();
    // Empties the spy so that the panel runs below can read their result at index 0 again.
    exported.clear();

    // Created only now, because the two runs above need the channel to have no handler in order to
    // take the folder path.
    FakeMethodChannel panel(channels.registry, QStringLiteral("orvane/file_export"));
    // The handler captures this by reference, so each run sets it beforehand to choose the
    // outcome: "fail" throws, "saved" returns a path, and any other text cancels.
    QString answer;
    panel.on(QStringLiteral("saveFile"), [&](const QVariantMap &args) -> QVariant {
        EXPECT_EQ(args.value("fileName").toString(), expectedName);
        EXPECT_EQ(args.value("mimeType").toString(), QStringLiteral("application/x-ndjson"));
        if (answer == "fail")
            throw PlatformException(QStringLiteral("IO"), QStringLiteral("磁盘已满"));
        if (answer == "saved")
            return QVariantMap{{"status", "saved"}, {"savedPath", "/chosen/audit.ndjson"}};
        return QVariantMap{{"status", "cancelled"}};
    });

    // The panel saved it.
    answer = "saved";
    ASSERT_TRUE(run());
    ASSERT_EQ(exported.count(), 1);
    // The panel's path is passed on unchanged; here it is only a made-up answer, so no file is
    // read back.
    EXPECT_EQ(exported.at(0).at(0).toString(), QStringLiteral("/chosen/audit.ndjson"));
    EXPECT_FALSE(exported.at(0).at(2).toBool());
    EXPECT_EQ(exported.at(0).at(3).toString(), QStringLiteral("审计导出完成"));
    EXPECT_EQ(exported.at(0).at(4).toString(), QStringLiteral("已保存任务审计记录（含修订与确认历史）。"));
    m->auditDialogClosed();

    // Cancelled and failed: no dialog, nothing written, busy cleared.
    const int filesBefore = int(QDir(exportsFolder()).entryList(QDir::Files).size());
    // Neither a cancel nor a failure may fall back to the exports folder, which the file count
    // taken just before this verifies afterwards.
    answer = "cancelled";
    ASSERT_TRUE(run());
    EXPECT_FALSE(m->exporting());
    EXPECT_TRUE(toasts.isEmpty()) << "a cancelled save is no failure";
    answer = "fail";
    ASSERT_TRUE(run());
    EXPECT_FALSE(m->exporting());
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first(), QStringLiteral("EXPORT_SAVE_FAILED 磁盘已满"));
    // The one signal left is from the saved run, so neither the cancelled nor the failed save
    // opened a result dialog.
    EXPECT_EQ(exported.count(), 1);
    EXPECT_EQ(int(QDir(exportsFolder()).entryList(QDir::Files).size()), filesBefore);
    // One call each for saved, cancelled and failed; the folder runs came before the panel
    // existed.
    EXPECT_EQ(panel.calls().size(), 3);

    // A download that fails shows its error and clears busy.
    service.serverError(503, FaultScope{"GET", "/tasks/" + taskId + "/audit-export"}, 50);
    // There is no result to announce, so run() returns through the cleared busy flag. The second
    // toast belongs to this download, the first to the failed save.
    ASSERT_TRUE(run());
    EXPECT_FALSE(m->exporting());
    EXPECT_EQ(toasts.size(), 2);
    service.clearFaults();
}

TEST_F(DetailPageModelTest, AFolderThatCannotBeOpenedIsReportedAsAnError)
{
    TaskDetailController *m = openModel(taskId);
    ASSERT_TRUE(waitUntil([&] { return fresh(m); }));
    m->revealPath(QStringLiteral("/nowhere/audit.ndjson")); // no file manager here
    // revealPath gives no result to the caller, so the test waits for the failure to reach the
    // error sink.
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.first(), QStringLiteral("REVEAL_FAILED 无法打开所在目录，请手动复制路径。"));
}

TEST_F(DetailPageModelTest, AFailedFirstLoadShowsTheErrorViewAndLoadsAnew)
{
    // Set before the page opens and with no earlier load to fill the cache, so the page has
    // nothing to show and must use the error view instead of the banner.
    service.serverError(503, FaultScope{"GET", "/tasks/" + taskId}, 50);
    TaskDetailController *m = openModel(taskId);
    // Checked before any waiting, while the first load has neither delivered a task nor failed.
    EXPECT_TRUE(m->awaitingTask());
    ASSERT_TRUE(waitUntil([&] { return m->failed(); }));
    EXPECT_TRUE(m->errorDetail().startsWith(QStringLiteral("错误码 "))) << m->errorDetail().toStdString();
    EXPECT_FALSE(m->errorMessage().isEmpty());
    service.clearFaults();
    m->loadAnew();
    ASSERT_TRUE(waitUntil([&] { return fresh(m); }));
    EXPECT_FALSE(m->failed());

    // A background refresh that fails keeps the task and shows the banner.
    service.serverError(503, FaultScope{"GET", "/tasks/" + taskId}, 50);
    // The same fault as at the start, but now a task is on screen, so the failure must end in the
    // banner and leave the snapshot in place.
    m->refreshQuietly();
    ASSERT_TRUE(waitUntil([&] { return !m->softBanner().isEmpty(); }));
    EXPECT_TRUE(m->hasSnapshot());
    EXPECT_TRUE(m->softBanner().endsWith(QStringLiteral("。当前显示的可能不是最新内容。")));
}

} // namespace
} // namespace orvane::test

namespace orvane::test {
namespace {

// Two signed-in members, each with a container of their own, over one
// service: what the member confirms or revokes on their client shows on the
// owner's page through the owner's websocket, with no reload. (One process
// carries one native websocket listener, so only the owner's client holds a
// realtime connection here; the member's client sees its own changes through
// the load that follows each of them.)
class TwoClientsTest : public DetailPageModelTest {
protected:
    void SetUp() override
    {
        DetailPageModelTest::SetUp();
        // Uses the member's session over the same transport as the owner's client, so both
        // containers talk to one fake service while acting as different users.
        other.override(apiClientProvider, std::make_shared<ApiClient>(memberSession, transport));
        other.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>(member->id));
        other.override(realtimeServiceProvider, std::shared_ptr<RealtimeService>());
        registerTaskProviders(other.registry());
    }
    void TearDown() override
    {
        // The member's subscriptions are released first and the event loop runs briefly, so
        // whatever that sets off can finish before the base fixture is torn down.
        otherModel = nullptr;
        otherWatches.clear();
        runFor(20);
        DetailPageModelTest::TearDown();
    }
    ProviderContainer other;
    // Holds the watch on the member's page for as long as the test runs; otherModel is a plain
    // pointer that owns nothing and is reset together with it.
    std::vector<Subscription> otherWatches;
    TaskDetailController *otherModel = nullptr;
};

TEST_F(TwoClientsTest, AConfirmationAndARevokeOnOneClientShowOnTheOtherWithoutAReload)
{
    connectRealtime();

    TaskDetailController *mine = openModel(taskId);
    otherWatches.push_back(other.watch(taskDetailProvider(taskId)));
    otherModel = other.notifier(taskDetailProvider(taskId));
    ASSERT_TRUE(waitUntil([&] { return fresh(mine) && fresh(otherModel); }));
    // Counted after both pages have finished loading. The service counts GETs from both clients
    // together, so later differences cover the two pages.
    const int gets = taskGets();

    // The member confirms the precondition on their client.
    const QString pre = itemId(0);
    otherModel->pressStart(pre);
    otherModel->submit(pre);
    ASSERT_TRUE(waitUntil([&] { return cardValue(otherModel->preconditionCards(), 0, "sealed") == "true"; }));
    // The two waits cover different routes: the member's page changes through its own load, the
    // owner's through the websocket.
    ASSERT_TRUE(waitUntil([&] { return cardValue(mine->preconditionCards(), 0, "done") == "true"; }));
    EXPECT_EQ(cardValue(mine->preconditionCards(), 0, "confirmedBy"), QStringLiteral("成员"));
    EXPECT_EQ(cardValue(mine->actionCards(), 0, "blockedReason"), QString()) << "the actions opened for me too";
    settle();
    // With the count at gets + 1, the single extra load is the member's own; an echo that made the
    // owner's page load as well would give gets + 2.
    EXPECT_EQ(taskGets(), gets + 1) << "only the confirming client loads again";

    // And revokes it: my page follows.
    QSignalSpy revoked(otherModel, &TaskDetailController::revokeFinished);
    otherModel->revoke(pre);
    ASSERT_TRUE(revoked.wait(5000));
    EXPECT_TRUE(revoked.at(0).at(1).isNull()) << "success carries no error";
    ASSERT_TRUE(waitUntil([&] { return cardValue(mine->preconditionCards(), 0, "done") == "false"; }));
    // Undoing the precondition closes the gate again, so the owner's actions return to the reason
    // they showed before it was confirmed.
    EXPECT_EQ(cardValue(mine->actionCards(), 0, "blockedReason"), QStringLiteral("需先完成全部前置条件。"));
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join('\n').toStdString();
}

} // namespace
} // namespace orvane::test
