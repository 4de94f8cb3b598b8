#include "demo_peer_webrtc.h"

#include "core/config/app_config.h"
#include "core/networking/access_token_provider.h"
#include "core/networking/api_client.h"
#include "core/networking/api_transport.h"
#include "core/networking/native_http_channel.h"
#include "core/networking/native_url_session_client.h"
#include "core/platform/platform_channels.h"
#include "features/transfer/data/webrtc/gst/gst_peer_connection.h"
#include "features/transfer/data/webrtc_transfer/webrtc_transfer_backend.h"
#include "support/fake_service/fake_accounts.h"
#include "support/fake_service/fake_service.h"

#include <QPointer>
#include <optional>
#include <stdexcept>

namespace {

using orvane::test::FakeService;

// Her session: a token of her own, issued anew when the service refuses it.
class HerSession final : public orvane::AccessTokenProvider {
public:
    HerSession(FakeService &service, QString userId) : m_service(&service), m_userId(std::move(userId)) {}

    QCoro::Task<std::optional<QString>> ensureFreshAccessToken(std::chrono::seconds) override
    {
        if (m_token.isEmpty())
            m_token = issue();
        std::optional<QString> token;
        if (!m_token.isEmpty())
            token = m_token;
        co_return token;
    }
    QCoro::Task<QString> refreshAccessToken() override
    {
        m_token = issue();
        QString token = m_token;
        co_return token;
    }
    std::optional<QString> currentUserId() const override { return m_userId; }

private:
    QString issue() const { return m_service ? m_service->accounts().issueTokens(m_userId).accessToken : QString(); }

    QPointer<FakeService> m_service;
    QString m_userId;
    QString m_token;
};

} // namespace

std::shared_ptr<orvane::transfer::TransferWebRtcBackend>
demoPeerWebRtcBackend(FakeService &service, const QString &userId, std::function<void(const QString &)> out)
{
    using namespace orvane;
    // Loopback only: never through a proxy.
    DesktopNetworkPrefs::bypassProxy().set(true);
    if (!ChannelRegistry::instance().hasMethodHandler(nativeHttpChannelName()))
        registerNativeHttpChannel(ChannelRegistry::instance());
    auto transport =
        std::make_shared<ApiTransport>(AppConfig::parse(service.baseUrl()), std::make_shared<NativeUrlSessionClient>());
    auto api = std::make_shared<ApiClient>(std::make_shared<HerSession>(service, userId), transport);

    auto missing = std::make_shared<std::optional<QStringList>>();
    transfer::PeerConnectionFactory factory = [missing, out](const QList<transfer::webrtc::IceServer> &iceServers) {
        if (!*missing) {
            *missing = transfer::webrtc::missingGstWebRtcElements();
            if (!(*missing)->isEmpty())
                out(QStringLiteral("demo peer: no WebRTC, GStreamer lacks %1")
                        .arg((*missing)->join(QStringLiteral(", "))));
        }
        if (!(*missing)->isEmpty())
            throw std::runtime_error(transfer::webRtcUnavailableMessage.toStdString());
        return transfer::webrtc::createGstPeerConnection(iceServers);
    };
    return transfer::webRtcTransferBackend(std::make_shared<transfer::TransferIceRepository>(api), std::move(factory));
}
