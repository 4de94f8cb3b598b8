/*
 * Runs a camera in a media capture session and passes its preview frames to the base class for
 * decoding. The camera is opened on the first start() and replaced when the lens changes, while
 * the session and its video output stay. Camera signals lead to syncState(), which publishes the
 * state; frames from the video sink lead to onFrame(). m_wanted records the last start() or
 * stop(), so that a newly opened camera follows it.
 */
#include "shared/widgets/qr_scanner/qr_camera_scanner.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace orvane {

namespace {
QList<QCameraDevice> backCameras()
{
    QList<QCameraDevice> back;
    const auto all = QMediaDevices::videoInputs();
    for (const QCameraDevice &d : all) {
        // Cameras that report no position count too; only those known to face the front are left
        // out.
        if (d.position() != QCameraDevice::FrontFace)
            back << d;
    }
    return back;
}
} // namespace

QrCameraScanner::QrCameraScanner(QObject *parent) : QrScanner(parent), m_session(new QMediaCaptureSession) {}

QrCameraScanner::~QrCameraScanner()
{
    if (m_camera)
        m_camera->stop();
}

void QrCameraScanner::setVideoOutput(QObject *output)
{
    if (m_output == output)
        return;
    m_output = output;
    m_session->setVideoOutput(output);
    // The sink belongs to the current output, so it is fetched anew after each change, and the old
    // one is disconnected lest its frames keep arriving.
    if (m_sink)
        disconnect(m_sink, nullptr, this, nullptr);
    m_sink = m_session->videoSink();
    if (m_sink)
        connect(m_sink, &QVideoSink::videoFrameChanged, this, &QrCameraScanner::onFrame);
}

void QrCameraScanner::openCamera(const QByteArray &deviceId)
{
    QCameraDevice device;
    for (const QCameraDevice &d : backCameras()) {
        // An empty id takes the first camera listed; an id that matches none leaves the device
        // null, which is reported as an error below.
        if (deviceId.isEmpty() || d.id() == deviceId) {
            device = d;
            break;
        }
    }
    if (device.isNull()) {
        setState(true, false, TorchState::unavailable, ErrorKind::other);
        return;
    }
    m_camera = std::make_unique<QCamera>(device);
    connect(m_camera.get(), &QCamera::activeChanged, this, &QrCameraScanner::syncState);
    connect(m_camera.get(), &QCamera::torchModeChanged, this, &QrCameraScanner::syncState);
    connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error, const QString &) {
        setState(true, false, TorchState::unavailable, ErrorKind::other);
    });
    m_session->setCamera(m_camera.get());
    // A lens switched while the scanner is stopped is opened but not started.
    if (m_wanted)
        m_camera->start();
}

void QrCameraScanner::start()
{
    m_wanted = true;
    if (!m_camera) {
        openCamera({});
        return;
    }
    m_camera->start();
}

void QrCameraScanner::stop()
{
    m_wanted = false;
    if (m_camera)
        m_camera->stop();
}

void QrCameraScanner::syncState()
{
    if (!m_camera)
        return;
    TorchState torch = TorchState::unavailable;
    if (m_camera->isTorchModeSupported(QCamera::TorchOn))
        torch = m_camera->torchMode() == QCamera::TorchOn ? TorchState::on : TorchState::off;
    setState(true, m_camera->isActive(), torch, error());
}

void QrCameraScanner::setTorch(bool on)
{
    if (m_camera && m_camera->isTorchModeSupported(QCamera::TorchOn))
        m_camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
}

void QrCameraScanner::setZoom(double zoom)
{
    // The base class clamps and stores the value first, even with no camera open; the clamped
    // zoom() is what gets mapped below.
    QrScanner::setZoom(zoom);
    if (!m_camera)
        return;
    const float lo = m_camera->minimumZoomFactor();
    const float hi = m_camera->maximumZoomFactor();
    // Maps 0..1 onto the camera's own span: with factors from 1 to 5, a zoom of 0.25 gives 1 +
    // 0.25 * 4 = 2. A camera whose limits are equal is left alone.
    if (hi > lo)
        m_camera->zoomTo(lo + float(this->zoom()) * (hi - lo), -1);
}

QStringList QrCameraScanner::backLenses() const
{
    QStringList ids;
    for (const QCameraDevice &d : backCameras())
        ids << QString::fromUtf8(d.id());
    return ids;
}

void QrCameraScanner::switchToLens(const QString &lens)
{
    if (m_camera && m_camera->cameraDevice().id() == lens.toUtf8())
        return;
    // The old camera is destroyed before the next is opened, so the scanner never holds two at
    // once.
    m_camera.reset();
    openCamera(lens.toUtf8());
}

void QrCameraScanner::nextLens()
{
    const QStringList lenses = backLenses();
    if (lenses.size() < 2)
        return;
    const QString current = m_camera ? QString::fromUtf8(m_camera->cameraDevice().id()) : QString();
    const qsizetype i = lenses.indexOf(current);
    // Wraps from the last lens to the first. With no camera open indexOf() gives -1, so the step
    // lands on index 0.
    switchToLens(lenses.at((i + 1) % lenses.size()));
}

void QrCameraScanner::onFrame(const QVideoFrame &frame)
{
    // feedFrame() would drop such a frame anyway; checking here saves converting it to an image.
    if (decoding() || !frame.isValid())
        return;
    feedFrame(frame.toImage());
}

void QrCameraScanner::focusAt(QPointF point)
{
    if (!m_camera)
        return;
    // Each setting is applied only where the camera supports it, so on one with neither the call
    // does nothing.
    if (m_camera->isFocusModeSupported(QCamera::FocusModeAuto))
        m_camera->setFocusMode(QCamera::FocusModeAuto);
    if (m_camera->supportedFeatures().testFlag(QCamera::Feature::CustomFocusPoint))
        m_camera->setCustomFocusPoint(point);
}

} // namespace orvane
