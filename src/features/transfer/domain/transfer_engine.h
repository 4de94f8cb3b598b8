#pragma once

// The seam of the WebRTC fallback: one engine per session, driven by the
// transfer controller. The engine reports its progress and status through the
// callbacks it was made with and reports nothing once it has reported a
// terminal status or has been cancelled or disposed.

#include "features/transfer/api/transfer_records.h"

#include <QString>
#include <boost/json/object.hpp>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::transfer {

struct TransferEngineParams {
    QString transferId;
    TransferDirection direction = TransferDirection::Send;
    QString fileName;
    qint64 fileSize = 0;
    QString sha256;
    std::optional<QString> localFilePath; // the source file when sending
    IceServersBundle iceServers;
    qint64 resumeOffset = 0;

    std::function<void(const QString &signalKind, const boost::json::object &payload)> sendSignal;
    std::function<void(qint64 bytes)> onProgress;
    std::function<void(TransferStatus status, std::optional<QString> error, std::optional<QString> savedPath)> onStatus;
};

class WebRtcTransferEngine {
public:
    virtual ~WebRtcTransferEngine() = default;
    // Each reports connecting first; a failure to start throws.
    virtual QCoro::Task<> startAsSender() = 0;
    virtual QCoro::Task<> startAsReceiver() = 0;
    virtual void handleRemoteSignal(const QString &signalKind, const boost::json::object &payload) = 0;
    // Reports cancelled and cleans up (a receiving engine deletes its partial file).
    virtual QCoro::Task<> cancel() = 0;
    // Reports nothing; releases the connection, and a receiving engine
    // deletes its partial file: every end but success leaves none behind.
    virtual QCoro::Task<> dispose() = 0;
};

// Where engines and their ICE servers come from.
class TransferWebRtcBackend {
public:
    virtual ~TransferWebRtcBackend() = default;
    virtual QCoro::Task<IceServersBundle> fetchIceServers() = 0;
    virtual std::shared_ptr<WebRtcTransferEngine> createEngine(TransferEngineParams params) = 0;
};

// Until the WebRTC engine lands: no ICE servers, and every engine fails to
// start with webRtcUnavailableMessage.
std::shared_ptr<TransferWebRtcBackend> unavailableWebRtcBackend();
inline const QString webRtcUnavailableMessage = QStringLiteral("此版本暂不支持 WebRTC 直连，请确认双方处于同一局域网");

} // namespace orvane::transfer
