// ProviderHandle: a QML page's hold on a controller, created by a real engine.
#include "core/providers/provider.h"
#include "core/providers/provider_handle.h"

#include "deferred.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

Q_IMPORT_QML_PLUGIN(Orvane_ProvidersPlugin)

namespace orvane::provider_handle_test {

using test::Deferred;
using test::settle;

std::deque<Deferred<QString>> g_loads;
QStringList g_log;

// Shaped like a feature's controller: its own typed property on the shared changed() signal.
class DetailController : public AsyncNotifier<QString, QString> {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY changed)

public:
    QString title() const { return state().hasValue() ? state().value() : QString(); }

    QCoro::Task<QString> build(Ref ref, QString id) override
    {
        g_log << "build " + id;
        ref.onDispose([id] { g_log << "dispose " + id; });
        Deferred<QString> answer;
        g_loads.push_back(answer);
        QString title = co_await answer;
        co_return title;
    }
};
const AsyncNotifierFamily<DetailController, QString> detailFamily{"handleTest.detail", AutoDispose::Yes};

class HandleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_loads.clear();
        g_log.clear();
        container.exposeTo(engine);
    }
    void TearDown() override
    {
        // Answer whatever is still waiting, so no build outlives the test.
        for (auto &load : g_loads) {
            if (load.waiting())
                load.resolve(QString());
        }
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
    QQmlEngine engine;
};

const QByteArray page = R"(
import QtQml
import Orvane.Providers
QtObject {
    property string taskId: "t1"
    property ProviderHandle handle: ProviderHandle { provider: "handleTest.detail"; key: taskId }
    readonly property bool loading: handle.controller ? handle.controller.loading : false
    readonly property string error: handle.controller ? handle.controller.error : ""
    readonly property string title: handle.controller ? handle.controller.title : ""
}
)";

TEST_F(HandleTest, PageWatchesItsMemberWhileItLivesAndBindsToTheController)
{
    auto object = create(page);
    ASSERT_TRUE(object);
    auto *handle = qvariant_cast<ProviderHandle *>(object->property("handle"));
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->controller(), container.notifier(detailFamily("t1")));
    EXPECT_TRUE(object->property("loading").toBool());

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
    auto *handle = qvariant_cast<ProviderHandle *>(object->property("handle"));
    QSignalSpy controllerChanged(handle, &ProviderHandle::controllerChanged);

    object->setProperty("taskId", "t2");
    EXPECT_EQ(controllerChanged.count(), 1);
    EXPECT_EQ(handle->controller(), container.notifier(detailFamily("t2")));
    settle();
    EXPECT_EQ(g_log, (QStringList{"build t1", "build t2", "dispose t1"}));

    QObject *before = handle->controller();
    container.invalidate(detailFamily("t2"));
    settle();
    EXPECT_EQ(controllerChanged.count(), 2) << "a rebuild brings a new controller instance";
    EXPECT_NE(handle->controller(), nullptr);
    EXPECT_NE(handle->controller(), before);
    EXPECT_TRUE(object->property("loading").toBool());

    g_loads.back().reject(std::runtime_error("加载失败"));
    EXPECT_EQ(object->property("error").toString(), "加载失败");
}

TEST_F(HandleTest, UnknownProviderOrMissingKeyGivesNoController)
{
    auto object = create(R"(
import QtQml
import Orvane.Providers
QtObject {
    property ProviderHandle unknown: ProviderHandle { provider: "handleTest.nothing" }
    property ProviderHandle unkeyed: ProviderHandle { provider: "handleTest.detail" }
}
)");
    ASSERT_TRUE(object);
    EXPECT_EQ(qvariant_cast<ProviderHandle *>(object->property("unknown"))->controller(), nullptr);
    EXPECT_EQ(qvariant_cast<ProviderHandle *>(object->property("unkeyed"))->controller(), nullptr);
    EXPECT_TRUE(g_log.isEmpty());
}

} // namespace orvane::provider_handle_test

#include "provider_handle_test.moc"
