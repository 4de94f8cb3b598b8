/*
 * Stores one session in two halves, a JSON file without tokens and a keychain item with them, and
 * joins the halves again on reading. The public methods hand a shared State to readIn, writeIn or
 * clearIn, which wait for a turn in its queue and then run the matching *Locked coroutine. Reading
 * checks the file, then the installation fingerprint, then fetches tokens, and clears both halves
 * when the content is malformed, foreign or expired. Writing stores the tokens first and throws on
 * failure, while clearing only logs.
 */
#include "core/auth/session_store.h"

#include "core/auth/async_flow.h"
#include "core/errors/client_errors.h"
#include "core/json/json_convert.h"
#include "core/json/json_document.h"
#include "core/json/json_write.h"
#include "core/keychain/secret_store.h"
#include "core/keychain/session_token_keychain.h"
#include "core/logging/app_logger.h"
#include "core/platform/private_files.h"
#include "core/storage/app_paths.h"
#include "core/storage/ui_prefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace orvane {

// Everything an operation needs, held by shared_ptr so that each running coroutine keeps it alive
// after the SessionStore itself is gone.
struct SessionStore::State {
    QString path;
    InstallFingerprintReader fingerprintReader;
    AppLogger *logger;
    SessionTokenKeychain keychain;
    detail::SerialQueue queue;

    // A null logger means the process-wide one, looked up at each call.
    AppLogger &log() const { return logger ? *logger : AppLogger::instance(); }
};

namespace {

using StatePtr = std::shared_ptr<SessionStore::State>;

// Rethrows the stored exception to get its type back. The pointer must not be null, because
// rethrowing a null one is undefined; callers test it first.
QString storeFailureText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ClientError &e) {
        return e.toString();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

// Owner-only permissions through the system call (no command runs); a failure
// is only logged, with the system's own error.
void tighten(const StatePtr &s, const QString &path, const char *mode)
{
    QString error;
    // The mode text appears only in the log line; restrictToOwner receives just the path. The
    // caller carries on after a failure, so permissions do not decide whether a write succeeds.
    if (!restrictToOwner(path, &error))
        s->log().warn(QStringLiteral("chmod ") + QLatin1String(mode) + u' ' + path + QStringLiteral(" 失败：") + error);
}

// Folds every way of having no fingerprint into nullopt: an empty reader, a reader that throws,
// and a blank text. Callers can therefore rely on a returned record having a non-blank
// fingerprint.
QCoro::Task<std::optional<InstallFingerprintRecord>> askFingerprint(StatePtr s)
{
    if (!s->fingerprintReader)
        co_return std::nullopt;
    std::optional<InstallFingerprintRecord> record;
    try {
        auto task = s->fingerprintReader();
        record = co_await task;
    } catch (...) {
        record.reset();
    }
    if (record && record->fingerprint.trimmed().isEmpty())
        record.reset();
    co_return record;
}

// The *Locked functions expect the caller to hold the queue turn already. That is why readLocked
// calls this one and not clearIn, which would wait for the turn its own caller is holding.
QCoro::Task<> clearLocked(StatePtr s)
{
    // A file that cannot be deleted is logged and the keychain removal still runs, so one failing
    // half does not keep the other.
    if (QFileInfo::exists(s->path) && !QFile::remove(s->path)) {
        const int osErrno = errno;
        s->log().error(
            QStringLiteral("删除会话文件失败"),
            FileSystemException::fromErrno(QStringLiteral("Cannot delete file"), s->path, osErrno).toString());
    }
    std::exception_ptr failure;
    try {
        co_await s->keychain.remove();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        s->log().error(QStringLiteral("删除会话文件失败"), storeFailureText(failure));
}

// What a reinstallation resets: the sign-in state and the first-launch guides.
QCoro::Task<> freshInstallReset(StatePtr s)
{
    // Session first, then the caches and guides. Each later step has its own try block, so an
    // exception in one does not skip those after it.
    auto clearing = clearLocked(s);
    co_await clearing;
    try {
        QFile::remove(AppPaths::offlineCacheFilePath());
    } catch (...) {
    }
    try {
        QFile::remove(AppPaths::appSupportDirectory() + QStringLiteral("/tours.json"));
    } catch (...) {
    }
    try {
        QDir localHost(AppPaths::localHostRootDirectory());
        if (localHost.exists())
            localHost.removeRecursively();
    } catch (...) {
    }
    try {
        co_await UiPrefs::writeMacOsSetupGuideSeen(false);
    } catch (...) {
    }
}

// The checks run from cheap to costly, and the fingerprint is compared before the keychain is
// touched, so a file from another installation causes no token read. I/O and keychain failures
// return none and keep the file, since they may pass; bad content is cleared.
QCoro::Task<std::optional<AuthSession>> readLocked(StatePtr s)
{
    if (!QFileInfo::exists(s->path))
        co_return std::nullopt;

    QFile file(s->path);
    if (!file.open(QIODevice::ReadOnly)) {
        s->log().error(QStringLiteral("读取会话文件失败"), FileSystemException(file.errorString(), s->path).toString());
        co_return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // The error state is copied before close(), which can reset it.
    const bool readFailed = file.error() != QFileDevice::NoError;
    const QString readError = file.errorString();
    file.close();
    if (readFailed) {
        s->log().error(QStringLiteral("读取会话文件失败"), FileSystemException(readError, s->path).toString());
        co_return std::nullopt;
    }

    // The stored object, as owned JSON (it outlives the awaits below).
    boost::json::object stored;
    // The handlers only record the text, because co_await is not allowed inside a catch block; the
    // clearing happens after it. Two strings keep broken JSON and wrongly shaped JSON apart in the
    // log, though both end in the same cleanup.
    QString corrupt;
    QString invalid;
    try {
        const JsonDocument document = JsonDocument::parse(bytes);
        stored = toBoostObject(jsonMap(document.root(), "session"));
    } catch (const JsonParseException &e) {
        corrupt = e.toString();
    } catch (const JsonFormatException &e) {
        invalid = e.toString();
    }
    if (!corrupt.isEmpty()) {
        s->log().warn(QStringLiteral("会话文件损坏，已删除；需要重新登录"), corrupt);
        {
            auto clearing = clearLocked(s);
            co_await clearing;
        }
        co_return std::nullopt;
    }
    if (!invalid.isEmpty()) {
        s->log().warn(QStringLiteral("会话文件字段不合法，已删除；需要重新登录"), invalid);
        {
            auto clearing = clearLocked(s);
            co_await clearing;
        }
        co_return std::nullopt;
    }

    auto asking = askFingerprint(s);
    const std::optional<InstallFingerprintRecord> fingerprint = co_await asking;
    // A record that is not enforced skips the comparison, so a mismatch then has no effect.
    if (fingerprint && fingerprint->enforce) {
        // Stays empty when the member is missing or not a string. As askFingerprint yields no
        // blank fingerprint, such a file counts as a mismatch under enforcement.
        QString recorded;
        if (const auto *v = stored.if_contains("installFingerprint"); v && v->is_string())
            recorded = QString::fromUtf8(v->as_string().data(), qsizetype(v->as_string().size())).trimmed();
        if (recorded != fingerprint->fingerprint.trimmed()) {
            s->log().info(QStringLiteral("检测到应用已重新安装（安装实例指纹变更），已重置本地登录态与首次引导"));
            auto resetting = freshInstallReset(s);
            co_await resetting;
            co_return std::nullopt;
        }
    }

    // A JSON null counts as absent, the same as a missing key.
    const auto lacks = [&stored](const char *key) {
        const auto *v = stored.if_contains(key);
        return !v || v->is_null();
    };
    // The keychain is asked only when both tokens are absent. A file holding either of them is
    // parsed with what it carries.
    if (lacks("accessToken") && lacks("refreshToken")) {
        std::optional<SessionTokens> tokens;
        std::exception_ptr keychainFailure;
        try {
            tokens = co_await s->keychain.read();
        } catch (...) {
            keychainFailure = std::current_exception();
        }
        if (keychainFailure) {
            // The keychain is the other half of the file: unreadable now, kept for later.
            s->log().error(QStringLiteral("读取会话文件失败"), storeFailureText(keychainFailure));
            co_return std::nullopt;
        }
        // With no keychain item the object goes on unchanged, and fromStorageJson decides whether
        // it is acceptable without tokens.
        if (tokens) {
            stored["accessToken"] = tokens->accessToken.toStdString();
            stored["refreshToken"] = tokens->refreshToken.toStdString();
        }
    }

    std::optional<AuthSession> session;
    try {
        // The merged object is written out and parsed again because fromStorageJson takes the
        // reader's JSON type, not the boost object the tokens were added to.
        const JsonDocument document = JsonDocument::parse(std::string_view(writeJson(stored)));
        session = AuthSession::fromStorageJson(jsonMap(document.root(), "session"));
    } catch (const JsonFormatException &e) {
        invalid = e.toString();
    }
    if (!invalid.isEmpty()) {
        s->log().warn(QStringLiteral("会话文件字段不合法，已删除；需要重新登录"), invalid);
        {
            auto clearing = clearLocked(s);
            co_await clearing;
        }
        co_return std::nullopt;
    }

    // Checked last, since the expiry is known only once the session has been built. An expired
    // refresh token clears both halves, so the next read stops at the missing file.
    if (session->refreshTokenExpired()) {
        s->log().info(QStringLiteral("本机会话的 refresh token 已过期，清除会话文件"));
        {
            auto clearing = clearLocked(s);
            co_await clearing;
        }
        co_return std::nullopt;
    }
    co_return session;
}

// Tokens go to the keychain before the file is replaced. If the keychain refuses them, the
// function throws before the file is touched, so an earlier file keeps its content.
QCoro::Task<> writeLocked(StatePtr s, AuthSession session)
{
    const QString folder = QFileInfo(s->path).absolutePath();
    if (!QDir().mkpath(folder)) {
        const FileSystemException e(QStringLiteral("Cannot create directory"), folder);
        s->log().error(QStringLiteral("写入会话文件失败"), e.toString());
        throw e;
    }
    // Restricts the folder before any session data is written into it.
    tighten(s, folder, "700");

    std::exception_ptr keychainFailure;
    try {
        auto storing = s->keychain.write(SessionTokens{session.accessToken, session.refreshToken});
        co_await storing;
    } catch (...) {
        keychainFailure = std::current_exception();
    }
    if (keychainFailure) {
        s->log().error(QStringLiteral("写入会话文件失败"), storeFailureText(keychainFailure));
        std::rethrow_exception(keychainFailure);
    }

    auto asking = askFingerprint(s);
    const std::optional<InstallFingerprintRecord> fingerprint = co_await asking;
    // The stored form without the two tokens, in its own member order.
    boost::json::object body;
    // The temporary object returned by toStorageJson() lives until the loop ends, so the member
    // references stay valid while they are copied.
    for (const auto &member : session.toStorageJson()) {
        if (member.key() != "accessToken" && member.key() != "refreshToken")
            body.emplace(member.key(), member.value());
    }
    // Recorded even when the reader does not enforce it, so that a later enforced read has
    // something to match. Without a record the member is left out.
    if (fingerprint)
        body["installFingerprint"] = fingerprint->fingerprint.toStdString();
    const std::string text = writeJson(body);

    QString error;
    // The keychain already holds the new tokens here. A failure is reported by throwing and does
    // not roll them back.
    if (!writeFileAtomically(s->path, QByteArray::fromStdString(text), &error)) {
        const FileSystemException e(error, s->path);
        s->log().error(QStringLiteral("写入会话文件失败"), e.toString());
        throw e;
    }
    tighten(s, s->path, "600");
}

QCoro::Task<std::optional<AuthSession>> readIn(StatePtr s)
{
    // The turn is a local, so it is held across every await below until the coroutine finishes.
    // QCoro tasks start running when called, so acquire() is reached during the call, which gives
    // operations their call order.
    auto turn = co_await s->queue.acquire();
    auto task = readLocked(s);
    std::optional<AuthSession> session = co_await task;
    co_return session;
}

QCoro::Task<> writeIn(StatePtr s, AuthSession session)
{
    // The session was taken by value, so it stays valid while this waits for its turn.
    auto turn = co_await s->queue.acquire();
    auto task = writeLocked(s, std::move(session));
    co_await task;
}

QCoro::Task<> clearIn(StatePtr s)
{
    auto turn = co_await s->queue.acquire();
    auto task = clearLocked(s);
    co_await task;
}

} // namespace

// filePath is copied rather than moved because it fills both the path and the keychain wrapper.
// The initializers must follow State's member order.
SessionStore::SessionStore(QString filePath, InstallFingerprintReader fingerprintReader, AppLogger *logger,
                           SecretStore *secrets)
    : m_state(std::make_shared<State>(
          State{filePath, std::move(fingerprintReader), logger, SessionTokenKeychain(filePath, secrets), {}}))
{}

// Drops only this object's share of the state; operations still running hold their own.
SessionStore::~SessionStore() = default;

const QString &SessionStore::filePath() const
{
    // Refers into the shared state, so copy the string if it must outlive the store.
    return m_state->path;
}

QCoro::Task<std::optional<AuthSession>> SessionStore::read()
{
    return readIn(m_state);
}
QCoro::Task<> SessionStore::write(AuthSession session)
{
    return writeIn(m_state, std::move(session));
}
QCoro::Task<> SessionStore::clear()
{
    return clearIn(m_state);
}

} // namespace orvane
