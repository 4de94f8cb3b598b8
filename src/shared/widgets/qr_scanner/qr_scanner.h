#pragma once

#include "core/qr/qr_decoder.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane {

// The codes found in one camera frame, in the order the decoder read them,
// each with its raw text, or none when the code holds data that is not text.
// QML passes it on whole to whoever reads it.
class QrCapture {
    Q_GADGET
    QML_VALUE_TYPE(qrCapture)
    Q_PROPERTY(int count READ count FINAL)

public:
    QList<std::optional<QString>> codes;

    int count() const { return int(codes.size()); }
    bool operator==(const QrCapture &) const = default;
};

// The camera QR scanner as the scanner view uses it: its state (initialised,
// running, torch, zoom, error), the back camera's lenses, and the operations
// on them. Frames reach the decoder through feedFrame(), so tests (and any
// other source) drive it without a camera.
class QrScanner : public QObject {
    Q_OBJECT

public:
    enum class TorchState { unavailable, off, on };
    enum class ErrorKind { none, permissionDenied, other };

    explicit QrScanner(QObject *parent = nullptr);
    ~QrScanner() override;

    virtual void start() {}
    virtual void stop() {}
    virtual void setTorch(bool) {}
    virtual void setZoom(double zoom);
    virtual void switchToLens(const QString &) {}
    // The back camera's lenses, by id.
    virtual QStringList backLenses() const { return {}; }
    // A specific lens for close-range scanning, or none (the system chooses).
    virtual std::optional<QString> bestCloseRangeLens() const { return std::nullopt; }
    // Switches to the next lens.
    virtual void nextLens() {}
    // Focuses on a point of the preview, in 0..1 of its width and height.
    virtual void focusAt(QPointF) {}

    bool initialised() const { return m_initialised; }
    bool running() const { return m_running; }
    TorchState torch() const { return m_torch; }
    double zoom() const { return m_zoom; }
    ErrorKind error() const { return m_error; }

    // Decodes one frame; every capture of one or more codes goes to `detected`
    // (their texts) and `captured` (the codes in order, text or none). A frame
    // that arrives while one is being decoded is skipped.
    void feedFrame(const QImage &frame);
    bool decoding() const { return m_decoding; }

signals:
    void stateChanged();
    void detected(const QStringList &codes);
    void captured(const orvane::QrCapture &capture);

protected:
    void setState(bool initialised, bool running, TorchState torch, ErrorKind error);
    void setZoomValue(double zoom);

private:
    QrDecoder m_decoder{QrDecoder::Options{true, 0}};
    bool m_initialised = false;
    bool m_running = false;
    TorchState m_torch = TorchState::unavailable;
    double m_zoom = 0;
    ErrorKind m_error = ErrorKind::none;
    bool m_decoding = false;
};

// A scanner that runs as soon as it starts, with no camera behind it: frames
// are fed by hand. Tests script its lenses and torch.
class ManualQrScanner : public QrScanner {
    Q_OBJECT
public:
    using QrScanner::QrScanner;
    void start() override
    {
        setState(true, true, m_torchAvailable ? torchNow() : TorchState::unavailable, ErrorKind::none);
    }
    void stop() override { setState(initialised(), false, torch(), error()); }
    void setTorch(bool on) override;
    QStringList backLenses() const override { return m_lenses; }
    std::optional<QString> bestCloseRangeLens() const override { return m_best; }
    void switchToLens(const QString &lens) override { m_lens = lens; }
    void nextLens() override;
    void focusAt(QPointF point) override { m_focus = point; }
    void fail(ErrorKind kind) { setState(true, false, TorchState::unavailable, kind); }

    QStringList m_lenses;
    std::optional<QString> m_best;
    QString m_lens;
    std::optional<QPointF> m_focus;
    bool m_torchAvailable = false;

private:
    TorchState torchNow() const { return torch() == TorchState::on ? TorchState::on : TorchState::off; }
};

} // namespace orvane
