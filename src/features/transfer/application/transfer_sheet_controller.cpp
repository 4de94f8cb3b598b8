/*
 * Runs the transfer sheet: the file selection, the peer and session lists, and the actions on
 * them. build() connects the sheet to its providers, which then fill m_peers and m_sessions. The
 * invokable methods check their guards and spawn a coroutine; each coroutine holds a QPointer to
 * the sheet if it touches the sheet after waiting, because the sheet can close meanwhile. Sending
 * and QR sharing go through ensureSelection() and share m_busy, while opening and revealing are
 * tracked per session in m_fileBusy. The two gates at the end limit the process to one sheet and a
 * scanner to one answer.
 */
#include "features/transfer/application/transfer_sheet_controller.h"

#include "core/media/media_bridge.h"
#include "core/media/system_file_export.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/presence/api/presence_face.h"
#include "features/transfer/api/transfer_controller.h"
#include "features/transfer/api/transfer_peers.h"
#include "features/transfer/application/received_file_marks.h"
#include "features/transfer/domain/qr_transfer_payload.h"
#include "features/transfer/domain/transfer_names.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QQmlEngine>

namespace orvane::transfer {

namespace {

const QString invalidQrMessage = QStringLiteral("无效的快传二维码");

// Characters outside the basic plane take two UTF-16 units, so a name starting with an emoji needs
// left(2); left(1) would leave half a surrogate pair.
QString firstCharacterOf(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    const int length = name.size() >= 2 && name.at(0).isHighSurrogate() && name.at(1).isLowSurrogate() ? 2 : 1;
    return name.left(length);
}

QString lineOf(const QString &name, qint64 size)
{
    return name + QStringLiteral(" · ") + formatTransferBytes(size);
}

// Lives outside the gate object, so every TransferSheetGate sees the same state; the change signal
// is sent from instance(), the object QML binds to.
bool sheetOpenFlag = false;

} // namespace

// Builds a distinct key for each row. User u1 found twice on the local network and once as a
// member gives "lan:u1", "lan:u1#1" and "net:u1". The number follows the provider's order, so the
// first row of a user keeps the plain key.
std::vector<TransferPeerRow> transferPeerRows(const QList<EligibleTransferPeer> &peers)
{
    std::vector<TransferPeerRow> rows;
    QHash<QString, int> seen;
    for (const EligibleTransferPeer &peer : peers) {
        const QString base = (peer.isLan ? QStringLiteral("lan:") : QStringLiteral("net:")) + peer.userId;
        const int n = seen.value(base, 0);
        seen.insert(base, n + 1);
        // The values are matched to the fields of TransferPeerRow by position. Swapping two of its
        // strings there would still compile and fill the wrong ones.
        rows.push_back({n == 0 ? base : base + QStringLiteral("#") + QString::number(n), peer.userId, peer.displayName,
                        peer.badge, firstCharacterOf(peer.displayName), peer.isLan, peer.verified, peer.device});
    }
    return rows;
}

bool transferReportsInvalidQr(const std::vector<TransferSessionRow> &sessions)
{
    // One QR row is enough to hold back the message, whatever its status; an empty list lets it
    // through.
    for (const TransferSessionRow &row : sessions)
        if (row.qrOffer)
            return false;
    return true;
}

TransferSheetController::TransferSheetController()
    : m_peers([](const TransferPeerRow &r) { return r.key; },
              {{"row", [](const TransferPeerRow &r) { return QVariant::fromValue(r); }}})
{}

TransferSheetController::~TransferSheetController() = default;

quint64 TransferSheetController::build(Ref &ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    m_media = ref.read(mediaBridgeProvider);
    // The listeners hold a guarded pointer, since they may be called when the controller object no
    // longer exists.
    QPointer<TransferSheetController> self(this);
    ref.listen(
        transferControllerProvider,
        [self](const std::shared_ptr<TransferController> &controller) {
            if (!self)
                return;
            // Both are switched in the same step, so the cards and the actions on them refer to
            // the same controller.
            self->m_controller = controller;
            self->m_sessions.setController(controller);
        },
        true);
    ref.listen(
        eligibleTransferPeersProvider(orvaneId),
        [self](const std::shared_ptr<QList<EligibleTransferPeer>> &peers) {
            if (self)
                self->m_peers.apply(transferPeerRows(peers ? *peers : QList<EligibleTransferPeer>{}));
        },
        true);
    if (!orvaneId.isEmpty()) {
        ref.listen(
            orvaneDetailProvider(orvaneId),
            [self](const AsyncValue<OrvaneDetailValue> &detail) {
                if (!self)
                    return;
                // While the detail has no value the id list is empty, and ensureMemberPresence()
                // returns without marking the space; the next detail tries again.
                QStringList ids;
                if (const OrvaneDetailValue *value = detail.valueOrNull())
                    for (const OrvaneMember &member : value->detail.members)
                        ids.append(member.userId);
                self->ensureMemberPresence(ids);
            },
            true);
    }
    // A new number for each build, so the notifier's state differs from the previous one.
    return ++m_revision;
}

void TransferSheetController::ensureMemberPresence(const QStringList &memberIds)
{
    // Once per space for the life of the sheet, as soon as its members are known.
    if (m_orvaneId.isEmpty() || m_presenceSpaceId == m_orvaneId || memberIds.isEmpty() || !mounted())
        return;
    // Set only after all the checks passed, so an early call with no members does not use up the
    // one request for this space.
    m_presenceSpaceId = m_orvaneId;
    presence::ensurePresence(ref(), memberIds);
}

QString TransferSheetController::fileLine() const
{
    return formatTransferBytes(m_size.value_or(0)) + QStringLiteral(" · 点击更换");
}

void TransferSheetController::setBusy(bool on)
{
    if (m_busy == on)
        return;
    m_busy = on;
    emit busyChanged();
}

// The signal is sent only on a real change: marking a busy session busy again, or freeing an idle
// one, does nothing.
void TransferSheetController::setFileBusy(const QString &id, bool on)
{
    if (m_fileBusy.contains(id) == on)
        return;
    if (on)
        m_fileBusy.insert(id);
    else
        m_fileBusy.remove(id);
    emit fileBusyChanged();
}

std::optional<TransferSessionRow> TransferSheetController::sessionRow(const QString &id) const
{
    if (const TransferSessionRow *row = m_sessions.find(id))
        return *row;
    return std::nullopt;
}

// Returns true only when a file was chosen and stored. A cancelled picker or a file without a path
// leaves the earlier selection as it was.
QCoro::Task<bool> TransferSheetController::pickInto()
{
    QPointer<TransferSheetController> self(this);
    // The local copy keeps the bridge alive while the picker is open, even if the sheet closes.
    std::shared_ptr<MediaBridge> media = m_media;
    if (!media)
        co_return false;
    auto picking = media->pickFiles(1);
    const QList<PickedMedia> picked = co_await picking;
    // self is tested first, because no member may be touched after the wait if the sheet has gone.
    if (!self || picked.isEmpty() || picked.first().path.isEmpty())
        co_return false;
    const PickedMedia &file = picked.first();
    const QFileInfo info(file.path);
    self->m_path = file.path;
    self->m_name = file.name.isEmpty() ? sanitizeTransferFileName(file.path) : file.name;
    // An unreadable size stays unset rather than zero; fileLine() then shows it as 0 bytes.
    self->m_size = info.exists() ? std::optional<qint64>(info.size()) : std::nullopt;
    emit self->selectionChanged();
    co_return true;
}

QCoro::Task<> TransferSheetController::runPick()
{
    QPointer<TransferSheetController> self(this);
    // A QCoro task starts running when it is called, so the flag is set before pickFile() returns
    // and a second click finds it.
    self->m_picking = true;
    try {
        auto picking = pickInto();
        co_await picking;
    } catch (...) {
        // The flag is cleared on failure too, otherwise the file card would stay dead until the
        // sheet is reopened. The exception then goes on to spawnDetached for reporting.
        if (self)
            self->m_picking = false;
        throw;
    }
    if (self)
        self->m_picking = false;
}

void TransferSheetController::pickFile()
{
    if (m_picking)
        return;
    spawnDetached(this, runPick(), "pick a file to send", DetachedFailure::Report);
}

void TransferSheetController::clearFile()
{
    if (!m_path)
        return;
    m_path.reset();
    m_name.clear();
    m_size.reset();
    emit selectionChanged();
}

QCoro::Task<bool> TransferSheetController::ensureSelection()
{
    if (m_path)
        co_return true;
    QPointer<TransferSheetController> self(this);
    auto picking = pickInto();
    const bool chosen = co_await picking;
    co_return self &&chosen;
}

// The parameters are taken by value: the coroutine outlives the call in sendToPeer(), and
// references to the caller's strings would dangle after the first wait.
QCoro::Task<> TransferSheetController::runSend(QString userId, QString displayName)
{
    QPointer<TransferSheetController> self(this);
    auto ensuring = ensureSelection();
    if (!co_await ensuring || !self)
        co_return;
    std::shared_ptr<TransferController> controller = self->m_controller;
    // Busy is checked again although sendToPeer() did so, because the picker may have been open in
    // between and another send or share may have started. The controller is read after the wait
    // for the same reason.
    if (!controller || self->m_busy)
        co_return;
    self->setBusy(true);
    try {
        auto sending = controller->sendFile(*self->m_path, displayName, userId);
        co_await sending;
    } catch (...) {
        if (self)
            self->setBusy(false);
        throw;
    }
    if (self)
        self->setBusy(false);
}

void TransferSheetController::sendToPeer(const QString &userId, const QString &displayName)
{
    if (m_busy)
        return;
    spawnDetached(this, runSend(userId, displayName), "send a file", DetachedFailure::Report);
}

// Follows the same steps as runSend(), then hands the payload to the sheet through qrShareReady.
QCoro::Task<> TransferSheetController::runShare()
{
    QPointer<TransferSheetController> self(this);
    auto ensuring = ensureSelection();
    if (!co_await ensuring || !self)
        co_return;
    std::shared_ptr<TransferController> controller = self->m_controller;
    if (!controller || self->m_busy)
        co_return;
    self->setBusy(true);
    std::optional<TransferController::QrShare> share;
    try {
        auto sharing = controller->startOfflineQrShare(*self->m_path);
        share = co_await sharing;
    } catch (...) {
        if (self)
            self->setBusy(false);
        throw;
    }
    if (!self)
        co_return;
    // Busy ends before the code is shown, so it covers only the preparation of the offer and not
    // the time the code is on screen. With no share nothing is shown.
    self->setBusy(false);
    if (share)
        emit self->qrShareReady(share->qrPayload, lineOf(share->session.fileName, share->session.fileSize));
}

void TransferSheetController::shareViaQr()
{
    if (m_busy)
        return;
    spawnDetached(this, runShare(), "offer a file by QR code", DetachedFailure::Report);
}

void TransferSheetController::scanned(const QVariant &text)
{
    const QString scannedText = text.toString();
    // A dismissed scanner delivers no text, which is not an error and gets no message.
    if (scannedText.isEmpty())
        return;
    const std::optional<QrTransferPayload> payload = QrTransferPayload::tryDecode(scannedText);
    // A payload that decodes but lists no address to fetch from is treated like one that does not
    // decode.
    if (!payload || payload->urls.isEmpty()) {
        if (transferReportsInvalidQr(m_sessions.rows()))
            OrvaneToast::show(invalidQrMessage, std::nullopt, OrvaneTone::coral);
        return;
    }
    // The raw text is kept, since receiveFromQrPayload() takes text and not the decoded payload. A
    // later scan replaces an unanswered one.
    m_pendingScan = scannedText;
    // The name comes from the scanned code, so it goes through sanitizeTransferFileName() before
    // it is displayed.
    emit receiveConfirmRequested(lineOf(sanitizeTransferFileName(payload->name), payload->size));
}

void TransferSheetController::declineReceive()
{
    m_pendingScan.clear();
}

QCoro::Task<> TransferSheetController::runReceive(QString text)
{
    QPointer<TransferSheetController> self(this);
    std::shared_ptr<TransferController> controller = m_controller;
    if (!controller)
        co_return;
    auto receiving = controller->receiveFromQrPayload(text);
    const bool received = co_await receiving;
    // A successful receive needs nothing more here; its progress reaches the cards through
    // m_sessions.
    if (!self || received)
        co_return;
    if (transferReportsInvalidQr(self->m_sessions.rows()))
        OrvaneToast::show(invalidQrMessage, std::nullopt, OrvaneTone::coral);
}

void TransferSheetController::confirmReceive()
{
    if (m_pendingScan.isEmpty())
        return;
    // Taking the text out and clearing the member in one step means a second confirm finds nothing
    // and cannot start the receive twice.
    const QString text = std::exchange(m_pendingScan, QString());
    spawnDetached(this, runReceive(text), "receive a scanned offer", DetachedFailure::Report);
}

// Needs no guarded pointer: nothing of the sheet is used after the wait, and the local shared
// pointer keeps the controller alive until it ends.
QCoro::Task<> TransferSheetController::runAccept(QString id)
{
    std::shared_ptr<TransferController> controller = m_controller;
    if (!controller)
        co_return;
    auto accepting = controller->acceptIncoming(id);
    co_await accepting;
}

QCoro::Task<> TransferSheetController::runCancel(QString id)
{
    std::shared_ptr<TransferController> controller = m_controller;
    if (!controller)
        co_return;
    auto cancelling = controller->cancelTransfer(id);
    co_await cancelling;
}

void TransferSheetController::accept(const QString &id)
{
    spawnDetached(this, runAccept(id), "accept a transfer", DetachedFailure::Report);
}

void TransferSheetController::reject(const QString &id)
{
    if (m_controller)
        m_controller->rejectIncoming(id);
}

void TransferSheetController::cancel(const QString &id)
{
    spawnDetached(this, runCancel(id), "cancel a transfer", DetachedFailure::Report);
}

void TransferSheetController::dismiss(const QString &id)
{
    if (m_controller)
        m_controller->dismissSession(id);
}

// Failures to open are shown as a toast and end here; anything that is not a std::exception or a
// MediaBridgeException is passed on. Each way out clears the busy mark set by openFile(). Without
// a media bridge nothing opens and the mark is simply cleared.
QCoro::Task<> TransferSheetController::runOpen(QString id, QString path, QString fileName)
{
    QPointer<TransferSheetController> self(this);
    std::shared_ptr<MediaBridge> media = m_media;
    markReceivedFile(path);
    try {
        if (media) {
            auto opening = media->open(path, inferTransferMimeType(fileName), fileName);
            co_await opening;
        }
    } catch (const MediaBridgeException &e) {
        OrvaneToast::show(e.message(), std::nullopt, OrvaneTone::coral);
    } catch (const std::exception &e) {
        OrvaneToast::show(QStringLiteral("无法直接打开：") + QString::fromUtf8(e.what()), std::nullopt,
                          OrvaneTone::coral);
    } catch (...) {
        if (self)
            self->setFileBusy(id, false);
        throw;
    }
    if (self)
        self->setFileBusy(id, false);
}

void TransferSheetController::openFile(const QString &id)
{
    // The row is copied, so its path and name stay valid if the model changes while the file is
    // being opened.
    const std::optional<TransferSessionRow> row = sessionRow(id);
    if (m_fileBusy.contains(id) || !row || row->localFilePath.isEmpty())
        return;
    // Set before the coroutine starts. revealFile() uses the same set, so a session has at most
    // one open or reveal under way.
    setFileBusy(id, true);
    spawnDetached(this, runOpen(id, row->localFilePath, row->fileName), "open a received file",
                  DetachedFailure::Report);
}

QCoro::Task<> TransferSheetController::runReveal(QString id, QString path)
{
    QPointer<TransferSheetController> self(this);
    bool shown = false;
    try {
        auto revealing = SystemFileExport::revealInFinder(path);
        shown = co_await revealing;
    } catch (...) {
        if (self)
            self->setFileBusy(id, false);
        throw;
    }
    // The system command is the second choice, used when revealInFinder() reports false. An
    // exception skips it. It needs only the path, so it runs even if the sheet has closed.
    if (!shown)
        revealWithSystemCommand(path);
    if (self)
        self->setFileBusy(id, false);
}

void TransferSheetController::revealFile(const QString &id)
{
    const std::optional<TransferSessionRow> row = sessionRow(id);
    if (m_fileBusy.contains(id) || !row || row->localFilePath.isEmpty())
        return;
    setFileBusy(id, true);
    spawnDetached(this, runReveal(id, row->localFilePath), "reveal a received file", DetachedFailure::Report);
}

TransferSheetGate::TransferSheetGate(QObject *parent) : QObject(parent) {}

TransferSheetGate *TransferSheetGate::instance()
{
    static TransferSheetGate *self = [] {
        auto *gate = new TransferSheetGate();
        // A QML engine would otherwise take ownership of the singleton returned by create() and
        // delete it on shutdown, leaving instance() with a dangling pointer.
        QQmlEngine::setObjectOwnership(gate, QQmlEngine::CppOwnership);
        return gate;
    }();
    return self;
}

TransferSheetGate *TransferSheetGate::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

bool TransferSheetGate::sheetOpen() const
{
    return sheetOpenFlag;
}

bool TransferSheetGate::tryOpen()
{
    // Only the caller that gets true has opened the sheet and owes a release(); until then every
    // other opening gets false.
    if (sheetOpenFlag)
        return false;
    sheetOpenFlag = true;
    emit instance()->sheetOpenChanged();
    return true;
}

void TransferSheetGate::release()
{
    // Releasing twice is harmless: the second call changes nothing and sends no signal.
    if (!sheetOpenFlag)
        return;
    sheetOpenFlag = false;
    emit instance()->sheetOpenChanged();
}

void TransferScanGate::offer(const QStringList &codes)
{
    // Only the first code of an event is looked at. If it is empty the event is ignored and the
    // gate stays open for the next one.
    if (m_handled || codes.isEmpty() || codes.first().isEmpty())
        return;
    // Set before the signals, so a slot that leads to another offer() cannot cause a second
    // answer.
    m_handled = true;
    emit acceptedChanged();
    emit accepted(codes.first());
}

} // namespace orvane::transfer
