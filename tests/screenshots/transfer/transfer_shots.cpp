/*
 * Stages the transfer sheet for screenshots, either empty or with transfers in different states.
 * Both prepare functions start a new Demo, register the providers, sign in and override the page's
 * TransferController with one on the demo's relay. The full sheet then lets further controllers,
 * each on its own port of that relay, send files to the page's controller, and waits after each
 * step until the wanted state shows. These devices live in a static Demo, because they must
 * outlast the function that sets them up.
 */
#include "transfer/transfer_shots.h"

#include "core/auth/auth_providers.h"
#include "core/platform/platform_channels.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/presence/api/presence_registration.h"
#include "features/transfer/api/transfer_controller.h"
#include "features/transfer/api/transfer_peers.h"
#include "features/transfer/api/transfer_registration.h"
#include "features/transfer/application/transfer_harness.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace orvane::screenshots {

using namespace orvane::transfer;

namespace {

// The other devices of the demo, alive until the next shot prepares its own.
struct Demo {
    // Declared first so that it is destroyed last: members go in reverse order, so the controllers
    // below are gone before the relay whose ports they were given.
    harness::Relay relay;
    std::shared_ptr<harness::RelayPort> port;
    std::unique_ptr<TransferController> laptop;
    std::unique_ptr<TransferController> phone;
    std::unique_ptr<TransferController> scanner;
    std::unique_ptr<harness::HeldDownload> held;
    std::unique_ptr<harness::LanPeersFeed> lan;
    std::shared_ptr<harness::FakeBackend> webRtc = std::make_shared<harness::FakeBackend>();
    std::unique_ptr<TransferController> remote;
};

// Holds the current demo. Assigning a new one builds it first and then destroys the old one, which
// ends the raw Demo pointers captured by earlier overrides.
std::unique_ptr<Demo> &demo()
{
    static std::unique_ptr<Demo> d;
    return d;
}

// Creates or truncates a file of the given size under Documents and returns its path, even if it
// could not be opened. It writes in blocks of 65,536 bytes, the last one cut to what is left:
// 245,760 bytes are three full blocks and one of 49,152.
QString writeFile(const QString &name, qint64 size)
{
    const QString dir = QDir::homePath() + QStringLiteral("/Documents");
    QDir().mkpath(dir);
    QFile f(dir + QLatin1Char('/') + name);
    if (f.open(QIODevice::WriteOnly)) {
        QByteArray chunk(1 << 16, 'x');
        for (qint64 left = size; left > 0; left -= chunk.size())
            f.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
    }
    return f.fileName();
}

// The picker's answer: always the demo file.
QCoro::Task<QVariant> answerPick(QString method, QString path)
{
    if (method != QLatin1String("pickFiles"))
        notImplemented(QStringLiteral("orvane/media"), method);
    co_return QVariantList{QVariantMap{{QStringLiteral("path"), path},
                                       {QStringLiteral("name"), QStringLiteral("产品发布会演示稿.key")},
                                       {QStringLiteral("mimeType"), QStringLiteral("application/octet-stream")}}};
}

} // namespace

void prepareEmptyTransferSheet(test::PageHarness &page)
{
    demo() = std::make_unique<Demo>();
    Demo *d = demo().get();
    ProviderRegistry &registry = page.container().registry();
    registerOrvaneProviders(registry);
    presence::registerPresenceProviders(registry);
    registerTransferProviders(registry);
    test::FakeAccount *user = page.signInWithDemo();
    if (!user)
        return;
    // The port needs the account's id, so it is made after the sign-in. It must be set before the
    // controller is first read, since the override's factory uses it.
    d->port = d->relay.port(user->id);
    page.container().override(transferControllerProvider, [d](Ref &) {
        return std::make_shared<TransferController>(harness::loopbackDeps(d->port));
    });
}

void prepareTransferSheet(test::PageHarness &page)
{
    demo() = std::make_unique<Demo>();
    Demo *d = demo().get();

    ProviderRegistry &registry = page.container().registry();
    registerOrvaneProviders(registry);
    presence::registerPresenceProviders(registry);
    registerTransferProviders(registry);
    d->lan = std::make_unique<harness::LanPeersFeed>(page.container());
    test::FakeAccount *user = page.signInWithDemo();
    if (!user)
        return;
    d->port = d->relay.port(user->id);
    page.container().override(transferControllerProvider, [d](Ref &) {
        return std::make_shared<TransferController>(harness::loopbackDeps(d->port, d->webRtc));
    });
    // Reading the provider now gives the steps below the controller they send from and look
    // transfers up in.
    std::shared_ptr<TransferController> mine = page.container().read(transferControllerProvider);

    // The file the picker hands over.
    const QString picked = writeFile(QStringLiteral("产品发布会演示稿.key"), 18'874'368);
    // The handler is a plain lambda that passes the path by value into the coroutine, so the task
    // owns its copy and does not depend on the lambda's captures.
    ChannelRegistry::instance().setMethodHandler(QStringLiteral("orvane/media"), [picked](QString method, QVariantMap) {
        return answerPick(std::move(method), picked);
    });
    // The user's own desk computer (the service knows the user) and a client
    // that only names itself.
    d->lan->set({{user->id, QStringLiteral("inst-study"), user->displayName, QStringLiteral("书房的台式机")},
                 {QStringLiteral("u-lin"), QStringLiteral("inst-lin"), QStringLiteral("林小满"),
                  QStringLiteral("林小满的 MacBook")}});

    // Sent to a peer who has not answered yet.
    const QString waiting = writeFile(QStringLiteral("季度预算.xlsx"), 245'760);
    // No port is opened for u-zhou in this demo, so the offer stays unanswered.
    test::runUntil(mine->sendFile(waiting, QStringLiteral("周一鸣"), QStringLiteral("u-zhou")));

    // Received and saved.
    d->laptop = std::make_unique<TransferController>(harness::loopbackDeps(d->relay.port(QStringLiteral("u-lin"))));
    const auto received = test::runUntil(
        d->laptop->sendFile(writeFile(QStringLiteral("门店照片.zip"), 3'407'872), QStringLiteral("我"), user->id));
    // The offer has to reach the page's controller before it can be accepted there. If it does not
    // within the limit, this transfer is skipped and the rest of the scene still gets built.
    if (received && test::waitUntil([&] { return mine->find(*received).has_value(); }, 5000)) {
        test::runUntil(mine->acceptIncoming(*received));
        test::waitUntil(
            [&] {
                const auto s = mine->find(*received);
                return s && s->status == TransferStatus::Completed;
            },
            20000);
    }

    // Offered face to face and being fetched right now (the reader holds the response).
    const auto share = test::runUntil(mine->startOfflineQrShare(writeFile(QStringLiteral("培训视频.mp4"), 50'331'648)));
    if (share && !share->session.localUrls.isEmpty()) {
        d->held = std::make_unique<harness::HeldDownload>(share->session.localUrls.first());
        // Waits for the first bytes as well as the status, so that the sheet has progress to show.
        test::waitUntil(
            [&] {
                const auto s = mine->find(share->session.id);
                return s && s->status == TransferStatus::Transferring && s->transferredBytes > 0;
            },
            5000);
    }

    // Coming in peer to peer: the sender offers no address of the local network.
    harness::FakeEngine *engine = nullptr;
    {
        // The sender gets a FakeBackend of its own, which keeps its engines out of d->webRtc, the
        // backend of the page's controller.
        auto deps =
            harness::loopbackDeps(d->relay.port(QStringLiteral("u-he")), std::make_shared<harness::FakeBackend>());
        deps.localAddresses = [] { return QStringList{}; };
        d->remote = std::make_unique<TransferController>(std::move(deps));
        const auto p2p = test::runUntil(d->remote->sendFile(writeFile(QStringLiteral("设计稿合集.sketch"), 88'080'384),
                                                            QStringLiteral("我"), user->id));
        if (p2p && test::waitUntil([&] { return mine->find(*p2p).has_value(); }, 5000)) {
            test::runUntil(mine->acceptIncoming(*p2p));
            // Engines in d->webRtc belong to the receiving side, and the newest is taken right
            // after accepting. The raw pointer stays owned by the backend; it is null if no engine
            // was made, and the steps below are then skipped.
            if (!d->webRtc->engines.empty())
                engine = d->webRtc->engines.back().get();
        }
    }
    if (engine) {
        // The test plays the engine's part and reports by hand: transferring, with 30 of the
        // file's 84 MiB done.
        engine->params.onStatus(TransferStatus::Transferring, std::nullopt, std::nullopt);
        engine->params.onProgress(31'457'280);
    }

    // An offer coming in, newest.
    d->phone = std::make_unique<TransferController>(harness::loopbackDeps(d->relay.port(QStringLiteral("u-wu"))));
    const auto incoming = test::runUntil(
        d->phone->sendFile(writeFile(QStringLiteral("合同扫描件.pdf"), 1'572'864), QStringLiteral("我"), user->id));
    // Waits for the arrival only. The offer is not accepted, so it remains a question to the user.
    if (incoming)
        test::waitUntil([&] { return mine->find(*incoming).has_value(); }, 5000);
}

} // namespace orvane::screenshots
