#pragma once

// The feature repositories against the real fake service: the real transport
// over the native HTTP channel, a real access token of a fake-service account,
// the offline cache in a temporary HOME.

#include "core/config/app_config.h"
#include "core/errors/api_exception.h"
#include "core/json/json_document.h"
#include "core/networking/api_client.h"
#include "core/networking/api_transport.h"
#include "core/networking/native_http_channel.h"
#include "core/networking/native_url_session_client.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "support/fake_channels.h"
#include "support/fake_service/fake_service.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orvane::test {

// The session of one fake-service account; switchTo() signs in as another.
class AccountSession : public AccessTokenProvider {
public:
    QString token;
    std::optional<QString> userId;

    QCoro::Task<std::optional<QString>> ensureFreshAccessToken(std::chrono::seconds) override
    {
        std::optional<QString> copy = token;
        co_return copy;
    }
    QCoro::Task<QString> refreshAccessToken() override
    {
        QString copy = token;
        co_return copy;
    }
    std::optional<QString> currentUserId() const override { return userId; }
};

// Where every fixture over the fake service starts: the offline cache fresh
// and online, the proxy bypassed, the native HTTP channel, the owner's
// account, and the owner signed in over the real transport. The fixture keeps
// the members (so that a manual clock of its own can be declared before the
// service); this fills them.
struct SignedInOwner {
    FakeAccount *&owner;
    std::shared_ptr<const ApiTransport> &transport;
    std::shared_ptr<AccountSession> &session;
    std::shared_ptr<ApiClient> &api;
};
inline void signInOwner(ScopedChannelRegistry &channels, FakeService &service, SignedInOwner out)
{
    OfflineCache::resetForTesting();
    OfflineState::markOnline();
    DesktopNetworkPrefs::bypassProxy().set(true);
    registerNativeHttpChannel(channels.registry);
    ASSERT_TRUE(service.isRunning());
    out.owner = &service.accounts().createAccount(QStringLiteral("owner@example.cn"), QStringLiteral("password-1"),
                                                  QStringLiteral("岚主"));
    out.transport =
        std::make_shared<ApiTransport>(AppConfig::parse(service.baseUrl()), std::make_shared<NativeUrlSessionClient>());
    out.session = std::make_shared<AccountSession>();
    out.session->token = service.accounts().issueTokens(out.owner->id).accessToken;
    out.session->userId = out.owner->id;
    out.api = std::make_shared<ApiClient>(out.session, out.transport);
    runUntil(OfflineCache::ensureLoaded());
}

class FeatureTest : public TempHomeTest {
protected:
    void SetUp() override { signInOwner(channels, service, {owner, transport, session, api}); }
    void TearDown() override
    {
        runFor(20);
        OfflineCache::resetForTesting();
        OfflineState::markOnline();
    }

    void signInAs(const FakeAccount &account)
    {
        session->token = service.accounts().issueTokens(account.id).accessToken;
        session->userId = account.id;
    }

    FakeAccount &account(const char *email, const char *name)
    {
        return service.accounts().createAccount(QString::fromUtf8(email), QStringLiteral("password-1"),
                                                QString::fromUtf8(name));
    }

    // Seeds a cached GET answer for the signed-in user.
    void seed(const QString &path, const QueryParams &query = {})
    {
        api->seedCache(path, JsonBody::parse(std::string_view(R"({"seeded":true})")), query);
        runFor(5);
    }
    bool cached(const QString &path, const QueryParams &query = {}) const { return !api->peek(path, query).isNone(); }

    // The cached answers a repository test watches, by name: seeded before an
    // operation, then the ones it made the repository forget.
    struct CacheKey {
        QString path;
        QueryParams query;
        std::string name;
    };
    virtual std::vector<CacheKey> cacheKeys() const { return {}; }
    void seedAll()
    {
        for (const CacheKey &k : cacheKeys())
            seed(k.path, k.query);
    }
    // One repository operation as a table row: what it sends and what it forgets.
    struct RequestRow {
        const char *name;
        std::function<void()> run;
        const char *method;
        std::function<QString()> path;
        const char *query;
        std::string body; // compact JSON, or "none"; empty: not checked
        std::set<std::string> forgets;
    };
    // Runs each row after seeding every watched cache key and checks the request it sent.
    void expectRequests(const std::vector<RequestRow> &rows)
    {
        for (const RequestRow &row : rows) {
            SCOPED_TRACE(row.name);
            seedAll();
            row.run();
            const FakeRequest r = last();
            EXPECT_EQ(r.method, QByteArray(row.method));
            EXPECT_EQ(r.path, row.path());
            EXPECT_EQ(r.rawQuery.toStdString(), std::string(row.query));
            if (!row.body.empty()) {
                EXPECT_EQ(bodyText(r), row.body);
            }
            EXPECT_EQ(forgotten(), row.forgets);
        }
    }

    std::set<std::string> forgotten() const
    {
        std::set<std::string> out;
        for (const CacheKey &k : cacheKeys()) {
            if (!cached(k.path, k.query))
                out.insert(k.name);
        }
        return out;
    }

    // The last request to the service, for assertions.
    FakeRequest last() const
    {
        const auto r = service.lastRequest();
        return r ? *r : FakeRequest();
    }
    static std::string bodyText(const FakeRequest &r)
    {
        if (r.body.isEmpty())
            return "none";
        return boost::json::serialize(boost::json::parse(r.body.toStdString()));
    }

    ScopedChannelRegistry channels;
    FakeService service;
    FakeAccount *owner = nullptr;
    std::shared_ptr<const ApiTransport> transport;
    std::shared_ptr<AccountSession> session;
    std::shared_ptr<ApiClient> api;
};

// The failure of a task as an ApiException (the test fails otherwise).
template <typename T> ApiException apiFailure(QCoro::Task<T> task)
{
    try {
        runUntil(std::move(task));
    } catch (const ApiException &e) {
        return e;
    } catch (const std::exception &e) {
        ADD_FAILURE() << "not an ApiException: " << e.what();
        return ApiException(QStringLiteral("OTHER"), QString::fromUtf8(e.what()));
    }
    ADD_FAILURE() << "the task succeeded";
    return ApiException(QStringLiteral("NONE"), QString());
}

// Reads a JSON text with a record reader: the reader's format message, or
// empty text when it succeeds (then `use` sees the record).
template <typename Reader, typename Use = std::nullptr_t>
QString readFailure(std::string_view json, Reader reader, Use use = nullptr)
{
    const JsonDocument doc = JsonDocument::parse(json);
    try {
        auto record = reader(jsonMap(doc.root(), "root"));
        if constexpr (!std::is_same_v<Use, std::nullptr_t>)
            use(record);
    } catch (const JsonFormatException &e) {
        return e.message();
    }
    return QString();
}

} // namespace orvane::test
