/*
 * Sends account changes to the service and passes the returned profile on to the session. The
 * three profile updates build a body with one key and share patchProfile(), which does the request
 * and the parsing; deleting the account returns no profile. applyAccountChange() takes such an
 * update's task and applies its result.
 */
#include "features/orvanes/data/account_settings_repository.h"

#include "core/auth/session_manager.h"
#include "core/json/json_body.h"
#include "core/json/json_readers.h"

#include <boost/json.hpp>

namespace orvane::orvanes {

QCoro::Task<UserProfile> AccountSettingsRepository::patchProfile(QString path, boost::json::object body) const
{
    // The coroutine holds its own reference to the client, so the request does not depend on the
    // repository outliving the wait.
    auto api = m_apiClient;
    auto sending = api->patch(path, boost::json::value(std::move(body)));
    const JsonBody result = co_await sending;
    co_return UserProfile::fromJson(jsonMap(result.value(), "user"));
}

QCoro::Task<UserProfile> AccountSettingsRepository::updatePresence(PresenceVisibility visibility) const
{
    boost::json::object body;
    body["visibility"] = presenceVisibilityWire(visibility).toStdString();
    // Hands back patchProfile()'s task directly; the body is moved into that coroutine, so no
    // local of this function is needed later.
    return patchProfile(QStringLiteral("/users/me/presence"), std::move(body));
}

QCoro::Task<UserProfile> AccountSettingsRepository::updateDiscoverable(bool discoverable) const
{
    boost::json::object body;
    body["discoverable"] = discoverable;
    return patchProfile(QStringLiteral("/users/me"), std::move(body));
}

QCoro::Task<UserProfile> AccountSettingsRepository::updateRetention(int days) const
{
    boost::json::object body;
    body["notificationRetentionDays"] = days;
    return patchProfile(QStringLiteral("/users/me"), std::move(body));
}

QCoro::Task<> AccountSettingsRepository::deleteAccount(QString password) const
{
    auto api = m_apiClient;
    boost::json::object body;
    body["password"] = password.toStdString();
    auto sending = api->del(QStringLiteral("/users/me"), boost::json::value(std::move(body)));
    co_await sending;
}

QCoro::Task<> applyAccountChange(std::shared_ptr<SessionManager> sessions, QCoro::Task<UserProfile> change)
{
    // If the change fails, its exception leaves here and the session keeps its current profile.
    const UserProfile profile = co_await change;
    auto applying = sessions->applyProfile(profile);
    co_await applying;
}

} // namespace orvane::orvanes
