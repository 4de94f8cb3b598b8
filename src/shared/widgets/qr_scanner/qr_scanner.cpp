/*
 * Holds the state that scanners share and decodes frames one at a time. feedFrame() raises
 * m_decoding and starts a detached coroutine, whose callback lowers the flag and emits what was
 * found. State changes pass through setState() and setZoomValue(), which emit stateChanged only
 * when a value differs.
 */
#include "shared/widgets/qr_scanner/qr_scanner.h"
#include "core/actions/action_state.h"

#include <QPointer>
#include <algorithm>

#include <qcoro/qcorotask.h>

namespace orvane {

QrScanner::QrScanner(QObject *parent) : QObject(parent) {}
QrScanner::~QrScanner() = default;

void QrScanner::setZoom(double zoom)
{
    setZoomValue(zoom);
}

void QrScanner::setZoomValue(double zoom)
{
    zoom = std::clamp(zoom, 0.0, 1.0);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    emit stateChanged();
}

void QrScanner::setState(bool initialised, bool running, TorchState torch, ErrorKind error)
{
    if (initialised == m_initialised && running == m_running && torch == m_torch && error == m_error)
        return;
    m_initialised = initialised;
    m_running = running;
    m_torch = torch;
    m_error = error;
    emit stateChanged();
}

namespace {
// The parameters are taken by value because the coroutine outlives the call that starts it. The
// QPointer shows, after the wait, whether the scanner still exists.
QCoro::Task<> decodeFrame(QPointer<QrScanner> self, QrDecoder decoder, QImage frame,
                          std::function<void(QrScanner *, const QList<QrDetection> &)> done)
{
    QList<QrDetection> found;
    try {
        auto work = decoder.decodeInBackground(frame);
        found = co_await work;
    } catch (...) {
        found.clear(); // detection errors are ignored
    }
    // Runs after a failed decode as well, with an empty list; otherwise m_decoding would stay set
    // and every later frame would be skipped.
    if (self)
        done(self, found);
}
} // namespace

void QrScanner::feedFrame(const QImage &frame)
{
    if (m_decoding || frame.isNull())
        return;
    m_decoding = true;
    spawnDetached(this,
                  decodeFrame(QPointer<QrScanner>(this), m_decoder, frame,
                              [](QrScanner *s, const QList<QrDetection> &found) {
                                  // Cleared before the empty check and the signals, so a frame
                                  // without codes also frees the decoder and a slot may feed the
                                  // next frame at once.
                                  s->m_decoding = false;
                                  if (found.isEmpty())
                                      return;
                                  QStringList codes;
                                  QrCapture capture;
                                  for (const QrDetection &d : found) {
                                      codes << d.text;
                                      // Both lists keep the decoder's order and length; a code
                                      // without text is an empty optional here, while `codes`
                                      // still takes its d.text.
                                      capture.codes.append(d.hasText ? std::optional<QString>(d.text) : std::nullopt);
                                  }
                                  emit s->detected(codes);
                                  emit s->captured(capture);
                              }),
                  "decode a camera frame");
}

void ManualQrScanner::setTorch(bool on)
{
    if (!m_torchAvailable)
        return;
    setState(initialised(), running(), on ? TorchState::on : TorchState::off, error());
}

void ManualQrScanner::nextLens()
{
    if (m_lenses.isEmpty())
        return;
    const qsizetype i = m_lenses.indexOf(m_lens);
    // A current lens that is not in the list has index -1, so the first lens comes next; after the
    // last one it wraps round.
    m_lens = m_lenses.at((i + 1) % m_lenses.size());
}

} // namespace orvane
