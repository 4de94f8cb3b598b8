// Typed provider handles: a QML page's hold on a controller, created by a real engine.
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"

#include "deferred.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace orvane::provider_handle_test {

using test::Deferred;
using test::settle;

// One entry per build that has started, oldest first, so a test can answer a load by position:
// front() for the first, back() for the latest.
std::deque<Deferred<QString>> g_loads;
QStringList g_log;

// Shaped like a feature's controller: its own typed property on the shared changed() signal.
class DetailController : public AsyncNotifier<QString, QString> {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)

public:
    // Empty until a value has arrived. During a reload the state still has the earlier value, so
    // the page keeps its old title.
    QString title() const { return state().hasValue() ? state().value() : QString(); }

    // Ref and id are taken by value because the coroutine suspends: its frame then owns copies
    // that outlive the caller's arguments.
    QCoro::Task<QString> build(Ref ref, QString id) override
    {
        g_log << "build " + id;
        ref.onDispose([id] { g_log << "dispose " + id; });
        Deferred<QString> answer;
        // The stored copy and the awaited object stand for the same answer, so resolving or
        // rejecting the entry in g_loads resumes this build.
        g_loads.push_back(answer);
        QString title = co_await answer;
        co_return title;
    }
};
const AsyncNotifierFamily<DetailController, QString> detailFamily{"handleTest.detail", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(DetailHandle, DetailController, detailFamily)

// A family no registration function names.
const AsyncNotifierFamily<DetailController, QString> strayFamily{"handleTest.stray", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(StrayHandle, DetailController, strayFamily)

class HandleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_loads.clear();
        g_log.clear();
        // QML type registration is process-wide while SetUp runs for each test, so the static
        // initializer limits it to once.
        static const bool registered = [] {
            qmlRegisterType<DetailHandle>("HandleTest", 1, 0, "DetailHandle");
            qmlRegisterType<StrayHandle>("HandleTest", 1, 0, "StrayHandle");
            qmlRegisterUncreatableType<DetailController>("HandleTest", 1, 0, "DetailController", "controller");
            return true;
        }();
        (void)registered;
        // Registration belongs to the container, which is new in each test. strayFamily is not
        // added, and the last test relies on that.
        container.registry().add(detailFamily);
        container.exposeTo(engine);
    }
    void TearDown() override
    {
        // Answer whatever is still waiting, so no build outlives the test.
        for (auto &load : g_loads) {
            if (load.waiting())
                load.resolve(QString());
        }
        // Lets the resumed builds finish here, because the fixture's container and engine are
        // destroyed after TearDown.
        settle();
    }

    std::unique_ptr<QObject> create(const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl::fromLocalFile(QStringLiteral("/virtual/Page.qml")));
        std::unique_ptr<QObject> object(component.create());
        EXPECT_TRUE(object) << component.errorString().toStdString();
        return object;
    }

    ProviderContainer container;
    // Declared after the container, so it is destroyed first, while the container still exists.
    QQmlEngine engine;
};

// The key is bound to taskId, so changing that property moves the handle to another member. The
// other bindings test the controller first, since it is null without a key or a registered
// provider.
const QByteArray page = R"(
import QtQml
import HandleTest
QtObject {
    property string taskId: "t1"
    property DetailHandle handle: DetailHandle { key: taskId }
    readonly property bool loading: handle.controller ? handle.controller.loading : false
    readonly property string error: handle.controller ? handle.controller.error : ""
    readonly property string title: handle.controller ? handle.controller.title : ""
}
)";

TEST_F(HandleTest, PageWatchesItsMemberWhileItLivesAndBindsToTheController)
{
    auto object = create(page);
    ASSERT_TRUE(object);
    auto *handle = qvariant_cast<DetailHandle *>(object->property("handle"));
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->controller(), container.notifier(detailFamily("t1")));
    EXPECT_TRUE(object->property("loading").toBool());

    // The result reaches the QML bindings before resolve() returns, so the checks below need no
    // settle().
    g_loads.front().resolve("标题");
    EXPECT_FALSE(object->property("loading").toBool()) << "QML follows the controller's changed signal";
    EXPECT_EQ(object->property("title").toString(), "标题");

    settle();
    EXPECT_EQ(g_log, QStringList{"build t1"}) << "the handle keeps the member";

    object.reset();
    EXPECT_EQ(g_log, QStringList{"build t1"});
    settle();
    EXPECT_EQ(g_log, (QStringList{"build t1", "dispose t1"})) << "the page is gone, so is the member";
}

TEST_F(HandleTest, FollowsKeyChangesAndRebuilds)
{
    auto object = create(page);
    ASSERT_TRUE(object);
    auto *handle = qvariant_cast<DetailHandle *>(object->property("handle"));
    // Created after the page, so the handle's first controller is not counted; the one signal
    // expected below is the move from t1 to t2.
    QSignalSpy controllerChanged(handle, &DetailHandle::controllerChanged);

    object->setProperty("taskId", "t2");
    EXPECT_EQ(controllerChanged.count(), 1);
    EXPECT_EQ(handle->controller(), container.notifier(detailFamily("t2")));
    settle();
    EXPECT_EQ(g_log, (QStringList{"build t1", "build t2", "dispose t1"}));

    g_loads.back().resolve("旧标题");
    DetailController *before = handle->controller();
    container.invalidate(detailFamily("t2"));
    settle();
    EXPECT_EQ(controllerChanged.count(), 1) << "a refresh keeps the controller instance";
    EXPECT_EQ(handle->controller(), before);
    EXPECT_TRUE(object->property("loading").toBool()) << "QML sees the reload";
    EXPECT_EQ(object->property("title").toString(), "旧标题") << "and keeps the data while it loads";

    // The invalidation pushed a third load, so back() is now the reload, not the load answered
    // above.
    g_loads.back().reject(std::runtime_error("加载失败"));
    EXPECT_EQ(object->property("error").toString(), "加载失败");
}

// Two ways to end up without a controller: `stray` has a key but its family is not in the
// registry, and `unkeyed` has a registered family but no key. Neither starts a build.
TEST_F(HandleTest, UnregisteredProviderOrMissingKeyGivesNoController)
{
    auto object = create(R"(
import QtQml
import HandleTest
QtObject {
    property StrayHandle stray: StrayHandle { key: "t1" }
    property DetailHandle unkeyed: DetailHandle { }
}
)");
    ASSERT_TRUE(object);
    EXPECT_EQ(qvariant_cast<StrayHandle *>(object->property("stray"))->controller(), nullptr)
        << "nothing registered it in this container";
    EXPECT_EQ(qvariant_cast<DetailHandle *>(object->property("unkeyed"))->controller(), nullptr);
    EXPECT_TRUE(g_log.isEmpty());
}

} // namespace orvane::provider_handle_test

#include "provider_handle_test.moc"
