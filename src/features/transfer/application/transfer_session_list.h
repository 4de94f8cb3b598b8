#pragma once

// The sessions of the transfer controller as rows, newest first, patched one
// row at a time as the controller reports its changes (a progress tick
// changes one row's roles, never the whole list).

#include "core/providers/list_model.h"
#include "features/transfer/api/transfer_records.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane::transfer {

class TransferController;

// What a card shows of one session.
class TransferSessionRow {
    Q_GADGET
    QML_VALUE_TYPE(transferSessionRow)
    Q_PROPERTY(QString sessionId MEMBER sessionId FINAL)
    Q_PROPERTY(QString peerUserId MEMBER peerUserId FINAL)
    Q_PROPERTY(QString peerName MEMBER peerName FINAL)
    Q_PROPERTY(orvane::transfer::TransferDirection direction MEMBER direction FINAL)
    Q_PROPERTY(orvane::transfer::TransferStatus status MEMBER status FINAL)
    Q_PROPERTY(QString fileName MEMBER fileName FINAL)
    Q_PROPERTY(qint64 fileSize MEMBER fileSize FINAL)
    Q_PROPERTY(qint64 transferredBytes MEMBER transferredBytes FINAL)
    Q_PROPERTY(qint64 bytesPerSecond MEMBER bytesPerSecond FINAL)
    Q_PROPERTY(double progress MEMBER progress FINAL)
    Q_PROPERTY(QString channelLabel MEMBER channelLabel FINAL)
    Q_PROPERTY(QString errorMessage MEMBER errorMessage FINAL)
    Q_PROPERTY(bool hasErrorMessage MEMBER hasErrorMessage FINAL)
    Q_PROPERTY(QString localFilePath MEMBER localFilePath FINAL)
    Q_PROPERTY(bool qrOffer MEMBER qrOffer FINAL)
    Q_PROPERTY(bool terminal MEMBER terminal FINAL)
public:
    QString sessionId;
    QString peerUserId;
    QString peerName; // empty when none was picked
    TransferDirection direction = TransferDirection::Send;
    TransferStatus status = TransferStatus::Inviting;
    QString fileName;
    qint64 fileSize = 0;
    qint64 transferredBytes = 0;
    qint64 bytesPerSecond = 0;
    double progress = 0;  // 0..1
    QString channelLabel; // empty when none
    QString errorMessage;
    bool hasErrorMessage = false;
    QString localFilePath; // empty when none
    bool qrOffer = false;  // a face-to-face offer (peer "qr-offline")
    bool terminal = false;
    bool operator==(const TransferSessionRow &) const = default;

    static TransferSessionRow of(const TransferSession &session);
};

// The rows of one controller (one role, "row", holding a TransferSessionRow).
// Follows the controller's row signals; setController switches to another
// controller (a new signed-in user) by patching to its list.
class TransferSessionListModel : public KeyedListModel<TransferSessionRow> {
public:
    explicit TransferSessionListModel(QObject *parent = nullptr);
    ~TransferSessionListModel() override;

    void setController(std::shared_ptr<TransferController> controller);
    TransferController *controller() const { return m_controller.get(); }

private:
    void onInserted(const QString &id);
    void onUpdated(const QString &id);
    void onRemoved(const QString &id);
    void resync();

    std::shared_ptr<TransferController> m_controller;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace orvane::transfer
