/*
 * Prepares a chat space inside the running service and gives tests short calls to act in it as a
 * chosen user. SetUp writes accounts, tokens and memberships straight into the service's own
 * objects, while the tests' actions then travel over the network. Users are named by account id
 * throughout: the id selects the access token, which goes into a bearer header for HTTP and into
 * the query for a websocket.
 */
#pragma once

// A space with an owner, an admin and a member (and one outsider), signed in
// over real HTTP and websockets against the fake service's chat resource.

#include "fake_service_fixture.h"

#include "support/fake_service/fake_chat.h"
#include "support/fake_service/routes/attachment_routes.h"

#include <QUrl>
#include <QWebSocket>

namespace orvane::test {

// A client websocket that keeps the JSON frames it receives (heartbeats and hellos left out).
struct ChatSocket {
    ChatSocket()
    {
        // The handler keeps a pointer to this object, so it must stay where it was built; socketOf
        // therefore hands it out by unique_ptr.
        QObject::connect(&ws, &QWebSocket::textMessageReceived, [this](const QString &t) {
            boost::json::value v = boost::json::parse(t.toStdString());
            const std::string_view kind = v.at("kind").as_string();
            if (kind != "hello" && kind != "heartbeat")
                frames.append(v.as_object());
        });
    }
    bool open(const QString &url)
    {
        ws.open(QUrl(url));
        // True once the client side is connected, which says nothing about frames having arrived;
        // tests wait for those separately.
        return waitUntil([&] { return ws.state() == QAbstractSocket::ConnectedState; }, 5000);
    }
    QList<boost::json::object> ofKind(std::string_view kind) const
    {
        QList<boost::json::object> out;
        for (const auto &f : frames) {
            if (f.at("kind").as_string() == kind)
                out.append(f);
        }
        return out;
    }
    QWebSocket ws;
    QList<boost::json::object> frames;
};

class ChatServiceTest : public FakeServiceTest {
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        FakeAccounts &accounts = service->accounts();
        owner = accounts.createAccount("owner@example.com", "pass-owner", "店主").id;
        admin = accounts.createAccount("admin@example.com", "pass-admin", "管理员").id;
        member = accounts.createAccount("member@example.com", "pass-member", "成员").id;
        outsider = accounts.createAccount("outsider@example.com", "pass-out", "路人").id;
        // The outsider gets a token too but is never added to the space, so its requests are
        // signed in yet come from a non-member.
        for (const QString &id : {owner, admin, member, outsider})
            tokens.insert(id, accounts.issueTokens(id).accessToken);
        FakeSpace &space = service->store().createSpace("晨星", *accounts.findById(owner));
        spaceId = space.id;
        service->store().addMember(space, admin, "ADMIN", "管理员");
        service->store().addMember(space, member, "MEMBER", "成员");
        // The hall's conversation id is kept as the default target of sendText.
        hall = chat().hallOf(spaceId).id;
    }

    FakeChat &chat() { return fakeChat(*service); }

    // A null body means that no body is sent, and with it no content type, so a literal JSON null
    // cannot be sent this way. The idempotency-key header is left out when the key is empty.
    HttpResult call(const QByteArray &method, const QString &path, const QString &user,
                    const boost::json::value &body = nullptr, const QByteArray &key = {})
    {
        HeaderList headers{{"authorization", "Bearer " + tokens.value(user).toUtf8()}};
        if (!key.isEmpty())
            headers.append({"idempotency-key", key});
        const QByteArray bytes =
            body.is_null() ? QByteArray() : QByteArray::fromStdString(boost::json::serialize(body));
        return send(method, path, bytes, headers);
    }

    // The data of a 2xx answer.
    boost::json::value data(const HttpResult &r)
    {
        // These checks record a failure but do not stop the test. An answer without a body gives
        // null, and a body without "data" makes at() throw.
        EXPECT_GE(r.status, 200) << r.body.toStdString();
        EXPECT_LT(r.status, 300) << r.body.toStdString();
        if (r.body.isEmpty())
            return nullptr;
        return r.json().at("data");
    }

    // An empty conversation means the hall. The returned object is the answer's data, so this
    // suits only sends that are expected to succeed; use call() to look at a refusal.
    boost::json::object sendText(const QString &user, const QString &text, const QString &conversation = {},
                                 const QByteArray &key = {})
    {
        const HttpResult r =
            call("POST", "/conversations/" + (conversation.isEmpty() ? hall : conversation) + "/messages", user,
                 boost::json::object{{"kind", "TEXT"}, {"text", text.toStdString()}}, key);
        return data(r).as_object();
    }

    std::unique_ptr<ChatSocket> socketOf(const QString &user)
    {
        auto s = std::make_unique<ChatSocket>();
        EXPECT_TRUE(s->open(service->realtimeUrl() + "?token=" + tokens.value(user)));
        return s;
    }

    // A finished attachment in a scope, as if uploaded.
    QString attachment(const QString &scope, const QString &name, const QString &mime, const QByteArray &bytes = "x")
    {
        // Goes directly into the attachment store without a request, and passes the owner's id
        // whichever user the test acts as later.
        return fakeAttachments(*service).add(scope, name, mime, bytes, owner).id;
    }

    QString owner, admin, member, outsider, spaceId, hall;
    QHash<QString, QString> tokens;
};

inline QString text(const boost::json::value &v)
{
    return QString::fromStdString(std::string(v.as_string()));
}

inline boost::json::value js(const QString &s)
{
    return boost::json::value(s.toStdString());
}

// Keeps the order of the page, so a comparison checks sorting as well as content: items with seq
// 7, 6, 5 give the list 7, 6, 5.
inline QList<qint64> seqsOf(const boost::json::value &page)
{
    QList<qint64> out;
    for (const auto &m : page.at("items").as_array())
        out.append(m.at("seq").as_int64());
    return out;
}

} // namespace orvane::test
