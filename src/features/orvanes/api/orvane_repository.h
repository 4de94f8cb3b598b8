#pragma once

#include "core/wiring/api_client_provider.h"
#include "features/orvanes/api/orvane_models.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

// The client of the spaces resource: the user's spaces, creating and joining,
// one space's detail, leaving and deleting, settings, member roles, invite
// codes, join requests and the voice-transcription configuration. Stateless
// apart from the shared ApiClient. Every successful change forgets the cached
// GETs it makes stale before its answer is read; a failed one forgets nothing.
//
// Ids become percent-encoded path segments; an id holding "/" fails with
// ApiException INVALID_ID before anything is sent. Malformed answers fail as
// ApiException INVALID_RESPONSE.
class OrvaneRepository {
public:
    struct SettingsChange {
        std::optional<bool> membersCanPublish;
        std::optional<bool> joinApprovalRequired;
        std::optional<bool> hallTaskFeed;
        std::optional<QString> defaultBotUserId;
        bool clearDefaultBot = false;
    };
    struct AsrConfigChange {
        std::optional<QString> apiKey;
        QString baseUrl;
        bool enabled = false;
        std::optional<QString> model;
        OrvaneAsrProvider provider = OrvaneAsrProvider::deepseek;
    };

    explicit OrvaneRepository(std::shared_ptr<ApiClient> apiClient) : m_apiClient(std::move(apiClient)) {}

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }

    QCoro::Task<QList<OrvaneSummary>> list() const;
    std::optional<QList<OrvaneSummary>> peekList() const;
    QCoro::Task<OrvaneDetail> create(QString name, bool joinApprovalRequired) const;
    QCoro::Task<JoinOrvaneOutcome> join(QString code, std::optional<QString> note = std::nullopt) const;
    QCoro::Task<OrvaneDetail> detail(QString orvaneId) const;
    std::optional<OrvaneDetail> peekDetail(const QString &orvaneId) const;
    QCoro::Task<> deleteOrvane(QString orvaneId) const;
    QCoro::Task<> leave(QString orvaneId) const;
    QCoro::Task<OrvaneDetail> updateSettings(QString orvaneId, SettingsChange change) const;
    // OWNER and BOT are refused locally (std::invalid_argument), nothing is sent.
    QCoro::Task<OrvaneDetail> changeMemberRole(QString orvaneId, QString userId, OrvaneRole role) const;
    QCoro::Task<> removeMember(QString orvaneId, QString userId) const;
    QCoro::Task<QList<OrvaneInvite>> listInvites(QString orvaneId) const;
    QCoro::Task<OrvaneInvite> createInvite(QString orvaneId) const;
    QCoro::Task<> revokeInvite(QString orvaneId, QString inviteId) const;
    QCoro::Task<JoinRequestPage> listJoinRequests(QString orvaneId, std::optional<QString> cursor = std::nullopt) const;
    // The cached first page; none when nothing is cached. A cached body that
    // cannot be read fails (INVALID_RESPONSE).
    std::optional<JoinRequestPage> peekJoinRequests(const QString &orvaneId) const;
    QCoro::Task<> approveJoinRequest(QString orvaneId, QString requestId) const;
    QCoro::Task<> rejectJoinRequest(QString orvaneId, QString requestId) const;
    // Every request of the answer, whatever its status.
    QCoro::Task<QList<MyJoinRequest>> myJoinRequests() const;
    QCoro::Task<OrvaneAsrConfig> getAsrConfig(QString orvaneId) const;
    std::optional<OrvaneAsrConfig> peekAsrConfig(const QString &orvaneId) const;
    QCoro::Task<OrvaneAsrConfig> upsertAsrConfig(QString orvaneId, AsrConfigChange change) const;
    QCoro::Task<> deleteAsrConfig(QString orvaneId) const;

    // The request bodies, as sent.
    static boost::json::object joinBody(const QString &code, const std::optional<QString> &note);
    static boost::json::object settingsBody(const SettingsChange &change);
    static boost::json::object asrConfigBody(const AsrConfigChange &change);
    // The query of the first join-request page (and of later pages with a cursor).
    static QueryParams joinRequestQuery(const std::optional<QString> &cursor = std::nullopt);

private:
    std::shared_ptr<ApiClient> m_apiClient;
};

inline const Provider<OrvaneRepository> orvaneRepositoryProvider{
    QStringLiteral("orvaneRepository"),
    [](Ref &ref) { return std::make_shared<OrvaneRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane
