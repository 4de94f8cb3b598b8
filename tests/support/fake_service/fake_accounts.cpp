/*
 * Holds accounts, sign-in sessions and mailed codes in memory and can write accounts and sessions
 * to a JSON file and read them back. A session is a family: each access and refresh token record
 * carries a family id, and ending the session means marking that id as revoked while its records
 * stay in the tables. Lookups therefore test both expiry and the revoked set before they accept a
 * token. Verification and reset codes live in two separate tables keyed by normalised e-mail and
 * share one checking routine. Expiry is judged against the shared clock at the moment of each
 * call, with no timer or sweep.
 */
#include "support/fake_service/fake_accounts.h"

#include "support/fake_service/fake_helpers.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QUuid>

namespace orvane::test {

namespace {

using fake_helpers::textOf;
using fake_helpers::textOrNull;
using fake_helpers::u8;

constexpr int kVerificationMinutes = 10;
constexpr int kResetMinutes = 30;

// Eight 32-bit words from the system generator become 64 hex digits after the prefix. Each word is
// padded to eight digits, so 0x1a2b gives "00001a2b" and the token length stays constant for a
// given prefix.
QString randomToken(const char *prefix)
{
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    QString out = QString::fromLatin1(prefix);
    for (quint32 w : words)
        out += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    return out;
}

// Draws from 0 to 999999 and pads with zeros, so 42 becomes "000042". The code has to stay text,
// because a number would lose the leading zeros.
QString sixDigits()
{
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
}

// A missing, null or non-string member gives nullopt, while an empty string is kept as a value.
// This lets the null that stands for an unset preset in the file survive a save and load.
std::optional<QString> optionalTextOf(const boost::json::object &o, const char *key)
{
    const auto *v = o.if_contains(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return QString::fromStdString(std::string(v->as_string()));
}

// PBKDF2 with SHA-256 and a 32-byte key. Setting and checking a password both go through here, and
// a change to the hash or the key length would make stored hashes stop matching.
QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, 32);
}

// Text that does not parse becomes the epoch, so a token record with a damaged or missing expiry
// loads as long expired rather than as valid.
Clock::TimePoint fromIso(const QString &iso)
{
    const QDateTime t = QDateTime::fromString(iso, Qt::ISODateWithMs);
    return Clock::TimePoint(std::chrono::milliseconds(t.isValid() ? t.toMSecsSinceEpoch() : 0));
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}
} // namespace

// Anything finer than a millisecond is cut off here, so a time that goes through save and load can
// come back slightly earlier than it was.
QString isoUtc(Clock::TimePoint time)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

QString normaliseEmail(const QString &email)
{
    return email.trimmed().toLower();
}

FakeAccounts::FakeAccounts() = default;

FakeAccount &FakeAccounts::createAccount(const QString &email, const QString &password, const QString &displayName,
                                         bool verified)
{
    FakeAccount *account = findByEmail(email);
    // Only a new account gets an id, a creation time and a user code. An existing one keeps all
    // three, so tokens that name its id still resolve to it after the call.
    if (!account) {
        m_accounts.push_back(std::make_unique<FakeAccount>());
        account = m_accounts.back().get();
        account->id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        account->createdAt = Clock::instance().now();
        account->userCode =
            QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(100000000), 8, 10, QLatin1Char('0'));
    }
    // The stored address keeps its letter case for display, which is why comparisons normalise
    // both sides.
    account->email = email.trimmed();
    setPassword(*account, password);
    account->displayName = displayName;
    account->verified = verified;
    return *account;
}

void FakeAccounts::setPassword(FakeAccount &account, const QString &password) const
{
    QByteArray salt(16, Qt::Uninitialized);
    // The generator fills whole 32-bit words, so the 16-byte salt is written as four of them. A
    // salt size that is not a multiple of four would leave trailing bytes uninitialised.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    account.passwordHash = QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                               .arg(m_passwordIterations)
                               .arg(QString::fromLatin1(salt.toBase64()),
                                    QString::fromLatin1(derive(password, salt, m_passwordIterations).toBase64()));
}

bool FakeAccounts::passwordMatches(const FakeAccount &account, const QString &password) const
{
    const QStringList parts = account.passwordHash.split(u'$');
    // The base64 alphabet has no '$', so a well-formed hash splits into exactly four parts. Any
    // other shape counts as a wrong password, not as an error.
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    // The rounds come from the stored hash, not from the current setting: a hash made with 1000
    // rounds still verifies after the setting is raised to 5000.
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray actual = derive(password, salt, iterations);
    if (actual.size() != expected.size())
        return false;
    char diff = 0; // the same time for every wrong password
    for (qsizetype i = 0; i < actual.size(); ++i)
        diff |= char(actual[i] ^ expected[i]);
    return diff == 0;
}

bool FakeAccounts::save(const QString &path, QString *error) const
{
    boost::json::array list;
    for (const auto &a : m_accounts) {
        boost::json::object o;
        o["id"] = u8(a->id);
        o["email"] = u8(a->email);
        o["passwordHash"] = u8(a->passwordHash);
        o["displayName"] = u8(a->displayName);
        o["createdAt"] = u8(isoUtc(a->createdAt));
        o["verified"] = a->verified;
        o["sticker"] = a->sticker;
        o["avatarPreset"] = textOrNull(a->avatarPreset);
        o["notificationRetentionDays"] = a->notificationRetentionDays;
        o["userCode"] = u8(a->userCode);
        o["discoverable"] = a->discoverable;
        o["presenceVisibility"] = u8(a->presenceVisibility);
        o["proRingPreset"] = textOrNull(a->proRingPreset);
        list.push_back(std::move(o));
    }
    // The sessions still alive, so that a restart keeps their holders signed in.
    const auto now = Clock::instance().now();
    boost::json::array access;
    for (auto it = m_access.constBegin(); it != m_access.constEnd(); ++it) {
        // load() empties the revoked set and the file does not carry it, so a revoked record
        // written here would come back to life on the next load.
        if (it->expiresAt <= now || m_revokedFamilies.contains(it->family))
            continue;
        access.push_back({{"token", u8(it.key())},
                          {"userId", u8(it->userId)},
                          {"family", u8(it->family)},
                          {"expiresAt", u8(isoUtc(it->expiresAt))}});
    }
    boost::json::array refresh;
    for (auto it = m_refresh.constBegin(); it != m_refresh.constEnd(); ++it) {
        if (it->expiresAt <= now || m_revokedFamilies.contains(it->family))
            continue;
        // Used tokens are written too, with their flag, so that presenting one again is still
        // recognised as reuse after a restart.
        refresh.push_back({{"token", u8(it.key())},
                           {"userId", u8(it->userId)},
                           {"family", u8(it->family)},
                           {"expiresAt", u8(isoUtc(it->expiresAt))},
                           {"used", it->used}});
    }
    const boost::json::object root{{"version", 2},
                                   {"accounts", std::move(list)},
                                   {"accessTokens", std::move(access)},
                                   {"refreshTokens", std::move(refresh)}};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    // Owner-only before a byte is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const std::string bytes = boost::json::serialize(root);
    // commit() runs only after a complete write and then puts the new file in place of the old. On
    // a short write it is never reached and the previous file stays as it was.
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool FakeAccounts::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.exists()) {
        m_accounts.clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return false;
    }
    boost::system::error_code ec;
    const boost::json::value root = boost::json::parse(file.readAll().toStdString(), ec);
    const boost::json::array *list = nullptr;
    if (!ec && root.is_object())
        if (const auto *v = root.as_object().if_contains("accounts"); v && v->is_array())
            list = &v->as_array();
    // Up to this point nothing held has changed, so an unreadable or malformed file leaves the
    // current accounts and sessions in place.
    if (!list) {
        setError(error, QStringLiteral("not an accounts file"));
        return false;
    }
    std::vector<std::unique_ptr<FakeAccount>> loaded;
    for (const auto &item : *list) {
        if (!item.is_object())
            continue;
        const auto &o = item.as_object();
        auto a = std::make_unique<FakeAccount>();
        a->id = textOf(o, "id");
        a->email = textOf(o, "email");
        a->passwordHash = textOf(o, "passwordHash");
        // An entry that lacks an id, an address or a hash is skipped and the rest still load. The
        // optional members below keep the defaults of the struct when absent or of the wrong type,
        // such as 90 days of retention.
        if (a->id.isEmpty() || a->email.isEmpty() || a->passwordHash.isEmpty())
            continue;
        a->displayName = textOf(o, "displayName");
        a->createdAt = fromIso(textOf(o, "createdAt"));
        if (const auto *v = o.if_contains("verified"); v && v->is_bool())
            a->verified = v->as_bool();
        if (const auto *v = o.if_contains("sticker"); v && v->is_object())
            a->sticker = *v;
        a->avatarPreset = optionalTextOf(o, "avatarPreset");
        if (const auto *v = o.if_contains("notificationRetentionDays"); v && v->is_int64())
            a->notificationRetentionDays = int(v->as_int64());
        a->userCode = textOf(o, "userCode");
        if (const auto *v = o.if_contains("discoverable"); v && v->is_bool())
            a->discoverable = v->as_bool();
        if (const QString p = textOf(o, "presenceVisibility"); !p.isEmpty())
            a->presenceVisibility = p;
        a->proRingPreset = optionalTextOf(o, "proRingPreset");
        loaded.push_back(std::move(a));
    }
    // Destroys the previous accounts, so pointers and references obtained from the find methods or
    // createAccount() must not be used after a load.
    m_accounts = std::move(loaded);
    m_access.clear();
    m_refresh.clear();
    m_revokedFamilies.clear();
    // Collects pointers into the parsed document, which outlives both loops below. A file without
    // the token arrays yields empty lists and simply loads no sessions.
    const auto records = [&root](const char *key) {
        std::vector<const boost::json::object *> out;
        if (const auto *v = root.as_object().if_contains(key); v && v->is_array())
            for (const auto &item : v->as_array())
                if (item.is_object())
                    out.push_back(&item.as_object());
        return out;
    };
    for (const boost::json::object *o : records("accessTokens")) {
        const QString token = textOf(*o, "token");
        if (!token.isEmpty())
            m_access.insert(token, {textOf(*o, "userId"), textOf(*o, "family"), fromIso(textOf(*o, "expiresAt"))});
    }
    for (const boost::json::object *o : records("refreshTokens")) {
        const QString token = textOf(*o, "token");
        const auto *used = o->if_contains("used");
        if (!token.isEmpty())
            m_refresh.insert(token, {textOf(*o, "userId"), textOf(*o, "family"), fromIso(textOf(*o, "expiresAt")),
                                     used && used->is_bool() && used->as_bool()});
    }
    return true;
}

// A linear search. The returned pointer survives later additions, because the vector holds owning
// pointers and its growth does not move the accounts themselves.
FakeAccount *FakeAccounts::findByEmail(const QString &email)
{
    const QString key = normaliseEmail(email);
    for (auto &a : m_accounts) {
        if (normaliseEmail(a->email) == key)
            return a.get();
    }
    return nullptr;
}

FakeAccount *FakeAccounts::findById(const QString &id)
{
    for (auto &a : m_accounts) {
        if (a->id == id)
            return a.get();
    }
    return nullptr;
}

// Empty when nothing is pending. Expiry is not looked at, so a code past its time is still
// returned until it is replaced.
QString FakeAccounts::verificationCode(const QString &email) const
{
    return m_verification.value(normaliseEmail(email)).code;
}

std::optional<Clock::TimePoint> FakeAccounts::verificationExpiresAt(const QString &email) const
{
    const auto it = m_verification.constFind(normaliseEmail(email));
    if (it == m_verification.constEnd())
        return std::nullopt;
    return it->expiresAt;
}

QString FakeAccounts::resetCode(const QString &email) const
{
    return m_reset.value(normaliseEmail(email)).code;
}

FakeTokens FakeAccounts::issueTokens(const QString &userId)
{
    return issueInFamily(userId, QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// Both tokens are recorded under the same family, so revoking it ends them together. With a
// lifetime of 900 seconds, an access token issued at 09:05:00 is refused from 09:20:00 on.
// Changing a lifetime affects only tokens issued later.
FakeTokens FakeAccounts::issueInFamily(const QString &userId, const QString &family)
{
    const auto now = Clock::instance().now();
    FakeTokens t;
    t.userId = userId;
    t.accessToken = randomToken("at_");
    t.refreshToken = randomToken("rt_");
    t.accessTokenExpiresIn = m_accessLifetime;
    t.accessTokenExpiresAt = now + std::chrono::seconds(m_accessLifetime);
    t.refreshTokenExpiresAt = now + std::chrono::seconds(m_refreshLifetime);
    m_access.insert(t.accessToken, {userId, family, t.accessTokenExpiresAt});
    m_refresh.insert(t.refreshToken, {userId, family, t.refreshTokenExpiresAt, false});
    return t;
}

const FakeAccount *FakeAccounts::userForAccessToken(const QString &token) const
{
    const auto it = m_access.constFind(token);
    if (token.isEmpty() || it == m_access.constEnd())
        return nullptr;
    if (m_revokedFamilies.contains(it->family) || Clock::instance().now() >= it->expiresAt)
        return nullptr;
    // findById() is not const but changes nothing, and the result is handed out as const. It is
    // null when the user of the token is no longer held.
    return const_cast<FakeAccounts *>(this)->findById(it->userId);
}

FakeAccounts::RefreshOutcome FakeAccounts::refresh(const QString &refreshToken, FakeTokens *rotated)
{
    auto it = m_refresh.find(refreshToken);
    // These tests come before the reuse test, so a used token that has expired or been revoked is
    // Invalid. Presenting a used token a second time gives Reused once and Invalid afterwards,
    // because the first answer revoked its family.
    if (refreshToken.isEmpty() || it == m_refresh.end() || m_revokedFamilies.contains(it->family) ||
        Clock::instance().now() >= it->expiresAt || !findById(it->userId))
        return RefreshOutcome::Invalid;
    if (it->used) {
        // A rotated token came back: someone holds a copy. End every session of the user.
        revokeAllSessions(it->userId);
        return RefreshOutcome::Reused;
    }
    it->used = true;
    // Copied out before new tokens are issued: that inserts into the same hash, which may rehash
    // and leave the iterator dangling. The used flag is set beforehand for the same reason.
    const QString userId = it->userId;
    const QString family = it->family;
    *rotated = issueInFamily(userId, family);
    return RefreshOutcome::Rotated;
}

void FakeAccounts::revokeRefreshToken(const QString &userId, const QString &refreshToken)
{
    const auto it = m_refresh.constFind(refreshToken);
    // The owner has to match, so one user cannot end the session of another with a foreign token.
    // An unknown token changes nothing.
    if (it != m_refresh.constEnd() && it->userId == userId)
        revokeFamily(it->family);
}

void FakeAccounts::revokeAccessToken(const QString &accessToken)
{
    // Expiry is not tested, so an access token that has run out can still end its session,
    // including the refresh token of that family.
    const auto it = m_access.constFind(accessToken);
    if (it != m_access.constEnd())
        revokeFamily(it->family);
}

// Walks both tables because either half of a pair may be missing after a load, since save() drops
// expired records one by one. Revoking a family twice has no further effect.
void FakeAccounts::revokeAllSessions(const QString &userId)
{
    for (const auto &r : std::as_const(m_refresh)) {
        if (r.userId == userId)
            revokeFamily(r.family);
    }
    for (const auto &a : std::as_const(m_access)) {
        if (a.userId == userId)
            revokeFamily(a.family);
    }
}

void FakeAccounts::revokeFamily(const QString &family)
{
    m_revokedFamilies.insert(family, true);
}

// A new code replaces the pending one, which brings back the full five tries and ten minutes. The
// entry is stored before the observer runs, so the observer can already look the code up. No
// account needs to exist for the address.
QString FakeAccounts::startVerification(const QString &email)
{
    const QString code = sixDigits();
    m_verification.insert(normaliseEmail(email),
                          {code, Clock::instance().now() + std::chrono::minutes(kVerificationMinutes)});
    if (m_mailObserver)
        m_mailObserver(email, QStringLiteral("verification"), code);
    return code;
}

QString FakeAccounts::startReset(const QString &email)
{
    const QString code = sixDigits();
    m_reset.insert(normaliseEmail(email), {code, Clock::instance().now() + std::chrono::minutes(kResetMinutes)});
    if (m_mailObserver)
        m_mailObserver(email, QStringLiteral("reset"), code);
    return code;
}

FakeAccounts::CodeCheck FakeAccounts::check(QHash<QString, Code> &codes, const QString &email, const QString &code)
{
    const QString key = normaliseEmail(email);
    const auto it = codes.constFind(key);
    if (it == codes.constEnd())
        return CodeCheck::NotFound;
    // An expired entry stays in the table, so later checks keep answering Expired, not NotFound,
    // until a new code replaces it. The try counter is not touched.
    if (Clock::instance().now() >= it->expiresAt)
        return CodeCheck::Expired;
    if (it->code != code.trimmed()) {
        auto entry = codes.find(key);
        // With five tries, the first four wrong codes answer Invalid and leave 4, 3, 2 and 1. The
        // fifth reaches 0, removes the entry and answers TooManyAttempts; after that even the
        // right code gives NotFound.
        if (--entry->attemptsLeft <= 0) {
            codes.erase(entry);
            return CodeCheck::TooManyAttempts;
        }
        return CodeCheck::Invalid;
    }
    // A code works once: success removes it.
    codes.remove(key);
    return CodeCheck::Ok;
}

std::optional<int> FakeAccounts::verificationAttemptsLeft(const QString &email) const
{
    const auto it = m_verification.constFind(normaliseEmail(email));
    if (it == m_verification.constEnd())
        return std::nullopt;
    return it->attemptsLeft;
}

// Only the code is consumed here. Marking the account as verified is left to the caller.
FakeAccounts::CodeCheck FakeAccounts::checkVerification(const QString &email, const QString &code)
{
    return check(m_verification, email, code);
}

FakeAccounts::CodeCheck FakeAccounts::checkReset(const QString &email, const QString &code)
{
    return check(m_reset, email, code);
}

// Leaves out the password hash and the verified flag, which save() writes but the profile does not
// carry.
boost::json::object FakeAccounts::profileJson(const FakeAccount &a) const
{
    boost::json::object o;
    o["id"] = u8(a.id);
    o["email"] = u8(a.email);
    o["displayName"] = u8(a.displayName);
    o["createdAt"] = u8(isoUtc(a.createdAt));
    o["sticker"] = a.sticker;
    o["avatarPreset"] = textOrNull(a.avatarPreset);
    o["notificationRetentionDays"] = a.notificationRetentionDays;
    o["userCode"] = u8(a.userCode);
    o["discoverable"] = a.discoverable;
    o["presenceVisibility"] = u8(a.presenceVisibility);
    o["proRingPreset"] = textOrNull(a.proRingPreset);
    return o;
}

boost::json::object FakeAccounts::authResponseJson(const FakeTokens &t) const
{
    boost::json::object o;
    o["accessTokenExpiresIn"] = t.accessTokenExpiresIn;
    o["accessToken"] = u8(t.accessToken);
    o["refreshToken"] = u8(t.refreshToken);
    o["refreshTokenExpiresAt"] = u8(isoUtc(t.refreshTokenExpiresAt));
    // The user is looked up when the response is built, so it shows the current profile, and is
    // null when the id matches no account.
    if (const FakeAccount *a = const_cast<FakeAccounts *>(this)->findById(t.userId))
        o["user"] = profileJson(*a);
    else
        o["user"] = nullptr;
    return o;
}

} // namespace orvane::test
