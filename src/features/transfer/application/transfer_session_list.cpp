/*
 * Keeps a list model in step with a TransferController. TransferSessionRow::of flattens a session
 * into a plain value, and the model inserts, replaces or removes one such row for each controller
 * signal. When a single-row patch is refused, resync() rebuilds the rows from the controller's
 * full list. The signal connections belong to the current controller and are replaced together
 * with it.
 */
#include "features/transfer/application/transfer_session_list.h"

#include "features/transfer/api/transfer_controller.h"

namespace orvane::transfer {

namespace {

auto rowRoles()
{
    return std::vector<KeyedListModel<TransferSessionRow>::Role>{
        {"row", [](const TransferSessionRow &r) { return QVariant::fromValue(r); }}};
}

} // namespace

// Missing optional texts become empty strings. Only the error keeps a flag of its own, so an error
// with an empty message can still be told from no error.
TransferSessionRow TransferSessionRow::of(const TransferSession &session)
{
    TransferSessionRow row;
    row.sessionId = session.id;
    row.peerUserId = session.peerUserId;
    row.peerName = session.peerName.value_or(QString());
    row.direction = session.direction;
    row.status = session.status;
    row.fileName = session.fileName;
    row.fileSize = session.fileSize;
    row.transferredBytes = session.transferredBytes;
    row.bytesPerSecond = session.bytesPerSecond;
    row.progress = session.progress();
    row.channelLabel = session.channelLabel.value_or(QString());
    row.errorMessage = session.errorMessage.value_or(QString());
    row.hasErrorMessage = session.errorMessage.has_value();
    row.localFilePath = session.localFilePath.value_or(QString());
    row.qrOffer = session.peerUserId == qrOfflinePeerId;
    row.terminal = session.terminal();
    return row;
}

TransferSessionListModel::TransferSessionListModel(QObject *parent)
    : KeyedListModel<TransferSessionRow>([](const TransferSessionRow &r) { return r.sessionId; }, rowRoles(), parent)
{}

// The lambdas capture this and use m_controller, and the shared controller may outlive the model,
// so they are cut before the members are destroyed.
TransferSessionListModel::~TransferSessionListModel()
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
}

void TransferSessionListModel::setController(std::shared_ptr<TransferController> controller)
{
    // The same controller again would only repeat the connections and the rebuild.
    if (controller == m_controller)
        return;
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_controller = std::move(controller);
    if (m_controller) {
        TransferController *c = m_controller.get();
        m_connections << connect(c, &TransferController::sessionInserted, this,
                                 [this](const QString &id) { onInserted(id); });
        m_connections << connect(c, &TransferController::sessionUpdated, this,
                                 [this](const QString &id) { onUpdated(id); });
        m_connections << connect(c, &TransferController::sessionRemoved, this,
                                 [this](const QString &id) { onRemoved(id); });
    }
    // Also runs for a null controller, which empties the list.
    resync();
}

void TransferSessionListModel::onInserted(const QString &id)
{
    // The signal carries only an id; a session that is gone by now is skipped.
    if (auto session = m_controller->find(id)) {
        // Position 0 keeps the newest session first.
        if (!insert(TransferSessionRow::of(*session), 0))
            resync();
    }
}

void TransferSessionListModel::onUpdated(const QString &id)
{
    if (auto session = m_controller->find(id)) {
        if (!replace(TransferSessionRow::of(*session)))
            resync();
    }
}

void TransferSessionListModel::onRemoved(const QString &id)
{
    remove(id);
}

void TransferSessionListModel::resync()
{
    std::vector<TransferSessionRow> rows;
    if (m_controller) {
        for (const TransferSession &s : m_controller->sessions())
            rows.push_back(TransferSessionRow::of(s));
    }
    apply(std::move(rows));
}

} // namespace orvane::transfer
