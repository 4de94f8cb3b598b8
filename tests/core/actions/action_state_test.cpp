// Actions as pages start them: exclusive and counted runs, the state's
// signals per concern, notes, typed results and where failures go; tasks
// started detached.
#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/errors/error_messages.h"

#include "core/providers/deferred.h"
#include "support/log_capture.h"

#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

namespace orvane::action_state_test {

using test::Deferred;

// Collects what reaches the error toast while it lives.
struct ToastSink {
    // Keeps each failure as the text a user would see, so tests can compare it directly with the
    // state's error().
    ToastSink()
    {
        ActionFeedback::setErrorSink(
            [this](const std::exception_ptr &e) { messages << ActionFeedback::userMessage(e); });
    }
    // The sink is shared by the whole process and its lambda holds this object's address, so it
    // must be cleared before the object goes away.
    ~ToastSink() { ActionFeedback::setErrorSink({}); }
    QStringList messages;
};

// A controller with actions whose every run waits for the test's answer.
class Owner : public QObject {
public:
    ActionState saving;
    ActionState removing{ActionState::Mode::Counted};
    // Holds one entry per started run, in start order. The copies share one answer: resolving the
    // entry here resumes the coroutine that waits on its own copy.
    std::deque<Deferred<int>> answers;
    std::vector<int> results;
    int done = 0;
    bool live = true;

    // Asked before a result is handed over; a test sets live to false to play a page that has been
    // replaced.
    bool mounted() const { return live; }

    QCoro::Task<int> save(QString label)
    {
        Deferred<int> answer;
        answers.push_back(answer);
        const int value = co_await answer;
        // Adds the label's length so that the result also proves the argument arrived: 40 with
        // "ab" gives 42.
        co_return value + int(label.size());
    }
    QCoro::Task<> remove(int id)
    {
        Deferred<int> answer;
        answers.push_back(answer);
        co_await answer;
        // Reached only when the answer resolves; a rejected one throws out of the co_await, so its
        // id is not recorded.
        removed << id;
    }
    QCoro::Task<> refuseAtOnce()
    {
        throw ApiException(QStringLiteral("FORBIDDEN"), QStringLiteral("no"), 403);
        // Never reached, but it makes the function a coroutine, so the exception is stored in the
        // task instead of leaving the call itself.
        co_return;
    }
    void onSaved(int value) { results.push_back(value); }
    void onSavedThrows(int) { throw std::runtime_error("bad answer"); }
    // Sets the note while the run is still going, so the fixed success note has something to yield
    // to.
    void onSavedWithNote(int value) { saving.setNote(QStringLiteral("saved %1").arg(value)); }
    void onRemoved() { ++done; }

    QList<int> removed;
};

TEST(ActionState, ExclusiveRunRefusesWhileBusyAndSignalsEachConcernOnce)
{
    ToastSink toasts;
    Owner owner;
    owner.saving.setSuccessNote(QStringLiteral("已保存"));
    QSignalSpy busy(&owner.saving, &ActionState::busyChanged);
    QSignalSpy error(&owner.saving, &ActionState::errorChanged);
    QSignalSpy note(&owner.saving, &ActionState::noteChanged);
    QSignalSpy succeeded(&owner.saving, &ActionState::succeeded);

    EXPECT_TRUE(runAction(owner.saving, &owner, &Owner::save, &Owner::onSaved, QStringLiteral("ab")));
    // The refused call returns false and never enters save, which is why only one answer is
    // waiting below.
    EXPECT_FALSE(runAction(owner.saving, &owner, &Owner::save, &Owner::onSaved, QStringLiteral("ab")))
        << "a double click runs once";
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_TRUE(owner.saving.busy());
    EXPECT_EQ(busy.count(), 1);

    // Resolving resumes the coroutine and finishes the run before it returns, so the results can
    // be checked without running the event loop.
    owner.answers.front().resolve(40);
    EXPECT_EQ(owner.results, std::vector<int>{42});
    EXPECT_FALSE(owner.saving.busy());
    EXPECT_EQ(owner.saving.note(), "已保存");
    // One signal when the run began and one when it ended.
    EXPECT_EQ(busy.count(), 2);
    EXPECT_EQ(note.count(), 1);
    EXPECT_EQ(error.count(), 0) << "the error was empty and stayed empty";
    EXPECT_EQ(succeeded.count(), 1);

    // The next run clears the note; its failure sets the error once.
    owner.answers.clear();
    EXPECT_TRUE(runAction(owner.saving, &owner, &Owner::save, &Owner::onSaved, QStringLiteral("x")));
    // The note is cleared as the run begins, before its answer is known, so an old success does
    // not stand beside new work.
    EXPECT_EQ(owner.saving.note(), "");
    EXPECT_EQ(note.count(), 2);
    owner.answers.front().reject(std::runtime_error("boom"));
    // An exception that is not an ApiException gets the general internal error text; "boom" itself
    // is not shown to the user.
    EXPECT_EQ(owner.saving.error(), ErrorMessages::messageFor(QStringLiteral("INTERNAL_ERROR")));
    EXPECT_EQ(error.count(), 1);
    EXPECT_EQ(note.count(), 2) << "a failure leaves no note";
    EXPECT_EQ(owner.results.size(), 1u) << "no result from a failed run";
    EXPECT_EQ(toasts.messages, QStringList{owner.saving.error()});
}

// Three runs share one state. They end out of order and one fails, which must not disturb the
// other two.
TEST(ActionState, CountedRunsOverlapAndStayBusyUntilTheLastEnds)
{
    ToastSink toasts;
    Owner owner;
    QSignalSpy busy(&owner.removing, &ActionState::busyChanged);
    for (int id : {1, 2, 3})
        EXPECT_TRUE(runAction(owner.removing, &owner, &Owner::remove, &Owner::onRemoved, id));
    ASSERT_EQ(owner.answers.size(), 3u);
    EXPECT_EQ(owner.removing.running(), 3);

    // The second run ends first, then the first fails, so the state carries an error while the
    // third is still running.
    owner.answers[1].resolve(0);
    owner.answers[0].reject(ApiException(QStringLiteral("NOT_FOUND"), QStringLiteral("gone"), 404));
    EXPECT_TRUE(owner.removing.busy());
    EXPECT_EQ(owner.removing.running(), 1);
    const QString failure = owner.removing.error();
    EXPECT_FALSE(failure.isEmpty());

    owner.answers[2].resolve(0);
    EXPECT_FALSE(owner.removing.busy());
    // In order of completion: id 2, then id 3; id 1 was rejected.
    EXPECT_EQ(owner.removed, (QList<int>{2, 3}));
    EXPECT_EQ(owner.done, 2);
    // Three begins and three ends make six, although busy() itself turned true and false only
    // once.
    EXPECT_EQ(busy.count(), 6) << "running changed with every begin and end";
    EXPECT_EQ(toasts.messages, QStringList{failure});
}

TEST(ActionState, QuietActionsAndSynchronousFailuresReachOnlyTheState)
{
    ToastSink toasts;
    Owner owner;
    QSignalSpy failed(&owner.saving, &ActionState::failed);
    // The task fails before this call returns. The result is still true, because it tells whether
    // the run was started, not whether it succeeded.
    EXPECT_TRUE(runQuietAction(owner.saving, &owner, &Owner::refuseAtOnce));
    EXPECT_FALSE(owner.saving.busy());
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(owner.saving.error(), ApiException(QStringLiteral("FORBIDDEN"), QStringLiteral("no"), 403).userMessage());
    EXPECT_TRUE(toasts.messages.isEmpty());

    // The same failure through runAction is toasted as well.
    EXPECT_TRUE(runAction(owner.saving, &owner, &Owner::refuseAtOnce));
    // Exactly one message: the quiet run before it added none.
    EXPECT_EQ(toasts.messages, QStringList{owner.saving.error()});
}

// A result is dropped when its owner is unmounted or destroyed, yet the state must still leave
// busy, and the drop does not count as an error.
TEST(ActionState, ResultReachesOnlyALiveMountedOwner)
{
    struct Case {
        const char *name;
        bool unmount;
        bool destroy;
        size_t delivered;
    };
    for (const Case &c :
         {Case{"live", false, false, 1}, Case{"replaced", true, false, 0}, Case{"destroyed", false, true, 0}}) {
        SCOPED_TRACE(c.name);
        ActionState state; // outlives the owner here
        auto owner = std::make_unique<Owner>();
        EXPECT_TRUE(runAction(state, owner.get(), &Owner::save, &Owner::onSaved, QString()));
        // Copied out because destroying the owner also destroys its deque of answers.
        Deferred<int> answer = owner->answers.front();
        owner->live = !c.unmount;
        if (c.destroy)
            owner.reset();
        // In the destroyed case save resumes after its owner is gone; from there on it reads only
        // the answer and its own label, no member of the owner.
        answer.resolve(7);
        EXPECT_EQ(owner ? owner->results.size() : 0u, c.delivered);
        EXPECT_FALSE(state.busy());
        EXPECT_TRUE(state.error().isEmpty());
    }
}

TEST(ActionState, ResultCallbackDecidesTheNoteOrFailsTheRun)
{
    ToastSink toasts;
    Owner owner;
    owner.saving.setSuccessNote(QStringLiteral("fixed"));
    EXPECT_TRUE(runAction(owner.saving, &owner, &Owner::save, &Owner::onSavedWithNote, QStringLiteral("a")));
    // The value is 1 plus the length of "a", so the callback writes "saved 2". back() picks the
    // newest answer, since earlier ones stay in the deque.
    owner.answers.back().resolve(1);
    EXPECT_EQ(owner.saving.note(), "saved 2") << "the run's own note wins over the fixed one";

    // Created after the first run, so that run's success is not counted.
    QSignalSpy succeeded(&owner.saving, &ActionState::succeeded);
    EXPECT_TRUE(runAction(owner.saving, &owner, &Owner::save, &Owner::onSavedThrows, QStringLiteral("a")));
    owner.answers.back().resolve(1);
    // An exception from the result callback turns a finished task into a failed run: no success
    // signal, an error, an empty note and one toast.
    EXPECT_EQ(succeeded.count(), 0);
    EXPECT_EQ(owner.saving.error(), ErrorMessages::messageFor(QStringLiteral("INTERNAL_ERROR")));
    EXPECT_EQ(owner.saving.note(), "");
    EXPECT_EQ(toasts.messages.size(), 1);
}

// Takes the answer by value, so the coroutine keeps its own copy while it waits. It fails whatever
// the answer is.
QCoro::Task<int> failLater(Deferred<int> answer)
{
    co_await answer;
    throw std::runtime_error("disk full");
}

TEST(SpawnDetached, CatchesAndLogsUnderItsNameAndToastsOnlyWhenAskedWhileTheGuardLives)
{
    struct Case {
        const char *name;
        DetachedFailure failure;
        bool guardGone;
        int toasts;
    };
    for (const Case &c :
         {Case{"log only", DetachedFailure::LogOnly, false, 0}, Case{"reported", DetachedFailure::Report, false, 1},
          Case{"reported, owner gone", DetachedFailure::Report, true, 0}}) {
        SCOPED_TRACE(c.name);
        ToastSink toasts;
        test::LogCapture log;
        auto guard = std::make_unique<QObject>();
        Deferred<int> answer;
        spawnDetached(guard.get(), failLater(answer), "write draft", c.failure);
        // Losing the guard silences only the toast; the failure is still logged under the task's
        // name.
        if (c.guardGone)
            guard.reset();
        answer.resolve(1); // must not throw out of here
        EXPECT_EQ(toasts.messages.size(), c.toasts);
        EXPECT_TRUE(log.anyContains(QStringLiteral("write draft: disk full"))) << log.joined().toStdString();
    }
}

} // namespace orvane::action_state_test
