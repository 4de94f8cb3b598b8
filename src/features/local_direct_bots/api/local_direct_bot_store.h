#pragma once

// The private store of on-device bots for one signed-in user: the standalone
// bots, each one's private thread, each bot's hall session and the hall bots'
// credentials. Files hold nothing secret: bot tokens and model keys live in
// the keychain behind LocalDirectSecretStore.
//
// Layout under <app support>/local_direct_bots/<safe user id>/:
//   bots.json, threads/<safe bot id>.json, sessions/<safe bot id>.json,
//   orvane_credentials.json
//
// Every file is written whole to a temporary name beside it, flushed, made
// 600, renamed over the target and the folder synced; folders are 700. Writes
// of one file run one after another, in call order. A file that cannot be read
// is moved aside to "<name>.corrupt" instead of being replaced blindly, and a
// record that cannot be read is skipped on its own (the file is kept aside
// before it is next written). Temporary files that interrupted writes left
// behind are deleted when the store is created.

#include "features/local_direct_bots/api/local_direct_bot_models.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <coroutine>
#include <memory>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace orvane {
class SecretStore;
}

namespace orvane::localdirect {

// A failure of a store write (folder, file or keychain), with a message for the log.
class LocalDirectStoreError : public std::runtime_error {
public:
    explicit LocalDirectStoreError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Secrets by key. read gives none for a missing key and throws when the
// keychain cannot answer: a failed read is not a missing secret.
class LocalDirectSecretStore {
public:
    virtual ~LocalDirectSecretStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

// The system keychain (through the client's keychain layer, so a test's
// in-memory keychain applies): one item per key under one service name.
class PlatformSecretStore final : public LocalDirectSecretStore {
public:
    static inline const QString serviceName = QStringLiteral("orvane_client.local_direct");
    // Null: the process-wide keychain at each call.
    explicit PlatformSecretStore(SecretStore *backend = nullptr) : m_backend(backend) {}
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    SecretStore &backend() const;
    SecretStore *m_backend;
};

// An id made safe for a file name or a keychain key, one id to one name:
// A-Z, a-z, 0-9, "_" and "-" stay; every other UTF-8 byte becomes "%XX"
// (upper-case hex); the empty id becomes "%".
QString safeLocalDirectId(const QString &id);
// The earlier form, with every other character as "_" (not one to one).
QString legacySafeLocalDirectId(const QString &id);

enum class SecretKind { botToken, apiKey };
QString secretKindName(SecretKind kind);

// Hands out turns per key, first come first served: a write of one file
// waits for the writes of that file that started before it.
class PathWriteQueue {
public:
    class Turn {
    public:
        Turn() = default;
        Turn(Turn &&other) noexcept;
        Turn &operator=(Turn &&other) noexcept;
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        ~Turn();

    private:
        friend class PathWriteQueue;
        Turn(std::shared_ptr<struct PathWriteQueueState> state, QString key);
        void release();
        std::shared_ptr<PathWriteQueueState> m_state;
        QString m_key;
    };

    // Awaited as an lvalue: `auto wait = queue.acquire(path); Turn turn = co_await wait;`
    class Acquire {
    public:
        bool await_ready();
        void await_suspend(std::coroutine_handle<> handle);
        Turn await_resume();

    private:
        friend class PathWriteQueue;
        Acquire(std::shared_ptr<PathWriteQueueState> state, QString key);
        std::shared_ptr<PathWriteQueueState> m_state;
        QString m_key;
    };

    PathWriteQueue();
    Acquire acquire(const QString &key);
    // Keys with a write running or waiting.
    qsizetype busyCount() const;

private:
    std::shared_ptr<PathWriteQueueState> m_state;
};

// What a credentials load found besides the map.
struct LocalDirectCredentialsLoad {
    QMap<QString, LocalDirectBotCredential> credentials;
    // "<bot id>/<kind>" of every secret the keychain could not be asked for:
    // unknown, not missing, so a later save must not delete it.
    QSet<QString> unknownSecrets;
    // Bots whose clear-text secret could not be moved into the keychain; the
    // file keeps it until a later load succeeds.
    QStringList migrationFailedBotIds;
};

struct LocalDirectBotsLoad {
    QList<LocalDirectBot> bots;
    QSet<QString> unknownSecrets;
    QStringList migrationFailedBotIds;
};

inline QString secretSlot(const QString &botId, SecretKind kind)
{
    return botId + QLatin1Char('/') + secretKindName(kind);
}

class LocalDirectBotStore {
public:
    // Null: the system keychain.
    explicit LocalDirectBotStore(std::shared_ptr<LocalDirectSecretStore> secrets = nullptr);

    // <app support>/local_direct_bots (throws StateError without HOME).
    static QString baseDirectory();
    // The user's folder; the folder of the earlier safe name is moved to the
    // new name when only it exists and no other user of the store has or had
    // that name.
    static QString userDirectory(const QString &userId);
    static QString secretKey(const QString &userId, const QString &botId, SecretKind kind);

    QCoro::Task<QList<LocalDirectBot>> loadBots(QString userId);
    QCoro::Task<LocalDirectBotsLoad> loadBotsDetailed(QString userId);
    // Writes each bot's key (a blank key deletes it unless it is in
    // unknownSecrets) and then the list without keys.
    QCoro::Task<> saveBots(QString userId, QList<LocalDirectBot> bots, QSet<QString> unknownSecrets = {});

    QCoro::Task<QList<LocalDirectMessage>> loadMessages(QString userId, QString botId);
    QCoro::Task<> saveMessages(QString userId, QString botId, QList<LocalDirectMessage> messages);
    QCoro::Task<> deleteThread(QString userId, QString botId);

    QCoro::Task<std::optional<LocalDirectSessionRecord>> loadSession(QString userId, QString botId);
    QCoro::Task<> saveSession(QString userId, LocalDirectSessionRecord record);
    QCoro::Task<> deleteSession(QString userId, QString botId);

    QCoro::Task<QMap<QString, LocalDirectBotCredential>> loadCredentials(QString userId);
    QCoro::Task<LocalDirectCredentialsLoad> loadCredentialsDetailed(QString userId);
    // Writes the secrets of the credentials named in secretsOf (all when
    // none), skipping a blank secret listed in unknownSecrets, then the file
    // with every credential minus its secrets.
    QCoro::Task<> saveCredentials(QString userId, QMap<QString, LocalDirectBotCredential> credentials,
                                  std::optional<QSet<QString>> secretsOf = std::nullopt,
                                  QSet<QString> unknownSecrets = {});
    // Deletes the bot's botToken and then its apiKey entry.
    QCoro::Task<> deleteCredentialSecrets(QString userId, QString botId);

    LocalDirectSecretStore &secrets() const { return *m_secrets; }

private:
    QString filePath(const QString &userId, const QString &relative) const;
    QString botFilePath(const QString &userId, const QString &folder, const QString &botId,
                        const QStringList &knownBotIds) const;
    QCoro::Task<QStringList> knownBotIds(QString userId);
    QCoro::Task<> writeSecret(QString userId, QString botId, SecretKind kind, QString value, bool keepIfBlank);
    QCoro::Task<std::optional<QString>> readSecret(QString userId, QString botId, SecretKind kind,
                                                   QStringList knownBotIds);
    void writePrivateFile(const QString &userId, const QString &path, const QByteArray &bytes);

    std::shared_ptr<LocalDirectSecretStore> m_secrets;
    PathWriteQueue m_queue;
};

// Moves a file that cannot be read aside, to "<path>.corrupt" (or a name
// with a time stamp when that exists). Returns the new path, or empty. A copy
// is not made again while one of the same content is kept aside.
QString moveAsideCorrupt(const QString &path, bool copyOnly = false);

// Deletes, below baseFolder, the temporary files of writes that never
// finished, last written before `before`. Returns how many were deleted. The
// store runs it when it is created.
int sweepStaleTemporaryFiles(const QString &baseFolder, const QDateTime &before);

} // namespace orvane::localdirect
