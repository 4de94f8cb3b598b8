#include "features/tickets/presentation/scene/ticket_moment.h"

#include "core/networking/latch.h"
#include "core/networking/next_emission.h"
#include "features/tickets/presentation/skins/ticket_skin.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/widgets/route/engine_components.h"
#include "shared/widgets/route/orvane_modal_requests.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"
#include "shared/widgets/route/orvane_route.h"

#include <QQmlEngine>
#include <memory>

namespace orvane::tickets {

namespace {

const QUrl sceneRoute(QStringLiteral("qrc:/Orvane/Tickets/TicketSceneRoute.qml"));

// The turn of the latest moment: the next one waits until it is gone.
QPointer<Latch> &lastTurn()
{
    static QPointer<Latch> turn;
    return turn;
}

QPointer<TicketSceneController> &shownScene()
{
    static QPointer<TicketSceneController> scene;
    return scene;
}

} // namespace

TicketSceneTiming TicketMoment::timingOf(TicketEra era)
{
    const TicketSkin &skin = TicketSkin::of(era, false);
    return {.printMs = skin.printDurationMs,
            .dropMs = skin.dropDurationMs,
            .printCurve =
                CubicCurve(skin.printCurveP1.x(), skin.printCurveP1.y(), skin.printCurveP2.x(), skin.printCurveP2.y())};
}

TicketSceneController *TicketMoment::current()
{
    return shownScene();
}

QCoro::Task<TicketMomentResult> TicketMoment::play(QPointer<QQuickItem> context, Ref ref, TicketData data,
                                                   TicketMomentKind kind, std::optional<QString> peer)
{
    if (!context || !ref.mounted())
        co_return TicketMomentResult::notPlayed;
    const TicketStyleSettings style = ref.read(ticketStyleProvider);
    if (!style.enabled || !AmbientMotion::accents())
        co_return TicketMomentResult::notPlayed;
    const std::shared_ptr<TicketFeedback> feedback = ref.read(ticketFeedbackProvider);

    // One moment at a time: wait for the one before to end.
    const auto turn = std::make_unique<Latch>();
    const QPointer<Latch> before = lastTurn();
    lastTurn() = turn.get();
    if (before) {
        auto previous = nextEmission(before, &Latch::fired);
        co_await previous;
    }
    if (!context)
        co_return TicketMomentResult::notPlayed;
    QPointer<OrvaneNavigator> navigator = OrvaneNavigator::rootOf(context);
    QQmlEngine *engine = navigator ? qmlEngine(navigator) : nullptr;
    QQmlComponent *component = engine ? engineComponent(engine, sceneRoute) : nullptr;
    if (!navigator || !component)
        co_return TicketMomentResult::notPlayed;

    auto *scene =
        new TicketSceneController(std::move(data), kind, style, std::move(peer), timingOf(style.era), feedback);
    QQmlEngine::setObjectOwnership(scene, QQmlEngine::CppOwnership);
    std::unique_ptr<TicketSceneController> owned(scene);
    QPointer<OrvanePromise> promise =
        navigator->showModal(component, {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(scene)}});
    if (!promise || promise->isSettled())
        co_return TicketMomentResult::notPlayed;
    // The scene closes its own route, wherever it lies: a sheet opened over
    // it stays open.
    const QPointer<OrvaneRoute> route = navigator->currentRoute();
    QObject::connect(scene, &TicketSceneController::closeRequested, scene, [navigator, route](bool finished) {
        if (navigator && route)
            navigator->removeRoute(route, finished, true);
    });
    shownScene() = scene;
    scene->start();

    auto answering = awaitModal(promise);
    const ModalAnswer answer = co_await answering;
    scene->dispose();
    if (shownScene() == scene)
        shownScene() = nullptr;
    // The route may still be fading out: the scene goes with it.
    if (route) {
        scene->setParent(route);
        (void)owned.release();
    }
    co_return answer && answer->toBool() ? TicketMomentResult::finished : TicketMomentResult::skipped;
}

TicketMomentPlayer::TicketMomentPlayer(Ref &ref) : m_ref(ref) {}

QCoro::Task<TicketMomentResult> TicketMomentPlayer::play(QPointer<QQuickItem> context, TaskSnapshot snapshot,
                                                         TicketMomentKind kind, std::optional<QString> peer)
{
    const TicketKind paper = kind == TicketMomentKind::receipt ? TicketKind::receipt : TicketKind::order;
    auto playing = TicketMoment::play(context, m_ref, TicketData::fromSnapshot(snapshot, paper), kind, std::move(peer));
    const TicketMomentResult result = co_await playing;
    co_return result;
}

} // namespace orvane::tickets
