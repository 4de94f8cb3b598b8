#pragma once

// 隔空快传: the sheet of one space (or of none). The file chosen for sending,
// the people and devices it can go to, the QR offer and the scan that reads
// one (a scanned offer is received only once the user confirmed its name and
// size), and every session of the transfer controller as cards with their
// actions. The selection lives as long as the sheet.

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/transfer/application/transfer_session_list.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QJSEngine;
class QQmlEngine;

namespace orvane {
class MediaBridge;
}

namespace orvane::transfer {

class TransferController;

class TransferPeerRow {
    Q_GADGET
    QML_VALUE_TYPE(transferPeerRow)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString userId MEMBER userId FINAL)
    Q_PROPERTY(QString displayName MEMBER displayName FINAL)
    Q_PROPERTY(QString badge MEMBER badge FINAL)
    Q_PROPERTY(bool isLan MEMBER isLan FINAL)
    // The first character of the name, "?" for none.
    Q_PROPERTY(QString initial MEMBER initial FINAL)
    // False for a local-network client that only names itself ("未验证").
    Q_PROPERTY(bool verified MEMBER verified FINAL)
    // The device beside a verified local-network name, empty otherwise.
    Q_PROPERTY(QString device MEMBER device FINAL)

public:
    QString key, userId, displayName, badge, initial;
    bool isLan = false;
    bool verified = true;
    QString device;
    bool operator==(const TransferPeerRow &) const = default;
};

// The rows of the peers in the provider's order; a member also found on the
// local network keeps both of its rows.
std::vector<TransferPeerRow> transferPeerRows(const QList<EligibleTransferPeer> &peers);

// A false QR reception is told as "无效的快传二维码" only while no QR session
// is listed: such a session's card shows the outcome itself.
bool transferReportsInvalidQr(const std::vector<TransferSessionRow> &sessions);

class TransferSheetController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through TransferSheetHandle")
    Q_PROPERTY(orvane::ListModelBase *peers READ peers CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *sessions READ sessions CONSTANT FINAL)
    Q_PROPERTY(bool hasFile READ hasFile NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString fileName READ fileName NOTIFY selectionChanged FINAL)
    // "<size> · 点击更换"
    Q_PROPERTY(QString fileLine READ fileLine NOTIFY selectionChanged FINAL)
    // A send or a QR offer is being prepared.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    // The sessions whose received file is being opened or revealed; each card
    // is busy on its own.
    Q_PROPERTY(QStringList fileBusySessions READ fileBusySessions NOTIFY fileBusyChanged FINAL)

public:
    TransferSheetController();
    ~TransferSheetController() override;
    quint64 build(Ref &ref, QString orvaneId) override;

    ListModelBase *peers() { return &m_peers; }
    ListModelBase *sessions() { return &m_sessions; }
    const KeyedListModel<TransferPeerRow> &peerRows() const { return m_peers; }
    const TransferSessionListModel &sessionRows() const { return m_sessions; }
    bool hasFile() const { return m_path.has_value(); }
    QString fileName() const { return m_name; }
    QString filePath() const { return m_path.value_or(QString()); }
    QString fileLine() const;
    bool busy() const { return m_busy; }
    QStringList fileBusySessions() const { return QStringList(m_fileBusy.begin(), m_fileBusy.end()); }
    // Bind it beside fileBusySessions, whose signal tells when to read it again.
    Q_INVOKABLE bool isFileBusy(const QString &id) const { return m_fileBusy.contains(id); }

    // The file card: the platform picker for one file of any type.
    Q_INVOKABLE void pickFile();
    Q_INVOKABLE void clearFile();
    // Picks a file first when none is chosen; ignored while busy.
    Q_INVOKABLE void sendToPeer(const QString &userId, const QString &displayName);
    // 面对面快传码: picks a file first when none is chosen; ignored while busy.
    Q_INVOKABLE void shareViaQr();
    // What the scanner dialog closed with (text, or nothing when dismissed).
    Q_INVOKABLE void scanned(const QVariant &text);
    // The answer to receiveConfirmRequested.
    Q_INVOKABLE void confirmReceive();
    Q_INVOKABLE void declineReceive();

    // The cards' actions, by session id.
    Q_INVOKABLE void accept(const QString &id);
    Q_INVOKABLE void reject(const QString &id);
    Q_INVOKABLE void cancel(const QString &id);
    Q_INVOKABLE void dismiss(const QString &id);
    Q_INVOKABLE void openFile(const QString &id);
    Q_INVOKABLE void revealFile(const QString &id);

signals:
    void selectionChanged();
    void busyChanged();
    void fileBusyChanged();
    // The offer is hosted: show its code with "<fileName> · <size>".
    void qrShareReady(const QString &payload, const QString &fileLine);
    // A scanned offer: "<fileName> · <size>", received once confirmed.
    void receiveConfirmRequested(const QString &fileLine);

private:
    QCoro::Task<bool> pickInto();
    // The selected file, or the picker first when there is none: false when
    // nothing was chosen or the sheet has gone.
    QCoro::Task<bool> ensureSelection();
    QCoro::Task<> runPick();
    QCoro::Task<> runSend(QString userId, QString displayName);
    QCoro::Task<> runShare();
    QCoro::Task<> runReceive(QString text);
    QCoro::Task<> runOpen(QString id, QString path, QString fileName);
    QCoro::Task<> runReveal(QString id, QString path);
    QCoro::Task<> runAccept(QString id);
    QCoro::Task<> runCancel(QString id);
    void ensureMemberPresence(const QStringList &memberIds);
    void setBusy(bool on);
    void setFileBusy(const QString &id, bool on);
    std::optional<TransferSessionRow> sessionRow(const QString &id) const;

    QString m_orvaneId;
    std::shared_ptr<TransferController> m_controller;
    std::shared_ptr<MediaBridge> m_media;
    KeyedListModel<TransferPeerRow> m_peers;
    TransferSessionListModel m_sessions;
    std::optional<QString> m_path;
    QString m_name;
    std::optional<qint64> m_size;
    bool m_busy = false;
    QSet<QString> m_fileBusy;
    bool m_picking = false;
    std::optional<QString> m_presenceSpaceId;
    QString m_pendingScan;
    quint64 m_revision = 0;
};

inline const NotifierFamily<TransferSheetController, QString> transferSheetProvider{"transferSheet", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(TransferSheetHandle, orvane::transfer::TransferSheetController, transferSheetProvider)

// One sheet at a time in the whole process: an opening while one is open does nothing.
class TransferSheetGate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetOpenChanged FINAL)

public:
    explicit TransferSheetGate(QObject *parent = nullptr);
    static TransferSheetGate *instance();
    static TransferSheetGate *create(QQmlEngine *, QJSEngine *);

    bool sheetOpen() const;
    // True, and the sheet counts as open, unless it already is.
    Q_INVOKABLE bool tryOpen();
    // The sheet closed (or failed to show).
    Q_INVOKABLE void release();

signals:
    void sheetOpenChanged();
};

// The scanner dialog's one answer: the first code's text of the first event
// that has one; every later event of the same dialog does nothing.
class TransferScanGate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool handled READ handled NOTIFY acceptedChanged FINAL)

public:
    explicit TransferScanGate(QObject *parent = nullptr) : QObject(parent) {}
    bool handled() const { return m_handled; }
    Q_INVOKABLE void offer(const QStringList &codes);

signals:
    void accepted(const QString &text);
    void acceptedChanged();

private:
    bool m_handled = false;
};

} // namespace orvane::transfer
