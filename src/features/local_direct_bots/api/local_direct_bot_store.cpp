/*
 * Keeps a user's local bots, credentials, message threads and session records as JSON files in one
 * private folder per user, with bot tokens and API keys held in the keychain instead of in those
 * files. Loads parse a file, set damaged data aside and fill in secrets from the keychain, moving
 * clear-text ones there on the way. Saves wait for a turn on the file's path, so writes to one
 * file follow one another, and then replace the file by a rename. Names are built from
 * percent-encoded ids; an earlier naming scheme, in which different ids could share a name, is
 * still honoured when the name fits just one owner.
 */
#include "features/local_direct_bots/api/local_direct_bot_store.h"

#include "core/json/json_format_exception.h"
#include "core/json/json_write.h"
#include "core/keychain/secret_store.h"
#include "core/logging/app_logger.h"
#include "core/platform/private_files.h"
#include "core/storage/app_paths.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <boost/json.hpp>

#include <cerrno>
#include <coroutine>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::localdirect {

namespace json = boost::json;

// ---- keychain ----

SecretStore &PlatformSecretStore::backend() const
{
    // A backend set on this object takes precedence; without one the process-wide instance is
    // used.
    return m_backend ? *m_backend : SecretStore::instance();
}

// The key is taken by value because the coroutine may suspend: a reference could outlive the
// caller's string, while a by-value parameter lives in the coroutine frame. The other tasks here
// follow the same rule.
QCoro::Task<std::optional<QString>> PlatformSecretStore::read(QString key)
{
    co_return co_await backend().read(serviceName, key);
}

QCoro::Task<> PlatformSecretStore::write(QString key, QString value)
{
    co_await backend().write(serviceName, key, value);
}

QCoro::Task<> PlatformSecretStore::remove(QString key)
{
    co_await backend().remove(serviceName, key);
}

// ---- safe ids ----

QString safeLocalDirectId(const QString &id)
{
    // A lone percent sign cannot collide with a real id, because below a percent sign is followed
    // by two hex digits. It also keeps an empty id from yielding an empty file name.
    if (id.isEmpty())
        return QStringLiteral("%");
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = id.toUtf8();
    QString out;
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes outside this set, including the dot, the slash and the percent sign itself, are
        // escaped, so two different ids cannot give the same name and an id cannot add a path
        // separator. For example "a.b" becomes "a%2Eb", while "a_b" stays as it is.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
            out.append(QLatin1Char(char(c)));
        } else {
            out.append(QLatin1Char('%'));
            // The high four bits come first, then the low four: 0x2E gives '2' and 'E'.
            out.append(QLatin1Char(hex[c >> 4]));
            out.append(QLatin1Char(hex[c & 0xF]));
        }
    }
    return out;
}

QString legacySafeLocalDirectId(const QString &id)
{
    // The earlier naming replaces each unwanted UTF-16 unit with an underscore, so it loses
    // information: "a.b", "a/b" and "a_b" all become "a_b". That is why callers check for other
    // owners before they use such a name.
    QString out = id;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        const bool keep =
            (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
        if (!keep)
            c = QLatin1Char('_');
    }
    return out;
}

QString secretKindName(SecretKind kind)
{
    // This text becomes the last part of the keychain key, so changing it would leave stored
    // secrets under a key that is no longer looked up.
    return kind == SecretKind::botToken ? QStringLiteral("botToken") : QStringLiteral("apiKey");
}

// ---- write queue ----

struct PathWriteQueueState {
    // Keys whose turn is held, or has been handed to a waiter that has not resumed yet.
    QSet<QString> busy;
    // Suspended coroutines for each key, in order of arrival. Neither container is locked, so
    // acquiring and releasing have to happen on the same thread.
    QHash<QString, std::deque<std::coroutine_handle<>>> waiting;
};

PathWriteQueue::PathWriteQueue() : m_state(std::make_shared<PathWriteQueueState>()) {}

// Counts paths, not coroutines: one holder and three waiters on the same path count as one.
qsizetype PathWriteQueue::busyCount() const
{
    return m_state->busy.size();
}

PathWriteQueue::Turn::Turn(std::shared_ptr<PathWriteQueueState> state, QString key)
    : m_state(std::move(state)), m_key(std::move(key))
{}

// Moving leaves the source without a state, which makes its later release do nothing, so a turn is
// given back once however often it is moved.
PathWriteQueue::Turn::Turn(Turn &&other) noexcept : m_state(std::move(other.m_state)), m_key(std::move(other.m_key)) {}

PathWriteQueue::Turn &PathWriteQueue::Turn::operator=(Turn &&other) noexcept
{
    if (this != &other) {
        // The turn held so far is given back before the new one is taken over. Without the self
        // check above, assigning a turn to itself would give it away.
        release();
        m_state = std::move(other.m_state);
        m_key = std::move(other.m_key);
    }
    return *this;
}

PathWriteQueue::Turn::~Turn()
{
    release();
}

void PathWriteQueue::Turn::release()
{
    if (!m_state)
        return;
    // Moving the pointer into a local marks this turn as released, and keeps the shared state
    // alive until the function ends even if the queue itself is already gone.
    const std::shared_ptr<PathWriteQueueState> state = std::move(m_state);
    auto it = state->waiting.find(m_key);
    // No one is waiting, so the key becomes free. An empty deque can be left behind by an earlier
    // hand-over, and it is erased here so that finished paths do not pile up in the map.
    if (it == state->waiting.end() || it->empty()) {
        if (it != state->waiting.end())
            state->waiting.erase(it);
        state->busy.remove(m_key);
        return;
    }
    // The key stays busy: the turn passes to the first waiter, which resumes
    // from the event loop rather than inside this destructor.
    const std::coroutine_handle<> next = it->front();
    // Say A holds the key and B waits: A's release pops B and leaves the key busy, so a newcomer C
    // queues instead of overtaking B. If no C arrives, B's own release finds the deque empty and
    // frees the key.
    it->pop_front();
    QTimer::singleShot(0, [next] { next.resume(); });
}

PathWriteQueue::Acquire::Acquire(std::shared_ptr<PathWriteQueueState> state, QString key)
    : m_state(std::move(state)), m_key(std::move(key))
{}

bool PathWriteQueue::Acquire::await_ready()
{
    // Returning false suspends the caller and leads to await_suspend. Otherwise the key is marked
    // in this same step, with no suspension between test and insert, so two coroutines cannot both
    // find it free.
    if (m_state->busy.contains(m_key))
        return false;
    m_state->busy.insert(m_key);
    return true;
}

void PathWriteQueue::Acquire::await_suspend(std::coroutine_handle<> handle)
{
    m_state->waiting[m_key].push_back(handle);
}

PathWriteQueue::Turn PathWriteQueue::Acquire::await_resume()
{
    // Reached on both routes with the key already marked busy, either by await_ready or by the
    // releasing turn, so nothing is inserted here. From now on the returned Turn is responsible
    // for freeing it.
    return Turn(m_state, m_key);
}

// Calling this reserves nothing yet; the key is taken when the result is awaited.
PathWriteQueue::Acquire PathWriteQueue::acquire(const QString &key)
{
    return Acquire(m_state, key);
}

// ---- files ----

namespace {

void setMode(const QString &path, mode_t mode)
{
    // A failed mode change does not stop the write.
    (void)::chmod(QFile::encodeName(path).constData(), mode);
}

// A rename changes the folder's entries, and those reach the disk through an fsync of the folder
// itself. This is best effort: a folder that cannot be opened is skipped, since the new file is
// already in place by then.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Only an interrupted call is repeated; any other error ends the loop.
    while (::fsync(fd) != 0 && errno == EINTR) {
    }
    ::close(fd);
}

QString errnoText(const char *what, const QString &path)
{
    // All three values go through one arg call, which substitutes them in a single pass. Chained
    // calls would treat a "%2E" inside an encoded path as a place marker. Call this before
    // anything else can change errno.
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(errno)));
}

// The temporary file sits next to its target, so the final rename stays within one file system.
// Time and random part are both in base 36, whose lowercase output is what the pattern in
// sweepStaleTemporaryFiles expects.
QString tempNameFor(const QString &target)
{
    const qint64 micros = localDirectNow().time_since_epoch().count();
    const quint32 random = QRandomGenerator::system()->bounded(quint32(2147483647));
    return target + QLatin1Char('.') + QString::number(micros, 36) + QLatin1Char('.') + QString::number(random, 36) +
           QStringLiteral(".tmp");
}

// Three outcomes are told apart: a missing file gives none with exists false, a file that cannot
// be opened gives none with exists true, and otherwise the bytes come back, which may be empty.
std::optional<QByteArray> readWholeFile(const QString &path, bool *exists)
{
    QFile f(path);
    *exists = f.exists();
    if (!*exists)
        return std::nullopt;
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

std::optional<json::value> parseJson(const QByteArray &bytes)
{
    boost::system::error_code ec;
    // The overload with an error code reports malformed text without throwing. Empty input is
    // malformed too, so a zero-length file counts as unreadable for the callers.
    json::value v = json::parse(json::string_view(bytes.constData(), size_t(bytes.size())), ec);
    if (ec)
        return std::nullopt;
    return v;
}

QByteArray toBytes(const json::value &v)
{
    const std::string text = writeJson(v);
    return QByteArray(text.data(), qsizetype(text.size()));
}

void warn(const QString &message, const QString &detail = {})
{
    AppLogger::instance().warn(message, detail.isEmpty() ? std::nullopt : std::optional<QString>(detail));
}

} // namespace

namespace {

// A copy of path kept aside earlier with the same content, or empty.
QString sameCopyAside(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    QFile current(path);
    if (!current.open(QIODevice::ReadOnly))
        return {};
    const QByteArray content = current.readAll();
    const QDir folder = info.dir();
    // Matches both forms that moveAsideCorrupt gives, such as "bots.json.corrupt" and
    // "bots.json.<time>.corrupt".
    const QStringList asides = folder.entryList(
        {name + QStringLiteral(".corrupt"), name + QStringLiteral(".*.corrupt")}, QDir::Files | QDir::Hidden);
    for (const QString &aside : asides) {
        QFile kept(folder.filePath(aside));
        // Comparing sizes first avoids reading copies that cannot be equal.
        if (kept.open(QIODevice::ReadOnly) && kept.size() == content.size() && kept.readAll() == content)
            return kept.fileName();
    }
    return {};
}

} // namespace

// With copyOnly the file stays where it is, for a file that is mostly good but has entries that
// were skipped. Otherwise it is renamed, so the next load finds no file and starts empty. Returns
// the path of the kept file, or an empty string when it could not be kept.
QString moveAsideCorrupt(const QString &path, bool copyOnly)
{
    // A file read again unchanged is kept aside once.
    if (copyOnly)
        if (QString kept = sameCopyAside(path); !kept.isEmpty())
            return kept;
    QString aside = path + QStringLiteral(".corrupt");
    // QFile's copy and rename refuse to replace an existing file, so a second, different corrupt
    // file needs a name of its own, made with the time in base 36.
    if (QFileInfo::exists(aside))
        aside = path + QLatin1Char('.') + QString::number(localDirectNow().time_since_epoch().count(), 36) +
                QStringLiteral(".corrupt");
    const bool ok = copyOnly ? QFile::copy(path, aside) : QFile::rename(path, aside);
    if (!ok) {
        warn(QStringLiteral("local direct store: could not keep an unreadable file aside"), path);
        return {};
    }
    // The file kept aside can hold the same clear-text secrets as the original, so it gets
    // owner-only access as well.
    setMode(aside, 0600);
    warn(QStringLiteral("local direct store: unreadable data kept aside"), aside);
    return aside;
}

namespace {

// The store file's JSON root when it is of the kind expected; none when the
// file is missing, and none with the file moved aside when it is unreadable
// or of another kind.
std::optional<json::value> readStoreJson(const QString &path, json::kind expected)
{
    bool exists = false;
    const std::optional<QByteArray> bytes = readWholeFile(path, &exists);
    if (!exists)
        return std::nullopt;
    std::optional<json::value> root = bytes ? parseJson(*bytes) : std::nullopt;
    // A file that exists but could not be opened arrives here too, as an empty root. Well-formed
    // JSON of the wrong kind is treated alike: a bots.json holding an object instead of an array
    // ends up as bots.json.corrupt.
    if (!root || root->kind() != expected) {
        moveAsideCorrupt(path);
        return std::nullopt;
    }
    return root;
}

} // namespace

int sweepStaleTemporaryFiles(const QString &baseFolder, const QDateTime &before)
{
    // The names tempNameFor gives: "<file>.json.<time>.<random>.tmp".
    static const QRegularExpression tempName(QStringLiteral("\\.json\\.[0-9a-z]+\\.[0-9a-z]+\\.tmp$"));
    int removed = 0;
    QDirIterator it(baseFolder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Both conditions have to hold: "bots.json.k3f.9z.tmp" last changed before the cutoff is
        // removed, while the same name changed at or after it may belong to a running write and
        // stays. "bots.json" and "bots.json.corrupt" do not match at all.
        if (!tempName.match(info.fileName()).hasMatch() || info.lastModified() >= before)
            continue;
        if (QFile::remove(path))
            ++removed;
    }
    if (removed > 0)
        warn(QStringLiteral("local direct store: temporary files of interrupted writes removed"),
             QString::number(removed));
    return removed;
}

namespace {

// The user ids whose files this version of the store has written, so that
// a folder or keychain item under an earlier, shared name is not taken for
// another user's.
QString recordedUsersPath()
{
    // The suffix is added to the folder's own path, so the list lies beside the base folder and
    // not among the user folders.
    return LocalDirectBotStore::baseDirectory() + QStringLiteral(".users.json");
}

QStringList recordedUsers()
{
    bool exists = false;
    const std::optional<QByteArray> bytes = readWholeFile(recordedUsersPath(), &exists);
    const std::optional<json::value> root = bytes ? parseJson(*bytes) : std::nullopt;
    // A missing, unreadable or malformed list gives an empty result, and entries that are not
    // strings are passed over.
    QStringList users;
    if (root && root->is_array()) {
        for (const json::value &e : root->get_array())
            if (e.is_string())
                users.append(QString::fromUtf8(e.get_string().data(), qsizetype(e.get_string().size())));
    }
    return users;
}

// Runs with each private file write, but rewrites the list just once per new user because a known
// id returns early. A failure is logged and not thrown, so it does not stop the write that led
// here.
void recordUser(const QString &userId)
{
    QStringList users = recordedUsers();
    if (users.contains(userId))
        return;
    users.append(userId);
    json::array file;
    for (const QString &u : std::as_const(users))
        file.emplace_back(u.toStdString());
    QString error;
    if (!writeFileAtomically(recordedUsersPath(), toBytes(file), &error))
        warn(QStringLiteral("local direct store: the list of users could not be written"), error);
}

// What an earlier version kept under the user's earlier name can be taken
// as theirs when no other user of this store has or had that name.
bool legacyIsOnlyUsers(const QString &userId)
{
    const QString legacy = legacySafeLocalDirectId(userId);
    const QStringList users = recordedUsers();
    for (const QString &other : users) {
        // Both names of the other user are compared, as either may have produced the folder. For
        // "a.b" the earlier name is "a_b"; a recorded user "a_b" owns that name today and "a/b"
        // had it before, so either one makes the answer false.
        if (other != userId && (safeLocalDirectId(other) == legacy || legacySafeLocalDirectId(other) == legacy))
            return false;
    }
    return true;
}

} // namespace

LocalDirectBotStore::LocalDirectBotStore(std::shared_ptr<LocalDirectSecretStore> secrets)
    : m_secrets(secrets ? std::move(secrets) : std::make_shared<PlatformSecretStore>())
{
    // A write interrupted by a crash or a kill leaves its temporary file;
    // none of this process's writes is under way yet.
    try {
        // The cutoff is the present moment, so files changed from now on are left alone. A
        // StateError while finding the base folder is swallowed, and the store is then built
        // without a sweep.
        sweepStaleTemporaryFiles(baseDirectory(), QDateTime::currentDateTimeUtc());
    } catch (const StateError &) {
    }
}

QString LocalDirectBotStore::baseDirectory()
{
    return AppPaths::appSupportDirectory() + QStringLiteral("/local_direct_bots");
}

// Besides building the path, this moves a folder kept under the earlier name to the current one
// the first time the user's path is asked for. If the rename fails the current path is still
// returned, and a later call tries again while that folder does not exist.
QString LocalDirectBotStore::userDirectory(const QString &userId)
{
    const QString base = baseDirectory();
    const QString current = base + QLatin1Char('/') + safeLocalDirectId(userId);
    const QString legacyName = legacySafeLocalDirectId(userId);
    // An empty earlier name would point at the base folder itself, an equal name leaves nothing to
    // move, and an existing current folder must not be replaced.
    if (!legacyName.isEmpty() && legacyName != safeLocalDirectId(userId) && !QFileInfo::exists(current)) {
        const QString legacy = base + QLatin1Char('/') + legacyName;
        if (QFileInfo(legacy).isDir() && legacyIsOnlyUsers(userId))
            QDir().rename(legacy, current);
    }
    return current;
}

QString LocalDirectBotStore::secretKey(const QString &userId, const QString &botId, SecretKind kind)
{
    // Encoded ids contain no dot, so the dots separate the parts without ambiguity. User "a.b"
    // with bot "x1" gives "local_direct.a%2Eb.x1.apiKey".
    return QStringLiteral("local_direct.") + safeLocalDirectId(userId) + QLatin1Char('.') + safeLocalDirectId(botId) +
           QLatin1Char('.') + secretKindName(kind);
}

QString LocalDirectBotStore::filePath(const QString &userId, const QString &relative) const
{
    return userDirectory(userId) + QLatin1Char('/') + relative;
}

// The ids the user's files name, to tell whether an earlier file name
// belonged to exactly one bot.
QCoro::Task<QStringList> LocalDirectBotStore::knownBotIds(QString userId)
{
    // Files that are missing or do not parse are passed over without being moved aside, because
    // this lookup also runs on behalf of threads and sessions.
    QStringList ids;
    const QStringList names{QStringLiteral("bots.json"), QStringLiteral("orvane_credentials.json")};
    for (const QString &name : names) {
        bool exists = false;
        const std::optional<QByteArray> bytes = readWholeFile(filePath(userId, name), &exists);
        if (!bytes)
            continue;
        const std::optional<json::value> v = parseJson(*bytes);
        if (!v)
            continue;
        if (v->is_array()) {
            for (const json::value &e : v->get_array()) {
                if (e.is_object())
                    if (const json::value *id = e.get_object().if_contains("id"); id && id->is_string())
                        ids.append(QString::fromUtf8(id->get_string().data(), qsizetype(id->get_string().size())));
            }
        } else if (v->is_object()) {
            for (const auto &kv : v->get_object()) {
                // Both the entry's key and its inner botId are collected, since they can differ
                // and either may have given a file its earlier name. Repeats are removed at the
                // end.
                ids.append(QString::fromUtf8(kv.key().data(), qsizetype(kv.key().size())));
                if (kv.value().is_object())
                    if (const json::value *id = kv.value().get_object().if_contains("botId"); id && id->is_string())
                        ids.append(QString::fromUtf8(id->get_string().data(), qsizetype(id->get_string().size())));
            }
        }
    }
    ids.removeDuplicates();
    co_return ids;
}

namespace {
// The earlier name of botId's file can be read as botId's own when no other
// known bot had that name.
bool legacyIsOnlyBots(const QString &botId, const QStringList &known)
{
    const QString legacy = legacySafeLocalDirectId(botId);
    for (const QString &other : known) {
        // For "x.1" the earlier name is "x_1". A known bot "x_1" or "x/1" has that name too, so
        // the file could be theirs and is not claimed.
        if (other != botId && (legacySafeLocalDirectId(other) == legacy || other == legacy))
            return false;
    }
    return true;
}
} // namespace

// Gives the path to read from, not the one to write to. For bot "x.1" in threads that is
// "x%2E1.json" if it exists, else "x_1.json" if it exists and can be no other known bot's, else
// the first name again, for a file yet to be made.
QString LocalDirectBotStore::botFilePath(const QString &userId, const QString &folder, const QString &botId,
                                         const QStringList &knownBotIds) const
{
    const QString current = filePath(userId, folder + QLatin1Char('/') + safeLocalDirectId(botId) + ".json");
    const QString legacyName = legacySafeLocalDirectId(botId);
    if (legacyName == safeLocalDirectId(botId) || QFileInfo::exists(current))
        return current;
    const QString legacy = filePath(userId, folder + QLatin1Char('/') + legacyName + ".json");
    if (QFileInfo::exists(legacy) && legacyIsOnlyBots(botId, knownBotIds))
        return legacy;
    return current;
}

// Replaces the file as a whole: the bytes go into a new temporary file, which is then renamed over
// the target. A failure before the rename leaves the old content untouched and throws
// LocalDirectStoreError. Nothing here suspends, so the caller's turn covers all of it.
void LocalDirectBotStore::writePrivateFile(const QString &userId, const QString &path, const QByteArray &bytes)
{
    const QString base = baseDirectory();
    const QString user = userDirectory(userId);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw LocalDirectStoreError(QStringLiteral("local direct store: cannot create ") + folder);
    recordUser(userId);
    // mkpath creates folders with the default permissions, so they are narrowed afterwards, before
    // any content is written.
    setMode(base, 0700);
    setMode(user, 0700);
    // For bots.json the folder is the user folder just handled; threads and sessions have a
    // subfolder that needs its own mode.
    if (QDir(folder) != QDir(user))
        setMode(folder, 0700);

    const QString temp = tempNameFor(path);
    const QByteArray nativeTemp = QFile::encodeName(temp);
    // O_EXCL makes the call fail if the name already exists, so an existing file or link is not
    // written through, and the mode keeps the file private from its creation.
    const int fd = ::open(nativeTemp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw LocalDirectStoreError(errnoText("open", temp));
    const bool written = writePrivateFd(fd, {QByteArrayView(bytes)}, true);
    // The text is taken before close, which could change errno. The rename branch below does the
    // same before unlink.
    const QString writeError = written ? QString() : errnoText("write", temp);
    ::close(fd);
    if (!written) {
        ::unlink(nativeTemp.constData());
        throw LocalDirectStoreError(writeError);
    }
    // The umask can take bits away from the mode given to open, so it is set again explicitly.
    setMode(temp, 0600);
    if (::rename(nativeTemp.constData(), QFile::encodeName(path).constData()) != 0) {
        const QString error = errnoText("rename", path);
        ::unlink(nativeTemp.constData());
        throw LocalDirectStoreError(error);
    }
    setMode(path, 0600);
    syncFolder(folder);
}

// ---- secrets ----

QCoro::Task<> LocalDirectBotStore::writeSecret(QString userId, QString botId, SecretKind kind, QString value,
                                               bool keepIfBlank)
{
    const QString key = secretKey(userId, botId, kind);
    // Whitespace alone counts as blank, but a value that is not blank is stored untrimmed. A blank
    // value deletes the item unless keepIfBlank is set, which callers use for secrets whose stored
    // state they could not read.
    if (!value.trimmed().isEmpty()) {
        co_await m_secrets->write(key, value);
    } else if (!keepIfBlank) {
        co_await m_secrets->remove(key);
    }
}

// The stored secret, or none when there is none; throws when the keychain
// cannot answer. A secret kept under the key's earlier name is moved to the
// new key when that earlier name was only this bot's.
QCoro::Task<std::optional<QString>> LocalDirectBotStore::readSecret(QString userId, QString botId, SecretKind kind,
                                                                    QStringList knownBotIds)
{
    const QString key = secretKey(userId, botId, kind);
    std::optional<QString> value = co_await m_secrets->read(key);
    // An empty stored value is treated like a missing one, so the earlier key still gets its
    // chance.
    if (value && !value->isEmpty())
        co_return value;
    const QString legacyKey = QStringLiteral("local_direct.") + legacySafeLocalDirectId(userId) + QLatin1Char('.') +
                              legacySafeLocalDirectId(botId) + QLatin1Char('.') + secretKindName(kind);
    // The earlier key joins two lossy names, so both the bot and the user have to be its sole
    // possible owner. If the two keys are equal, the read above has already answered.
    if (legacyKey == key || !legacyIsOnlyBots(botId, knownBotIds) || !legacyIsOnlyUsers(userId))
        co_return value;
    std::optional<QString> legacy = co_await m_secrets->read(legacyKey);
    if (legacy && !legacy->isEmpty()) {
        try {
            // Writing before removing means that a failure between the two leaves the secret in at
            // least one place. If just the removal fails, both items exist and the next read finds
            // the new one first. The caller gets the secret either way.
            co_await m_secrets->write(key, *legacy);
            co_await m_secrets->remove(legacyKey);
        } catch (const std::exception &) {
            warn(QStringLiteral("local direct store: a keychain item could not be renamed; it is kept under its "
                                "earlier name"));
        }
        co_return legacy;
    }
    co_return value;
}

QCoro::Task<> LocalDirectBotStore::deleteCredentialSecrets(QString userId, QString botId)
{
    // An exception here leaves the API key untouched, so after a failure either secret may still
    // be stored.
    co_await m_secrets->remove(secretKey(userId, botId, SecretKind::botToken));
    co_await m_secrets->remove(secretKey(userId, botId, SecretKind::apiKey));
}

// ---- credentials ----

QCoro::Task<QMap<QString, LocalDirectBotCredential>> LocalDirectBotStore::loadCredentials(QString userId)
{
    // The sets of unknown and unmigrated secrets are dropped here. Code that means to save the
    // result again needs loadCredentialsDetailed, because without the unknown set a blank value
    // deletes its keychain item.
    LocalDirectCredentialsLoad load = co_await loadCredentialsDetailed(userId);
    co_return load.credentials;
}

QCoro::Task<LocalDirectCredentialsLoad> LocalDirectBotStore::loadCredentialsDetailed(QString userId)
{
    LocalDirectCredentialsLoad out;
    const QString path = filePath(userId, QStringLiteral("orvane_credentials.json"));
    std::optional<json::value> root = readStoreJson(path, json::kind::object);
    if (!root)
        co_return out;

    struct Entry {
        LocalDirectBotCredential credential;
        // The file's own values are kept apart, because the credential's fields are overwritten
        // below with the result.
        QString fileToken;
        QString fileKey;
    };
    QList<Entry> entries;
    bool skipped = false;
    for (const auto &kv : root->get_object()) {
        if (!kv.value().is_object()) {
            skipped = true;
            continue;
        }
        try {
            Entry e{LocalDirectBotCredential::fromJson(kv.value().get_object()), {}, {}};
            if (e.credential.botId.isEmpty())
                continue;
            e.fileToken = e.credential.botToken;
            e.fileKey = e.credential.apiKey;
            entries.append(std::move(e));
        } catch (const JsonFormatException &) {
            skipped = true;
        }
    }
    // Copied and not moved: knownBotIds still reads the file below, and a later save rewrites it
    // without the skipped entries, so this is the time to preserve them.
    if (skipped)
        moveAsideCorrupt(path, true);
    // The entries hold all that is needed from here on, so the parsed tree is not kept across the
    // awaits below.
    root.reset();

    const QStringList known = co_await knownBotIds(userId);
    // These two flags decide whether the file may be rewritten without secrets. A token moved into
    // the keychain sets the first and leaves the second true; if its keychain read or write
    // throws, the second turns false and the clear text stays in the file.
    bool fileHeldSecret = false;
    bool everySecretSafe = true;
    for (Entry &e : entries) {
        for (int k = 0; k < 2; ++k) {
            const SecretKind kind = k == 0 ? SecretKind::botToken : SecretKind::apiKey;
            const QString fileValue = kind == SecretKind::botToken ? e.fileToken : e.fileKey;
            if (!fileValue.isEmpty())
                fileHeldSecret = true;
            std::optional<QString> stored;
            bool readFailed = false;
            try {
                stored = co_await readSecret(userId, e.credential.botId, kind, known);
            } catch (const std::exception &) {
                readFailed = true;
            }
            // A non-empty keychain value wins over the file, the file's value is used and moved
            // when the keychain has none, and a failed read falls back to the file without
            // touching the keychain.
            QString value;
            if (readFailed) {
                // Unknown, not missing: keep what the file says for this load,
                // and neither delete nor overwrite the keychain item later.
                out.unknownSecrets.insert(secretSlot(e.credential.botId, kind));
                value = fileValue;
                if (!fileValue.isEmpty())
                    everySecretSafe = false;
            } else if (stored && !stored->isEmpty()) {
                value = *stored;
            } else if (!fileValue.isEmpty()) {
                value = fileValue;
                try {
                    co_await m_secrets->write(secretKey(userId, e.credential.botId, kind), fileValue);
                } catch (const std::exception &) {
                    everySecretSafe = false;
                    // Token and API key of one bot can both fail, and the bot is to be listed
                    // once.
                    if (!out.migrationFailedBotIds.contains(e.credential.botId))
                        out.migrationFailedBotIds.append(e.credential.botId);
                    warn(QStringLiteral("local direct store: a clear-text secret could not be moved into the "
                                        "keychain; it stays in the file until the next load"),
                         e.credential.botId);
                }
            }
            if (kind == SecretKind::botToken)
                e.credential.botToken = value;
            else
                e.credential.apiKey = value;
        }
        // Keyed by botId and not by the file's own key, so of two entries with the same botId the
        // later one remains.
        out.credentials.insert(e.credential.botId, e.credential);
    }

    if (fileHeldSecret && everySecretSafe) {
        try {
            // An empty set is not the same as no set: it means that no bot's secrets are written
            // and just the file is replaced, whereas nullopt would write them all again.
            const QSet<QString> fileOnly;
            // The load holds no turn while it awaits this, because saveCredentials waits for one
            // on the same path and could not get it. If the save fails, the old file remains and
            // the next load tries again.
            co_await saveCredentials(userId, out.credentials, fileOnly, out.unknownSecrets);
        } catch (const std::exception &) {
        }
    }
    co_return out;
}

// Replaces the whole file, so a bot left out of the map disappears from it, while its keychain
// items stay until they are deleted separately. The set of unknown secrets has to come from the
// load that produced the map.
QCoro::Task<> LocalDirectBotStore::saveCredentials(QString userId, QMap<QString, LocalDirectBotCredential> credentials,
                                                   std::optional<QSet<QString>> secretsOf, QSet<QString> unknownSecrets)
{
    const QString path = filePath(userId, QStringLiteral("orvane_credentials.json"));
    PathWriteQueue::Acquire wait = m_queue.acquire(path);
    // The turn has to be a named variable: it is given back when it is destroyed, so it covers the
    // keychain calls and the file write up to the end of the function, exceptions included.
    PathWriteQueue::Turn turn = co_await wait;
    json::object file;
    for (auto it = credentials.cbegin(); it != credentials.cend(); ++it) {
        const LocalDirectBotCredential &c = it.value();
        if (!secretsOf || secretsOf->contains(it.key())) {
            // Secrets go first. If the keychain throws, the function ends before the file is
            // replaced, so clear text in the old file is not lost.
            co_await writeSecret(userId, c.botId, SecretKind::botToken, c.botToken,
                                 unknownSecrets.contains(secretSlot(c.botId, SecretKind::botToken)));
            co_await writeSecret(userId, c.botId, SecretKind::apiKey, c.apiKey,
                                 unknownSecrets.contains(secretSlot(c.botId, SecretKind::apiKey)));
        }
        json::object o = c.toJson();
        // toJson may include the secrets, so both are taken out before the object goes into the
        // file.
        o.erase("botToken");
        o.erase("apiKey");
        file[it.key().toStdString()] = std::move(o);
    }
    writePrivateFile(userId, path, toBytes(file));
}

// ---- standalone bots ----

QCoro::Task<QList<LocalDirectBot>> LocalDirectBotStore::loadBots(QString userId)
{
    LocalDirectBotsLoad load = co_await loadBotsDetailed(userId);
    co_return load.bots;
}

QCoro::Task<LocalDirectBotsLoad> LocalDirectBotStore::loadBotsDetailed(QString userId)
{
    LocalDirectBotsLoad out;
    const QString path = filePath(userId, QStringLiteral("bots.json"));
    std::optional<json::value> root = readStoreJson(path, json::kind::array);
    if (!root)
        co_return out;
    QList<QPair<LocalDirectBot, QString>> entries;
    bool skipped = false;
    for (const json::value &e : root->get_array()) {
        if (!e.is_object()) {
            skipped = true;
            continue;
        }
        try {
            LocalDirectBot b = LocalDirectBot::fromJson(e.get_object());
            // Copied before the bot is moved into the list on the next line.
            const QString fileKey = b.apiKey;
            entries.append({std::move(b), fileKey});
        } catch (const JsonFormatException &) {
            skipped = true;
        }
    }
    if (skipped)
        moveAsideCorrupt(path, true);
    root.reset();

    const QStringList known = co_await knownBotIds(userId);
    bool fileHeldKey = false;
    bool everyKeySafe = true;
    for (auto &[bot, fileKey] : entries) {
        if (!fileKey.isEmpty())
            fileHeldKey = true;
        std::optional<QString> stored;
        bool readFailed = false;
        try {
            stored = co_await readSecret(userId, bot.id, SecretKind::apiKey, known);
        } catch (const std::exception &) {
            readFailed = true;
        }
        // The bot keeps the key it got from the file, possibly an empty one, and the slot is
        // marked so that a later save with a blank key does not delete an item that may well
        // exist.
        if (readFailed) {
            out.unknownSecrets.insert(secretSlot(bot.id, SecretKind::apiKey));
            if (!fileKey.isEmpty())
                everyKeySafe = false;
        } else if (stored && !stored->isEmpty()) {
            bot.apiKey = *stored;
        } else if (!fileKey.isEmpty()) {
            try {
                co_await m_secrets->write(secretKey(userId, bot.id, SecretKind::apiKey), fileKey);
            } catch (const std::exception &) {
                everyKeySafe = false;
                out.migrationFailedBotIds.append(bot.id);
                warn(QStringLiteral("local direct store: a clear-text model key could not be moved into the "
                                    "keychain; it stays in the file until the next load"),
                     bot.id);
            }
        } else {
            bot.apiKey.clear();
        }
        out.bots.append(bot);
    }
    // Same rule as for credentials: the file loses its clear-text keys once all of them are known
    // to be in the keychain.
    if (fileHeldKey && everyKeySafe) {
        try {
            QSet<QString> unknown = out.unknownSecrets;
            // Only the file is rewritten: every key is in the keychain already.
            for (const LocalDirectBot &b : std::as_const(out.bots))
                unknown.insert(secretSlot(b.id, SecretKind::apiKey));
            QList<LocalDirectBot> keyless;
            for (LocalDirectBot b : std::as_const(out.bots)) {
                b.apiKey.clear();
                keyless.append(b);
            }
            // The keyless copies go to the file, while the list being returned still has its keys.
            co_await saveBots(userId, keyless, unknown);
        } catch (const std::exception &) {
        }
    }
    co_return out;
}

// The list is the complete new content, in its order. A key that is not blank is written to the
// keychain on each save, and a blank one removes the item unless its slot is in unknownSecrets.
QCoro::Task<> LocalDirectBotStore::saveBots(QString userId, QList<LocalDirectBot> bots, QSet<QString> unknownSecrets)
{
    const QString path = filePath(userId, QStringLiteral("bots.json"));
    PathWriteQueue::Acquire wait = m_queue.acquire(path);
    PathWriteQueue::Turn turn = co_await wait;
    json::array file;
    for (const LocalDirectBot &b : std::as_const(bots)) {
        co_await writeSecret(userId, b.id, SecretKind::apiKey, b.apiKey,
                             unknownSecrets.contains(secretSlot(b.id, SecretKind::apiKey)));
        json::object o = b.toJson();
        o.erase("apiKey");
        file.push_back(std::move(o));
    }
    writePrivateFile(userId, path, toBytes(file));
}

// ---- threads ----

QCoro::Task<QList<LocalDirectMessage>> LocalDirectBotStore::loadMessages(QString userId, QString botId)
{
    const QStringList known = co_await knownBotIds(userId);
    // This may be the file under the earlier name. Loading leaves it there; the next save moves
    // the thread to the current name. No turn is needed, as the rename in writePrivateFile shows a
    // reader either the old file or the new one.
    const QString path = botFilePath(userId, QStringLiteral("threads"), botId, known);
    QList<LocalDirectMessage> out;
    const std::optional<json::value> root = readStoreJson(path, json::kind::array);
    if (!root)
        co_return out;
    bool skipped = false;
    out.reserve(qsizetype(root->get_array().size()));
    for (const json::value &e : root->get_array()) {
        if (!e.is_object()) {
            skipped = true;
            continue;
        }
        try {
            // A damaged message costs just itself: the rest of the thread loads in order, and the
            // whole file is copied aside after the loop.
            out.append(LocalDirectMessage::fromJson(e.get_object()));
        } catch (const JsonFormatException &) {
            skipped = true;
        }
    }
    if (skipped)
        moveAsideCorrupt(path, true);
    co_return out;
}

QCoro::Task<> LocalDirectBotStore::saveMessages(QString userId, QString botId, QList<LocalDirectMessage> messages)
{
    const QStringList known = co_await knownBotIds(userId);
    const QString path = filePath(userId, QStringLiteral("threads/") + safeLocalDirectId(botId) + ".json");
    // Has to be worked out before the write. Afterwards the current file exists, botFilePath would
    // return that one, and the file under the earlier name would be left behind.
    const QString readPath = botFilePath(userId, QStringLiteral("threads"), botId, known);
    // The queue key is the current path even when the old content lies under the earlier name, so
    // saves and deletes of one thread share a single queue.
    PathWriteQueue::Acquire wait = m_queue.acquire(path);
    PathWriteQueue::Turn turn = co_await wait;
    json::array file;
    file.reserve(size_t(messages.size()));
    for (const LocalDirectMessage &m : std::as_const(messages))
        file.push_back(m.toJson());
    writePrivateFile(userId, path, toBytes(file));
    // Removed after the new file is in place, so a failed write still leaves the old thread. If a
    // save that held the turn before has removed it already, this does nothing.
    if (readPath != path)
        QFile::remove(readPath);
}

QCoro::Task<> LocalDirectBotStore::deleteThread(QString userId, QString botId)
{
    const QStringList known = co_await knownBotIds(userId);
    const QString path = filePath(userId, QStringLiteral("threads/") + safeLocalDirectId(botId) + ".json");
    const QString readPath = botFilePath(userId, QStringLiteral("threads"), botId, known);
    PathWriteQueue::Acquire wait = m_queue.acquire(path);
    PathWriteQueue::Turn turn = co_await wait;
    // The file under the earlier name has to go too when it is the one in use, or the next load
    // would fall back to it and bring the thread back.
    const QStringList paths{path, readPath};
    for (const QString &p : paths) {
        // A missing file counts as deleted. This also covers the case where both paths are equal:
        // the second pass finds nothing and does not throw.
        if (QFileInfo::exists(p) && !QFile::remove(p))
            throw LocalDirectStoreError(QStringLiteral("local direct store: cannot delete ") + p);
    }
}

// ---- sessions ----

QCoro::Task<std::optional<LocalDirectSessionRecord>> LocalDirectBotStore::loadSession(QString userId, QString botId)
{
    const QStringList known = co_await knownBotIds(userId);
    const QString path = botFilePath(userId, QStringLiteral("sessions"), botId, known);
    bool exists = false;
    const std::optional<QByteArray> bytes = readWholeFile(path, &exists);
    if (!exists)
        co_return std::nullopt;
    const std::optional<json::value> root = bytes ? parseJson(*bytes) : std::nullopt;
    if (root && root->is_object()) {
        try {
            // A record is accepted whole or not at all. JSON of another kind, text that does not
            // parse and fields that fromJson rejects all fall through to the move below, and the
            // caller sees no session, as if none had been saved.
            co_return LocalDirectSessionRecord::fromJson(root->get_object());
        } catch (const JsonFormatException &) {
        }
    }
    moveAsideCorrupt(path);
    co_return std::nullopt;
}

QCoro::Task<> LocalDirectBotStore::saveSession(QString userId, LocalDirectSessionRecord record)
{
    const QStringList known = co_await knownBotIds(userId);
    const QString path = filePath(userId, QStringLiteral("sessions/") + safeLocalDirectId(record.botId) + ".json");
    // Looked up before the write for the same reason as in saveMessages. The bot id comes from the
    // record itself, so the file name and its content agree.
    const QString readPath = botFilePath(userId, QStringLiteral("sessions"), record.botId, known);
    PathWriteQueue::Acquire wait = m_queue.acquire(path);
    PathWriteQueue::Turn turn = co_await wait;
    writePrivateFile(userId, path, toBytes(record.toJson()));
    if (readPath != path)
        QFile::remove(readPath);
}

QCoro::Task<> LocalDirectBotStore::deleteSession(QString userId, QString botId)
{
    const QStringList known = co_await knownBotIds(userId);
    const QString path = filePath(userId, QStringLiteral("sessions/") + safeLocalDirectId(botId) + ".json");
    const QString readPath = botFilePath(userId, QStringLiteral("sessions"), botId, known);
    PathWriteQueue::Acquire wait = m_queue.acquire(path);
    PathWriteQueue::Turn turn = co_await wait;
    // Works like deleteThread: both names are tried, an absent file is no error, and a file that
    // exists but cannot be removed throws.
    const QStringList paths{path, readPath};
    for (const QString &p : paths) {
        if (QFileInfo::exists(p) && !QFile::remove(p))
            throw LocalDirectStoreError(QStringLiteral("local direct store: cannot delete ") + p);
    }
}

} // namespace orvane::localdirect
