#pragma once

#include "core/platform/platform_channels.h"

#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

// A failure of the system keychain. Its code always contains "keystore", so
// the error model reports it as a storage failure (CLIENT_STORAGE_FAILED).
// The message is the keychain's own description, for the log.
class SecretStoreException : public PlatformException {
public:
    // No keychain service can be reached (no backend, no session bus, no daemon).
    static inline const QString unavailable = QStringLiteral("keystore_unavailable");
    // The keychain refused access (locked, or the user declined).
    static inline const QString accessDenied = QStringLiteral("keystore_access_denied");
    // Any other failure of the keychain.
    static inline const QString failed = QStringLiteral("keystore_failed");

    SecretStoreException(QString code, QString message);
};

// Secrets kept in the system keychain, one text per (service, account) item:
// the Secret Service on Linux, the Keychain on macOS. Every operation fails
// with SecretStoreException; secrets never reach the exception or a log.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // The stored text, or none when there is no such item.
    virtual QCoro::Task<std::optional<QString>> read(QString service, QString account) = 0;
    // Creates the item or replaces what it held.
    virtual QCoro::Task<> write(QString service, QString account, QString secret) = 0;
    // Deletes the item; an item that does not exist is not an error.
    virtual QCoro::Task<> remove(QString service, QString account) = 0;

    // The process-wide store: the system keychain unless a test installed another.
    static SecretStore &instance();
    // Replaces the process-wide store (tests); nullptr restores the system keychain.
    static void setInstance(SecretStore *store);
};

} // namespace orvane
