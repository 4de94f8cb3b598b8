#pragma once

#include "core/platform_settings/application_lifecycle.h"
#include "shared/widgets/qr_scanner/qr_scanner.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace orvane {

class ClockTimer;

// The scanner view's own behaviour over a QrScanner: the close-range lens
// once the camera runs, the torch and lens buttons, pinch zoom, the tap
// focus ring and the Chinese error texts. Detected codes go to `detected`
// (their texts) and `captured` (each code's raw text or none).
class QrScannerController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY compactChanged FINAL)
    Q_PROPERTY(QObject *videoOutput READ videoOutput WRITE setVideoOutput NOTIFY videoOutputChanged FINAL)
    Q_PROPERTY(bool running READ running NOTIFY scannerChanged FINAL)
    Q_PROPERTY(bool hasError READ hasError NOTIFY scannerChanged FINAL)
    Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY scannerChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY scannerChanged FINAL)
    Q_PROPERTY(bool torchShown READ torchShown NOTIFY scannerChanged FINAL)
    Q_PROPERTY(bool torchOn READ torchOn NOTIFY scannerChanged FINAL)
    Q_PROPERTY(QString torchLabel READ torchLabel NOTIFY scannerChanged FINAL)
    Q_PROPERTY(bool lensShown READ lensShown NOTIFY scannerChanged FINAL)
    Q_PROPERTY(bool ringShown READ ringShown NOTIFY ringChanged FINAL)
    Q_PROPERTY(QPointF ringPosition READ ringPosition NOTIFY ringChanged FINAL)
    Q_PROPERTY(int ringGeneration READ ringGeneration NOTIFY ringGenerationChanged FINAL)
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged FINAL)

public:
    static constexpr double tapSlop = 12;
    static constexpr qint64 ringMs = 1100;

    explicit QrScannerController(QObject *parent = nullptr);
    ~QrScannerController() override;

    // Replaces the camera scanner (tests, other sources); the controller owns it.
    void setScanner(std::unique_ptr<QrScanner> scanner);
    QrScanner *scanner() const { return m_scanner.get(); }

    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    QObject *videoOutput() const { return m_videoOutput; }
    void setVideoOutput(QObject *output);

    bool running() const { return m_scanner && m_scanner->running(); }
    bool hasError() const { return m_scanner && m_scanner->error() != QrScanner::ErrorKind::none; }
    QString errorTitle() const;
    QString errorMessage() const;
    bool torchShown() const;
    bool torchOn() const { return m_scanner && m_scanner->torch() == QrScanner::TorchState::on; }
    QString torchLabel() const { return torchOn() ? QStringLiteral("关闭照明") : QStringLiteral("手电筒"); }
    bool lensShown() const { return running() && m_lenses.size() >= 2; }
    bool ringShown() const { return m_ring.has_value(); }
    QPointF ringPosition() const { return m_ring.value_or(QPointF()); }
    int ringGeneration() const { return m_ringGeneration; }
    double zoom() const { return m_scanner ? m_scanner->zoom() : 0; }
    int pointerCount() const { return m_pointers; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void toggleTorch();
    Q_INVOKABLE void switchLens();
    // Pointer events of the view (any pointer: a finger, a pen or a mouse button).
    Q_INVOKABLE void pointerDown(const QPointF &position);
    Q_INVOKABLE void pointerMove(const QPointF &position);
    Q_INVOKABLE void pointerUp(const QPointF &position);
    Q_INVOKABLE void pointerCancel();
    // A scale gesture with `pointers` fingers: start, then updates with the scale.
    Q_INVOKABLE void pinchStarted(int pointers);
    Q_INVOKABLE void pinchUpdated(int pointers, double scale);

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void compactChanged();
    void videoOutputChanged();
    // The scanner's state: running, error, torch and lenses.
    void scannerChanged();
    // Every pinch frame.
    void zoomChanged();
    // The focus ring shown or gone, and where.
    void ringChanged();
    // A new ring (each tap), for its pop.
    void ringGenerationChanged();
    void detected(const QStringList &codes);
    void captured(const orvane::QrCapture &capture);

private:
    void attachScanner();
    void onScannerState();
    void showRing(const QPointF &at);
    // A tap focuses the camera on that point of the preview.
    void focusAt(const QPointF &at);
    void pointerGone();
    void onLifecycle(LifecycleState state);

    std::unique_ptr<QrScanner> m_scanner;
    QPointer<QObject> m_videoOutput;
    bool m_compact = false;
    bool m_closeRangeDone = false;
    QStringList m_lenses;
    double m_zoomBase = 0;
    int m_pointers = 0;
    std::optional<QPointF> m_tapStart;
    bool m_tapCancelled = false;
    std::optional<QPointF> m_ring;
    int m_ringGeneration = 0;
    std::unique_ptr<ClockTimer> m_ringTimer;
    bool m_started = false;
    int m_lifecycleToken = 0;
};

} // namespace orvane
