#pragma once

#include "shared/widgets/qr_scanner/qr_scanner.h"

#include <QPointer>
#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoSink;
class QVideoFrame;

namespace orvane {

// The scanner on Qt Multimedia's camera: the back-facing cameras are the
// lenses, the torch and zoom are the camera's, and every preview frame the
// video output shows is offered to the decoder. Without a camera it reports
// the error state at start.
class QrCameraScanner : public QrScanner {
    Q_OBJECT
public:
    explicit QrCameraScanner(QObject *parent = nullptr);
    ~QrCameraScanner() override;

    // The QML VideoOutput that shows the preview.
    void setVideoOutput(QObject *output);

    void start() override;
    void stop() override;
    void setTorch(bool on) override;
    void setZoom(double zoom) override;
    QStringList backLenses() const override;
    void switchToLens(const QString &lens) override;
    void nextLens() override;
    void focusAt(QPointF point) override;

private:
    void openCamera(const QByteArray &deviceId);
    void syncState();
    void onFrame(const QVideoFrame &frame);

    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    QPointer<QObject> m_output;
    QPointer<QVideoSink> m_sink;
    bool m_wanted = false;
};

} // namespace orvane
