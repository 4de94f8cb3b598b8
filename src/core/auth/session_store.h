#pragma once

#include "core/auth/auth_session.h"
#include "core/auth/install_fingerprint_reader.h"

#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

class AppLogger;
class SecretStore;

// Reads, writes and deletes the session file (session.json).
//
// The file holds the stored form of the session without its two tokens, plus
// `installFingerprint` whenever the fingerprint reader yields one; the tokens
// live in the session's keychain item (SessionTokenKeychain), written before
// the file and deleted with it. A file that still carries the tokens is read
// with them; the next write leaves them out. The folder is mode 700, the file
// 600, and each write replaces the file in one rename.
//
// A file written by another installation (an enforced fingerprint that does
// not match) is not trusted: read() then resets the local sign-in state and
// the first-launch guides and yields none.
//
// Operations of one store run one after another in call order, so a clear()
// issued while a write() is still storing its tokens cannot be undone by that
// write. A store may be destroyed while its operations are still running.
class SessionStore {
public:
    // filePath: normally AppPaths::sessionFilePath(). secrets: the keychain to
    // keep the tokens in; null means the process-wide SecretStore.
    explicit SessionStore(QString filePath, InstallFingerprintReader fingerprintReader = readInstallFingerprint,
                          AppLogger *logger = nullptr, SecretStore *secrets = nullptr);
    ~SessionStore();
    SessionStore(const SessionStore &) = delete;
    SessionStore &operator=(const SessionStore &) = delete;

    const QString &filePath() const;

    // The stored session, or none: no file, an untrusted, malformed or
    // unreadable file, or an expired refresh token. Malformed and untrusted
    // files are deleted; unreadable ones stay.
    QCoro::Task<std::optional<AuthSession>> read();
    // Fails (after logging "写入会话文件失败") when the tokens or the file
    // cannot be stored.
    QCoro::Task<> write(AuthSession session);
    // Deletes the file and the keychain item; never fails.
    QCoro::Task<> clear();

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace orvane
