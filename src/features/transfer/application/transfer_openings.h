#pragma once

// When the sheet opens by itself: a session offered to this user that the
// list did not hold before (the home shell then shows the sheet, without a
// space, so the user can accept or decline it).

#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/transfer/api/transfer_records.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane::transfer {

class TransferController;

// True when `now` holds an incoming session whose id is not in `before`.
bool gainsNewIncoming(const QSet<QString> &before, const QList<TransferSession> &now);

class TransferIncomingController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through TransferIncomingHandle")

public:
    TransferIncomingController();
    ~TransferIncomingController() override;
    quint64 build(Ref &ref) override;

signals:
    // The list gained an incoming session it did not hold before.
    void incomingArrived();

private:
    void follow(const std::shared_ptr<TransferController> &controller);
    void check();

    std::shared_ptr<TransferController> m_controller;
    QMetaObject::Connection m_connection;
    QSet<QString> m_known;
    quint64 m_revision = 0;
};

inline const NotifierProvider<TransferIncomingController> transferIncomingProvider{"transferIncoming",
                                                                                   AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(TransferIncomingHandle, orvane::transfer::TransferIncomingController, transferIncomingProvider)

} // namespace orvane::transfer
