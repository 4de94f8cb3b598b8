#pragma once

#include "core/networking/api_client.h"
#include "core/providers/provider.h"
#include "core/wiring/api_client_provider.h"
#include "features/chat/domain/social_models.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::chat {

// The friends, friend requests, blocks and user cards of the service, over the
// one API client. Every call answers when the service has, and fails with
// ApiException; ids go into the path as one percent-encoded segment each.
class SocialRepository {
public:
    explicit SocialRepository(std::shared_ptr<ApiClient> api) : m_api(std::move(api)) {}

    QCoro::Task<UserCard> card(QString userId) const;
    // The cached card, or none when nothing is cached or it does not read; no request.
    std::optional<UserCard> peekCard(const QString &userId) const;
    // A user by the code the user typed.
    QCoro::Task<UserCard> lookup(QString query) const;

    QCoro::Task<QList<Friend>> friends() const;
    QCoro::Task<> removeFriend(QString userId) const;
    QCoro::Task<> setRemark(QString userId, QString remark) const;

    QCoro::Task<FriendRequests> requests() const;
    // The note is trimmed and left out when empty.
    QCoro::Task<SendRequestResult> sendRequest(QString userId, QString message) const;
    QCoro::Task<> accept(QString requestId) const;
    QCoro::Task<> reject(QString requestId) const;
    // The sender withdraws the request.
    QCoro::Task<> cancel(QString requestId) const;

    QCoro::Task<> block(QString userId) const;
    QCoro::Task<> unblock(QString userId) const;
    QCoro::Task<QList<BlockedUser>> blocked() const;

private:
    std::shared_ptr<ApiClient> m_api;
};

inline const Provider<SocialRepository> socialRepositoryProvider{
    "socialRepository", [](Ref &ref) { return std::make_shared<SocialRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane::chat
