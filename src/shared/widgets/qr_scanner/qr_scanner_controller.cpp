/*
 * Sits between a scanner view and the QrScanner it owns: scanner signals come in and refresh the
 * view's properties, while button, pointer and pinch calls go out to the scanner. The scanner is a
 * QrCameraScanner made on start, unless another was set before. Once started, lifecycle changes
 * stop and restart it. The pointer methods share a count and a tap state to tell a tap from a drag
 * or a second finger, so each pointer down needs a matching up or cancel.
 */
#include "shared/widgets/qr_scanner/qr_scanner_controller.h"

#include "core/time/clock.h"
#include "shared/design/motion/haptics.h"
#include "shared/widgets/qr_scanner/qr_camera_scanner.h"

#include <QLineF>
#include <QQuickItem>
#include <algorithm>

namespace orvane {

QrScannerController::QrScannerController(QObject *parent) : QObject(parent)
{
    m_lifecycleToken =
        ApplicationLifecycle::instance().state().subscribe([this](const LifecycleState &s) { onLifecycle(s); });
}

QrScannerController::~QrScannerController()
{
    // The lifecycle callback captures this object, so it must be gone before the members are.
    ApplicationLifecycle::instance().state().unsubscribe(m_lifecycleToken);
    m_ringTimer.reset();
    if (m_scanner) {
        disconnect(m_scanner.get(), nullptr, this, nullptr);
        m_scanner->stop();
    }
}

void QrScannerController::setScanner(std::unique_ptr<QrScanner> scanner)
{
    // The assignment below destroys the old scanner; cutting its signals first keeps a last
    // stateChanged from reaching this controller.
    if (m_scanner)
        disconnect(m_scanner.get(), nullptr, this, nullptr);
    m_scanner = std::move(scanner);
    // Lens names belong to one scanner, so the new one gets its own close-range choice and an
    // empty list until it runs.
    m_closeRangeDone = false;
    m_lenses.clear();
    attachScanner();
    if (m_started)
        m_scanner->start();
    emit scannerChanged();
    emit zoomChanged();
}

void QrScannerController::attachScanner()
{
    if (!m_scanner)
        return;
    connect(m_scanner.get(), &QrScanner::stateChanged, this, &QrScannerController::onScannerState);
    connect(m_scanner.get(), &QrScanner::detected, this, &QrScannerController::detected);
    connect(m_scanner.get(), &QrScanner::captured, this, &QrScannerController::captured);
    // An output set before there was a scanner was only stored; it reaches the camera here.
    if (auto *camera = qobject_cast<QrCameraScanner *>(m_scanner.get()))
        camera->setVideoOutput(m_videoOutput);
}

void QrScannerController::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    emit compactChanged();
}

void QrScannerController::setVideoOutput(QObject *output)
{
    if (output == m_videoOutput)
        return;
    m_videoOutput = output;
    if (auto *camera = qobject_cast<QrCameraScanner *>(m_scanner.get()))
        camera->setVideoOutput(output);
    emit videoOutputChanged();
}

void QrScannerController::start()
{
    if (m_started)
        return;
    m_started = true;
    if (!m_scanner) {
        m_scanner = std::make_unique<QrCameraScanner>();
        attachScanner();
    }
    m_scanner->start();
    // Refreshes the properties even if starting the scanner emitted no stateChanged.
    onScannerState();
}

QString QrScannerController::errorTitle() const
{
    if (!hasError())
        return {};
    return m_scanner->error() == QrScanner::ErrorKind::permissionDenied ? QStringLiteral("未开启相机权限")
                                                                        : QStringLiteral("无法启动相机");
}

QString QrScannerController::errorMessage() const
{
    if (!hasError())
        return {};
    return m_scanner->error() == QrScanner::ErrorKind::permissionDenied
               ? QStringLiteral("请在系统设置中允许相机访问，再重新打开扫描。")
               : QStringLiteral("当前无法使用相机，请检查设备后重新打开扫描。");
}

bool QrScannerController::torchShown() const
{
    return running() && m_scanner->torch() != QrScanner::TorchState::unavailable;
}

void QrScannerController::onScannerState()
{
    if (m_scanner && !m_closeRangeDone && m_scanner->initialised() && m_scanner->running()) {
        // Set before the lens calls, so a stateChanged emitted during the switch does not enter
        // this block again. A failure is not retried for this scanner.
        m_closeRangeDone = true;
        try {
            m_lenses = m_scanner->backLenses();
            const auto best = m_scanner->bestCloseRangeLens();
            if (best && m_lenses.contains(*best))
                m_scanner->switchToLens(*best);
        } catch (...) {
            // The default lens stays in use.
        }
    }
    emit scannerChanged();
    emit zoomChanged();
}

void QrScannerController::onLifecycle(LifecycleState state)
{
    if (!m_started || !m_scanner)
        return;
    // The camera stops while the app is inactive and starts again when it
    // resumes, except after a permission refusal.
    if (state == LifecycleState::resumed) {
        if (m_scanner->error() != QrScanner::ErrorKind::permissionDenied)
            m_scanner->start();
    } else {
        m_scanner->stop();
    }
}

void QrScannerController::toggleTorch()
{
    // torchShown() also implies that m_scanner is not null.
    if (!torchShown())
        return;
    Haptics::play(Haptics::Kind::selectionClick);
    m_scanner->setTorch(!torchOn());
}

void QrScannerController::switchLens()
{
    if (!lensShown())
        return;
    Haptics::play(Haptics::Kind::selectionClick);
    m_scanner->nextLens();
}

void QrScannerController::pointerDown(const QPointF &position)
{
    if (m_pointers == 0) {
        m_tapStart = position;
        m_tapCancelled = false;
    } else {
        m_tapCancelled = true; // a second finger
    }
    ++m_pointers;
}

void QrScannerController::pointerMove(const QPointF &position)
{
    // The cancel sticks for the whole gesture: from (10, 10) to (20, 20) is about 14.1 pixels,
    // over the slop of 12, and moving back does not make it a tap again.
    if (m_tapStart && QLineF(*m_tapStart, position).length() > tapSlop)
        m_tapCancelled = true;
}

void QrScannerController::pointerUp(const QPointF &position)
{
    // Tested before pointerGone() lowers the count. After a two-finger touch the last finger also
    // sees a count of 1, but m_tapCancelled still rules it out.
    if (m_pointers == 1 && m_tapStart && !m_tapCancelled) {
        showRing(position);
        focusAt(position);
    }
    pointerGone();
}

void QrScannerController::pointerCancel()
{
    pointerGone();
}

void QrScannerController::pointerGone()
{
    // The clamp keeps a stray up or cancel from making the count negative.
    m_pointers = std::clamp(m_pointers - 1, 0, 10);
    if (m_pointers == 0)
        m_tapStart.reset();
}

void QrScannerController::pinchStarted(int pointers)
{
    if (pointers >= 2 && m_scanner)
        m_zoomBase = m_scanner->zoom();
}

void QrScannerController::pinchUpdated(int pointers, double scale)
{
    if (pointers < 2 || !m_scanner)
        return;
    // The scale is relative to the start of the pinch, hence the fixed base: from 0.2, a scale of
    // 1.5 gives 0.475, and a scale of 3 gives 1.3, held at 1.
    m_scanner->setZoom(std::clamp(m_zoomBase + (scale - 1) * 0.55, 0.0, 1.0));
    emit zoomChanged();
}

void QrScannerController::focusAt(const QPointF &at)
{
    const auto *preview = qobject_cast<const QQuickItem *>(m_videoOutput.data());
    if (!m_scanner || !preview || preview->width() <= 0 || preview->height() <= 0)
        return;
    // Turns the tap into fractions of the preview, so `at` must be in its coordinates: x = 100 on
    // a width of 400 gives 0.25.
    m_scanner->focusAt(
        {std::clamp(at.x() / preview->width(), 0.0, 1.0), std::clamp(at.y() / preview->height(), 0.0, 1.0)});
}

void QrScannerController::showRing(const QPointF &at)
{
    // The previous ring's timeout would clear the new one early: with taps at 0 and 800 ms, after
    // only 300 ms.
    m_ringTimer.reset();
    Haptics::play(Haptics::Kind::selectionClick);
    m_ring = at;
    ++m_ringGeneration;
    m_ringTimer = singleShot(ringMs, [this] {
        m_ring.reset();
        emit ringChanged();
    });
    emit ringChanged();
    emit ringGenerationChanged();
}

} // namespace orvane
