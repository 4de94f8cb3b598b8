/*
 * Turns a pair of session tokens into one JSON text and keeps it in a secret store under a fixed
 * service and an account made from the session file's path. Writing encodes before it calls the
 * store; reading decodes what the store returned.
 */
#include "core/keychain/session_token_keychain.h"

#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "core/json/json_write.h"

#include <QDir>
#include <QFileInfo>
#include <boost/json.hpp>

namespace orvane {

// Two spellings of one path must give one account: "/a/b/../s.json" becomes "/a/s.json". Symbolic
// links are not resolved, so a linked path is another account.
SessionTokenKeychain::SessionTokenKeychain(const QString &sessionFilePath, SecretStore *store)
    : m_account(QDir::cleanPath(QFileInfo(sessionFilePath).absoluteFilePath())), m_store(store)
{}

SecretStore &SessionTokenKeychain::store() const
{
    // Looked up at each operation, so without a store of its own this object follows a later
    // setInstance().
    return m_store ? *m_store : SecretStore::instance();
}

QString SessionTokenKeychain::encode(const SessionTokens &tokens)
{
    boost::json::object o;
    o["accessToken"] = tokens.accessToken.toStdString();
    o["refreshToken"] = tokens.refreshToken.toStdString();
    return QString::fromStdString(writeJson(o));
}

std::optional<SessionTokens> SessionTokenKeychain::decode(const QString &text)
{
    try {
        const JsonDocument doc = JsonDocument::parse(text.toUtf8());
        const JsonObject o = jsonMap(doc.root(), "sessionTokens");
        SessionTokens tokens;
        tokens.accessToken = jsonString(field(o, "accessToken"), "sessionTokens.accessToken");
        tokens.refreshToken = jsonString(field(o, "refreshToken"), "sessionTokens.refreshToken");
        return tokens;
    } catch (const JsonParseException &) {
        return std::nullopt;
    } catch (const JsonFormatException &) {
        return std::nullopt;
    }
}

QCoro::Task<std::optional<SessionTokens>> SessionTokenKeychain::read()
{
    // Members are used only before the suspension, since decode() is static. The store must
    // outlive the operation.
    SecretStore &target = store();
    const QString account = m_account;
    std::optional<QString> text = co_await target.read(service, account);
    if (!text)
        co_return std::nullopt;
    // An unreadable item looks like a missing one to the caller; a keychain failure arrives as an
    // exception.
    co_return decode(*text);
}

QCoro::Task<> SessionTokenKeychain::write(SessionTokens tokens)
{
    SecretStore &target = store();
    const QString account = m_account;
    const QString text = encode(tokens);
    co_await target.write(service, account, text);
}

QCoro::Task<> SessionTokenKeychain::remove()
{
    SecretStore &target = store();
    const QString account = m_account;
    co_await target.remove(service, account);
}

} // namespace orvane
