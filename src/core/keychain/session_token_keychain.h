#pragma once

#include "core/keychain/secret_store.h"

#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

// The two secrets of a signed-in session.
struct SessionTokens {
    QString accessToken;
    QString refreshToken;
    bool operator==(const SessionTokens &) const = default;
};

// The one keychain item that holds a session's tokens, so that the session
// file can be kept without them. Service "orvane_client"; the account is the
// absolute path of the session file, so that two application folders of one
// user (another HOME) never share or overwrite each other's tokens.
//
// The item's text is JSON: {"accessToken": "...", "refreshToken": "..."}.
// Keychain failures surface as SecretStoreException.
class SessionTokenKeychain {
public:
    static inline const QString service = QStringLiteral("orvane_client");

    // sessionFilePath: the session file whose tokens this item keeps.
    explicit SessionTokenKeychain(const QString &sessionFilePath, SecretStore *store = nullptr);

    const QString &account() const { return m_account; }

    // The stored tokens; none when there is no item or it does not hold both
    // tokens as text (an item of another form is never half-used).
    QCoro::Task<std::optional<SessionTokens>> read();
    // Stores the tokens, replacing what the item held.
    QCoro::Task<> write(SessionTokens tokens);
    // Deletes the item; no item is not an error.
    QCoro::Task<> remove();

    // The item's text for a pair of tokens, and back (none for any other text).
    static QString encode(const SessionTokens &tokens);
    static std::optional<SessionTokens> decode(const QString &text);

private:
    SecretStore &store() const;

    QString m_account;
    SecretStore *m_store;
};

} // namespace orvane
