#include "core/storage/ui_prefs.h"

#include "core/json/json_write.h"
#include "core/storage/ui_prefs_reference.h"

#include "core/logging/app_logger.h"
#include "core/platform/private_files.h"
#include "core/storage/app_paths.h"
#include "core/time/iso8601.h"

#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <atomic>
#include <boost/json.hpp>
#include <boost/json/basic_parser_impl.hpp>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include <qcoro/qcorofuture.h>

namespace json = boost::json;

namespace orvane {
namespace {

QString toQString(json::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
json::string toJson(const QString &s)
{
    const QByteArray u = s.toUtf8();
    return json::string(u.constData(), std::size_t(u.size()));
}

// Builds the value as Boost.JSON's own parser does, except that every double is
// read from its text with correct rounding: the default reading can be one unit
// in the last place off, and the value would then drift on every write.
struct PreciseHandler {
    static constexpr std::size_t max_object_size = json::object::max_size();
    static constexpr std::size_t max_array_size = json::array::max_size();
    static constexpr std::size_t max_key_size = json::string::max_size();
    static constexpr std::size_t max_string_size = json::string::max_size();

    json::value_stack st;
    std::string number;

    bool on_document_begin(json::error_code &) { return true; }
    bool on_document_end(json::error_code &) { return true; }
    bool on_object_begin(json::error_code &) { return true; }
    bool on_object_end(std::size_t n, json::error_code &)
    {
        st.push_object(n);
        return true;
    }
    bool on_array_begin(json::error_code &) { return true; }
    bool on_array_end(std::size_t n, json::error_code &)
    {
        st.push_array(n);
        return true;
    }
    bool on_key_part(json::string_view s, std::size_t, json::error_code &)
    {
        st.push_chars(s);
        return true;
    }
    bool on_key(json::string_view s, std::size_t, json::error_code &)
    {
        st.push_key(s);
        return true;
    }
    bool on_string_part(json::string_view s, std::size_t, json::error_code &)
    {
        st.push_chars(s);
        return true;
    }
    bool on_string(json::string_view s, std::size_t, json::error_code &)
    {
        st.push_string(s);
        return true;
    }
    bool on_number_part(json::string_view s, json::error_code &)
    {
        number.append(s.data(), s.size());
        return true;
    }
    bool on_int64(std::int64_t i, json::string_view, json::error_code &)
    {
        number.clear();
        st.push_int64(i);
        return true;
    }
    bool on_uint64(std::uint64_t u, json::string_view, json::error_code &)
    {
        number.clear();
        st.push_uint64(u);
        return true;
    }
    bool on_double(double d, json::string_view s, json::error_code &)
    {
        number.append(s.data(), s.size());
        double exact = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), exact);
        // Out of range (1e400): Boost's own value, an infinity or zero.
        if (ec == std::errc() && end == number.data() + number.size())
            d = exact;
        number.clear();
        st.push_double(d);
        return true;
    }
    bool on_bool(bool b, json::error_code &)
    {
        st.push_bool(b);
        return true;
    }
    bool on_null(json::error_code &)
    {
        st.push_null();
        return true;
    }
    bool on_comment_part(json::string_view, json::error_code &) { return true; }
    bool on_comment(json::string_view, json::error_code &) { return true; }
};

// Nesting the reader accepts. Well beyond any file the client writes, and far
// from what would strain the stack when the value is copied or destroyed.
constexpr std::size_t kMaxDepth = 1024;

json::value parsePrecisely(std::string_view text, json::error_code &ec)
{
    json::parse_options options;
    options.max_depth = kMaxDepth;
    json::basic_parser<PreciseHandler> parser(options);
    parser.handler().st.reset();
    const std::size_t used = parser.write_some(false, text.data(), text.size(), ec);
    if (ec)
        return nullptr;
    // Anything after the value (other than blanks) makes the file unreadable,
    // as any other malformed file is.
    if (used != text.size()) {
        ec = json::error::extra_data;
        return nullptr;
    }
    return parser.handler().st.release();
}

// Reads one preference file as it is on disk; a missing file or a value that
// is not an object gives {}. `damaged` tells the writer that an existing file
// could not be used. Throws on an unreadable or malformed file.
json::object readFileObject(const QString &path, bool *damaged)
{
    if (damaged)
        *damaged = false;
    QFile f(path);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly)) {
        if (damaged)
            *damaged = true;
        throw std::runtime_error(QStringLiteral("无法打开 %1：%2").arg(path, f.errorString()).toStdString());
    }
    const QByteArray bytes = f.readAll();
    json::error_code ec;
    json::value v = parsePrecisely(std::string_view(bytes.constData(), std::size_t(bytes.size())), ec);
    if (ec) {
        if (damaged)
            *damaged = true;
        throw std::runtime_error(ec.message());
    }
    if (!v.is_object()) {
        if (damaged)
            *damaged = true;
        return {};
    }
    return std::move(v.as_object());
}

// One queued change: a key and its new value.
using Patch = std::pair<std::string, json::value>;

// A file's queued changes, one per key in the order the keys were first
// changed; a later change of a key replaces its value in place.
struct Batch {
    QString path;
    std::vector<Patch> patches;
    std::shared_ptr<QPromise<bool>> done; // true when the file was replaced
    quint64 firstCall = 0;                // the number of the first write call it holds

    void set(std::string k, json::value v)
    {
        for (auto &p : patches) {
            if (p.first == k) {
                p.second = std::move(v);
                return;
            }
        }
        patches.emplace_back(std::move(k), std::move(v));
    }
};

void applyPatches(json::object &o, const std::vector<Patch> &patches)
{
    for (const auto &[k, v] : patches)
        o[k] = v;
}

QString errnoText(const char *what, const QString &path)
{
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Writes bytes beside path under a temporary name no other writer uses
// (<name>.<pid>-<n>.tmp, mode 600), syncs it, renames it over path and syncs
// the folder, so a crash leaves either the old or the new file.
void replaceDurably(const QString &path, const QByteArray &bytes)
{
    static std::atomic<quint64> sequence{0};
    const QString folder = QFileInfo(path).absolutePath();
    QString error;
    if (!ensurePrivateDir(folder, &error))
        throw std::runtime_error(error.toStdString());
    const QString tmp = QStringLiteral("%1.%2-%3.tmp").arg(path).arg(qint64(::getpid())).arg(++sequence);
    const QByteArray nativeTmp = QFile::encodeName(tmp);
    const int fd = ::open(nativeTmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error(errnoText("open", tmp).toStdString());
    if (!writePrivateFd(fd, {QByteArrayView(bytes)}, true)) {
        error = errnoText("write", tmp);
        ::close(fd);
        ::unlink(nativeTmp.constData());
        throw std::runtime_error(error.toStdString());
    }
    if (::close(fd) != 0 || ::rename(nativeTmp.constData(), QFile::encodeName(path).constData()) != 0) {
        error = errnoText("rename", tmp);
        ::unlink(nativeTmp.constData());
        throw std::runtime_error(error.toStdString());
    }
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Applies one batch to the file on disk. An existing file that cannot be read
// as an object is moved aside first, so a damaged file is never silently lost.
// False (logged) when the file could not be replaced.
bool writeBatch(const Batch &batch)
{
    try {
        bool damaged = false;
        json::object o;
        try {
            o = readFileObject(batch.path, &damaged);
        } catch (const std::exception &e) {
            AppLogger::instance().warn(QStringLiteral("读取 UI 偏好失败，使用默认值"), QString::fromUtf8(e.what()));
        }
        if (damaged && QFileInfo::exists(batch.path)) {
            const QString aside = batch.path + QStringLiteral(".bad");
            QFile::remove(aside);
            if (!QFile::rename(batch.path, aside))
                throw std::runtime_error("无法移开损坏的偏好文件");
        }
        applyPatches(o, batch.patches);
        // A number that is not finite (read from 1e400 under a key this client
        // does not know) is written as null.
        const std::string text = writeJson(o);
        replaceDurably(batch.path, QByteArray(text.data(), qsizetype(text.size())));
        return true;
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("保存 UI 偏好失败"), QString::fromUtf8(e.what()));
        return false;
    }
}

// The one background writer. Callers queue changes and go on; the writer
// thread takes the queue front to back, one file replacement per batch, and
// leaves at least kMinInterval between two replacements (at most four a
// second) so that a slider dragged across its range costs a few writes, not
// one per step.
//
// A batch that could not be written is kept: its changes stay visible to
// reads and go out again, under any newer value of the same key, with the
// next write to that file (or at the next flush), so a change the user saw
// take effect is not dropped by one failed attempt.
class PrefsWriter {
public:
    static constexpr std::chrono::milliseconds kMinInterval{250};

    static PrefsWriter &instance()
    {
        static PrefsWriter writer;
        return writer;
    }

    QFuture<bool> enqueue(const QString &path, const char *k, json::value value)
    {
        QFuture<bool> done;
        bool wake = false;
        {
            std::lock_guard lock(m_mutex);
            Batch *batch = nullptr;
            for (auto &b : m_pending) {
                if (b.path == path)
                    batch = &b;
            }
            ++m_queued;
            if (!batch) {
                // The writer sleeps until there is a batch; with one queued
                // already it is waiting for its time and needs no call.
                wake = m_pending.empty();
                m_pending.push_back(Batch{path, {}, std::make_shared<QPromise<bool>>(), m_queued});
                batch = &m_pending.back();
                batch->done->start();
            }
            batch->set(std::string(k), std::move(value));
            done = batch->done->future();
        }
        if (wake)
            m_wake.notify_all();
        return done;
    }

    // The file as reads see it: what is on disk, then the batch being
    // written, then what is still queued.
    void overlay(const QString &path, json::object &o)
    {
        std::lock_guard lock(m_mutex);
        if (auto kept = m_failed.find(path); kept != m_failed.end())
            applyPatches(o, kept->second);
        if (m_inFlight && m_inFlight->path == path)
            applyPatches(o, m_inFlight->patches);
        for (const auto &b : m_pending) {
            if (b.path == path)
                applyPatches(o, b.patches);
        }
    }

    std::optional<QFuture<bool>> lastPending()
    {
        std::lock_guard lock(m_mutex);
        if (!m_pending.empty())
            return m_pending.back().done->future();
        if (m_inFlight)
            return m_inFlight->done->future();
        return std::nullopt;
    }

    // Forgets the kept change of one key (its caller has given it up).
    void dropKept(const QString &path, const char *k)
    {
        std::lock_guard lock(m_mutex);
        auto kept = m_failed.find(path);
        if (kept == m_failed.end())
            return;
        std::erase_if(kept->second, [k](const Patch &p) { return p.first == k; });
        if (kept->second.empty())
            m_failed.erase(kept);
    }

    // Whether changes of a failed write are still kept.
    bool holdsFailures()
    {
        std::lock_guard lock(m_mutex);
        return !m_failed.empty();
    }

    void flush()
    {
        std::unique_lock lock(m_mutex);
        // Kept changes get one more attempt of their own.
        for (auto &[path, patches] : m_failed) {
            bool queued = false;
            for (const auto &b : m_pending)
                queued = queued || b.path == path;
            if (queued)
                continue;
            m_pending.push_back(Batch{path, {}, std::make_shared<QPromise<bool>>(), ++m_queued});
            m_pending.back().done->start();
        }
        const quint64 target = m_queued;
        ++m_flushers;
        m_wake.notify_all();
        m_idle.wait(lock, [&] { return landed(target); });
        --m_flushers;
    }

    UiPrefsWriteStats stats()
    {
        std::lock_guard lock(m_mutex);
        return m_stats;
    }

private:
    PrefsWriter()
    {
        // The logger must outlive the writer, which may still log while it
        // drains at exit: make sure it exists first (and so goes last).
        AppLogger::instance();
        m_thread = std::thread([this] { run(); });
    }
    ~PrefsWriter()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_wake.notify_all();
        }
        m_thread.join();
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return !m_pending.empty() || m_stopping; });
            if (m_pending.empty())
                return;
            // Let a burst gather, unless someone waits for the disk.
            const auto due = m_lastWrite + kMinInterval;
            m_wake.wait_until(lock, due, [&] { return m_flushers > 0 || m_stopping; });
            m_inFlight = std::move(m_pending.front());
            m_pending.pop_front();
            if (auto kept = m_failed.find(m_inFlight->path); kept != m_failed.end()) {
                // Kept changes first, so that the batch's newer values win.
                std::vector<Patch> mine = std::move(m_inFlight->patches);
                m_inFlight->patches = std::move(kept->second);
                m_failed.erase(kept);
                for (auto &[k, v] : mine)
                    m_inFlight->set(std::move(k), std::move(v));
            }
            lock.unlock();
            const bool written = writeBatch(*m_inFlight);
            lock.lock();
            m_lastWrite = std::chrono::steady_clock::now();
            if (written) {
                ++m_stats.fileWrites;
                m_stats.lastWriter = std::this_thread::get_id();
            } else {
                ++m_stats.failedWrites;
                m_failed[m_inFlight->path] = std::move(m_inFlight->patches);
            }
            auto done = std::move(m_inFlight->done);
            m_inFlight.reset();
            done->addResult(written);
            done->finish();
            m_idle.notify_all();
        }
    }

    // Whether every write call up to `call` has been attempted.
    bool landed(quint64 call) const
    {
        if (m_inFlight && m_inFlight->firstCall <= call)
            return false;
        for (const auto &b : m_pending) {
            if (b.firstCall <= call)
                return false;
        }
        return true;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Batch> m_pending;
    std::optional<Batch> m_inFlight;
    std::map<QString, std::vector<Patch>> m_failed; // per file: changes of a failed write
    quint64 m_queued = 0;                           // write calls queued so far
    int m_flushers = 0;
    bool m_stopping = false;
    std::chrono::steady_clock::time_point m_lastWrite{};
    UiPrefsWriteStats m_stats;
    std::thread m_thread;
};

// Reads the preference file as the writes made so far left it; any failure
// is logged and gives {}.
json::object readObject()
{
    try {
        const QString path = AppPaths::uiPrefsFilePath();
        json::object o;
        try {
            o = readFileObject(path, nullptr);
        } catch (const std::exception &e) {
            AppLogger::instance().warn(QStringLiteral("读取 UI 偏好失败，使用默认值"), QString::fromUtf8(e.what()));
        }
        PrefsWriter::instance().overlay(path, o);
        return o;
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("读取 UI 偏好失败，使用默认值"), QString::fromUtf8(e.what()));
        return {};
    }
}

const json::value *member(const json::object &o, const char *k)
{
    auto it = o.find(k);
    return it == o.end() ? nullptr : &it->value();
}

std::optional<double> number(const json::value *v)
{
    if (!v)
        return std::nullopt;
    if (v->is_double())
        return v->get_double();
    if (v->is_int64())
        return double(v->get_int64());
    if (v->is_uint64())
        return double(v->get_uint64());
    return std::nullopt;
}

std::optional<qint64> integer(const json::value *v)
{
    if (!v)
        return std::nullopt;
    if (v->is_int64())
        return v->get_int64();
    if (v->is_uint64() && v->get_uint64() <= quint64(std::numeric_limits<qint64>::max()))
        return qint64(v->get_uint64());
    return std::nullopt;
}

std::optional<QString> string(const json::value *v)
{
    if (!v || !v->is_string())
        return std::nullopt;
    return toQString(v->get_string());
}

std::optional<QString> nonEmptyString(const json::value *v)
{
    auto s = string(v);
    if (!s || s->isEmpty())
        return std::nullopt;
    return s;
}

bool exactlyTrue(const json::value *v)
{
    return v && v->is_bool() && v->get_bool();
}
bool exactlyFalse(const json::value *v)
{
    return v && v->is_bool() && !v->get_bool();
}

QStringList nonEmptyStrings(const json::value *v)
{
    QStringList out;
    if (!v || !v->is_array())
        return out;
    for (const auto &e : v->get_array()) {
        if (e.is_string() && !e.get_string().empty())
            out << toQString(e.get_string());
    }
    return out;
}

json::array toJsonArray(const QStringList &list)
{
    json::array a;
    a.reserve(std::size_t(list.size()));
    for (const auto &s : list)
        a.emplace_back(toJson(s));
    return a;
}

std::optional<ThemeMode> envTheme()
{
    const QString v = qEnvironmentVariable("ORVANE_CLIENT_THEME");
    if (v == QLatin1String("light"))
        return ThemeMode::light;
    if (v == QLatin1String("dark"))
        return ThemeMode::dark;
    if (v == QLatin1String("system"))
        return ThemeMode::system;
    return std::nullopt;
}

// The file's path for a write, without rebuilding it on every change of a
// slider: the last HOME seen and its path are kept (on the calling thread).
QString prefsPathForWrite()
{
    thread_local QByteArray lastHome;
    thread_local QString lastPath;
    const char *home = std::getenv("HOME");
    if (!home || !*home || lastHome != home) {
        lastPath = AppPaths::uiPrefsFilePath(); // throws without a home folder
        lastHome = home;
    }
    return lastPath;
}

QCoro::Task<> alreadyDone()
{
    co_return;
}

// Queues the change of one key for the background writer; the caller's
// thread never waits for the disk.
QCoro::Task<> patched(const char *k, json::value value)
{
    try {
        PrefsWriter::instance().enqueue(prefsPathForWrite(), k, std::move(value));
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("保存 UI 偏好失败"), QString::fromUtf8(e.what()));
    }
    return alreadyDone();
}

// A typed write of a number that is not finite is refused: the key keeps its
// stored value. Its read rule clamps numbers, and infinity or NaN is none.
QCoro::Task<> refusedNonFinite(const char *k)
{
    AppLogger::instance().warn(QStringLiteral("保存 UI 偏好失败"),
                               QStringLiteral("%1 的值不是有限的数").arg(QString::fromLatin1(k)));
    co_return;
}

double clampNumber(std::optional<double> v, double lo, double hi, double fallback)
{
    if (!v || !std::isfinite(*v))
        return fallback;
    return std::clamp(*v, lo, hi);
}

std::optional<int> minuteOfDay(const json::value *v)
{
    auto i = integer(v);
    if (!i || *i < 0 || *i > 1439)
        return std::nullopt;
    return int(*i);
}

// Per-user maps: copy the key's current object, change one user's entry.
json::object userMap(const char *k)
{
    const json::object o = readObject();
    const json::value *v = member(o, k);
    return v && v->is_object() ? v->get_object() : json::object{};
}

} // namespace

QCoro::Task<bool> UiPrefs::whenWritten()
{
    auto last = PrefsWriter::instance().lastPending();
    bool written = true;
    if (last)
        written = co_await *last;
    co_return written && !PrefsWriter::instance().holdsFailures();
}

void UiPrefs::flush()
{
    PrefsWriter::instance().flush();
}

UiPrefsWriteStats UiPrefs::writeStats()
{
    return PrefsWriter::instance().stats();
}

QString themeModeName(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    case ThemeMode::system:
        break;
    }
    return QStringLiteral("system");
}

ThemeMode UiPrefs::readThemeMode()
{
    if (auto env = envTheme())
        return *env;
    const auto s = string(member(readObject(), "themeMode"));
    if (s == QLatin1String("light"))
        return ThemeMode::light;
    if (s == QLatin1String("dark"))
        return ThemeMode::dark;
    return ThemeMode::system;
}

QCoro::Task<> UiPrefs::writeThemeMode(ThemeMode mode)
{
    return patched("themeMode", toJson(themeModeName(mode)));
}

NightModePrefs UiPrefs::readNightMode()
{
    if (envTheme())
        return {};
    const json::object o = readObject();
    const json::value *v = member(o, "nightMode");
    if (!v || !v->is_object())
        return {};
    const auto &n = v->get_object();
    NightModePrefs p;
    p.enabled = exactlyTrue(member(n, "enabled"));
    p.startMinutes = minuteOfDay(member(n, "startMinutes"));
    p.endMinutes = minuteOfDay(member(n, "endMinutes"));
    return p;
}

QCoro::Task<> UiPrefs::writeNightMode(bool enabled, int startMinutes, int endMinutes)
{
    json::object n;
    n["enabled"] = enabled;
    n["startMinutes"] = startMinutes;
    n["endMinutes"] = endMinutes;
    return patched("nightMode", std::move(n));
}

AccentPreset UiPrefs::readAccentPreset()
{
    const QString env = qEnvironmentVariable("ORVANE_CLIENT_ACCENT");
    if (!env.isEmpty())
        return AccentPreset::fromId(env);
    return AccentPreset::fromId(string(member(readObject(), "accentPreset")));
}

QCoro::Task<> UiPrefs::writeAccentPreset(AccentPreset preset)
{
    return patched("accentPreset", toJson(preset.name()));
}

QPair<QString, QString> UiPrefs::readThemeStyle()
{
    const json::object o = readObject();
    const json::value *v = member(o, "themeStyle");
    QString light = QStringLiteral("day");
    QString dark = QStringLiteral("night");
    if (v && v->is_object()) {
        if (string(member(v->get_object(), "light")) == QLatin1String("arctic"))
            light = QStringLiteral("arctic");
        if (string(member(v->get_object(), "dark")) == QLatin1String("black"))
            dark = QStringLiteral("black");
    }
    return {light, dark};
}

QCoro::Task<> UiPrefs::writeThemeStyle(QString light, QString dark)
{
    json::object s;
    s["light"] = toJson(light);
    s["dark"] = toJson(dark);
    return patched("themeStyle", std::move(s));
}

double UiPrefs::readCardOpacity()
{
    return clampNumber(number(member(readObject(), "cardOpacity")), 0.5, 1.0, 1.0);
}

QCoro::Task<> UiPrefs::writeCardOpacity(double value)
{
    if (!std::isfinite(value))
        return refusedNonFinite("cardOpacity");
    return patched("cardOpacity", value);
}

std::optional<QString> UiPrefs::readAmbientBackdrop()
{
    return string(member(readObject(), "ambientBackdrop"));
}

QCoro::Task<> UiPrefs::writeAmbientBackdrop(QString id)
{
    return patched("ambientBackdrop", toJson(id));
}

ChatBubbleStylePrefs UiPrefs::readChatBubbleStyle()
{
    ChatBubbleStylePrefs p;
    const json::object o = readObject();
    const json::value *v = member(o, "chatBubbleStyle");
    if (v && v->is_object()) {
        p.radius = clampNumber(number(member(v->get_object(), "radius")), 6, 24, p.radius);
        p.fontSize = clampNumber(number(member(v->get_object(), "fontSize")), 13, 19, p.fontSize);
    }
    return p;
}

QCoro::Task<> UiPrefs::writeChatBubbleStyle(double radius, double fontSize)
{
    if (!std::isfinite(radius) || !std::isfinite(fontSize))
        return refusedNonFinite("chatBubbleStyle");
    json::object s;
    s["radius"] = radius;
    s["fontSize"] = fontSize;
    return patched("chatBubbleStyle", std::move(s));
}

ChatBackgroundPrefs UiPrefs::readChatBackground()
{
    ChatBackgroundPrefs p;
    const json::object o = readObject();
    const json::value *v = member(o, "chatBackground");
    if (v && v->is_object()) {
        if (auto id = nonEmptyString(member(v->get_object(), "presetId")))
            p.presetId = *id;
        p.brightness = clampNumber(number(member(v->get_object(), "brightness")), -0.2, 0.2, 0);
    }
    return p;
}

QCoro::Task<> UiPrefs::writeChatBackground(QString presetId, double brightness)
{
    if (!std::isfinite(brightness))
        return refusedNonFinite("chatBackground");
    json::object s;
    s["presetId"] = toJson(presetId);
    s["brightness"] = brightness;
    return patched("chatBackground", std::move(s));
}

std::optional<QString> UiPrefs::readActiveOrvane(const QString &userId)
{
    const json::object o = readObject();
    const json::value *v = member(o, "activeOrvane");
    if (!v || !v->is_object())
        return std::nullopt;
    const QByteArray u = userId.toUtf8();
    auto it = v->get_object().find(json::string_view(u.constData(), std::size_t(u.size())));
    if (it == v->get_object().end())
        return std::nullopt;
    return nonEmptyString(&it->value());
}

QCoro::Task<> UiPrefs::writeActiveOrvane(QString userId, std::optional<QString> orvaneId)
{
    json::object m = userMap("activeOrvane");
    const QByteArray u = userId.toUtf8();
    const json::string_view k(u.constData(), std::size_t(u.size()));
    if (orvaneId)
        m[k] = toJson(*orvaneId);
    else
        m.erase(k);
    return patched("activeOrvane", std::move(m));
}

QStringList UiPrefs::readPinnedConversations(const QString &userId)
{
    const json::object o = readObject();
    const json::value *v = member(o, "pinnedConversations");
    if (!v || !v->is_object())
        return {};
    const QByteArray u = userId.toUtf8();
    auto it = v->get_object().find(json::string_view(u.constData(), std::size_t(u.size())));
    if (it == v->get_object().end())
        return {};
    return nonEmptyStrings(&it->value());
}

QCoro::Task<> UiPrefs::writePinnedConversations(QString userId, QStringList ids)
{
    json::object m = userMap("pinnedConversations");
    const QByteArray u = userId.toUtf8();
    const json::string_view k(u.constData(), std::size_t(u.size()));
    if (ids.isEmpty())
        m.erase(k);
    else
        m[k] = toJsonArray(ids);
    return patched("pinnedConversations", std::move(m));
}

void UiPrefs::dropUnwrittenPinnedConversations()
{
    try {
        PrefsWriter::instance().dropKept(prefsPathForWrite(), "pinnedConversations");
    } catch (const std::exception &) {
        // Without a home folder nothing was kept.
    }
}

QStringList UiPrefs::readRecentEmoji()
{
    return nonEmptyStrings(member(readObject(), "recentEmoji"));
}

QCoro::Task<> UiPrefs::writeRecentEmoji(QStringList tokens)
{
    return patched("recentEmoji", toJsonArray(tokens));
}

std::optional<QStringList> UiPrefs::readQuickReactions()
{
    const QStringList list = nonEmptyStrings(member(readObject(), "quickReactions"));
    if (list.isEmpty())
        return std::nullopt;
    return list;
}

QCoro::Task<> UiPrefs::writeQuickReactions(QStringList tokens)
{
    return patched("quickReactions", toJsonArray(tokens));
}

bool UiPrefs::readBypassSystemProxy()
{
    return exactlyTrue(member(readObject(), "bypassSystemProxy"));
}

QCoro::Task<> UiPrefs::writeBypassSystemProxy(bool value)
{
    return patched("bypassSystemProxy", value);
}

TicketStylePrefs UiPrefs::readTicketStyle()
{
    TicketStylePrefs p;
    const json::object o = readObject();
    const json::value *v = member(o, "ticketStyle");
    if (!v || !v->is_object())
        return p;
    const auto &t = v->get_object();
    p.enabled = exactlyTrue(member(t, "enabled"));
    p.era = string(member(t, "era"));
    p.sound = !exactlyFalse(member(t, "sound"));
    p.haptics = !exactlyFalse(member(t, "haptics"));
    return p;
}

QCoro::Task<> UiPrefs::writeTicketStyle(bool enabled, std::optional<QString> era, bool sound, bool haptics)
{
    json::object t;
    t["enabled"] = enabled;
    if (era)
        t["era"] = toJson(*era);
    else
        t["era"] = nullptr;
    t["sound"] = sound;
    t["haptics"] = haptics;
    return patched("ticketStyle", std::move(t));
}

CacheStockingPrefs UiPrefs::readCacheStockingSettings()
{
    CacheStockingPrefs p;
    const json::object o = readObject();
    const json::value *v = member(o, "cacheStocking");
    if (v && v->is_object()) {
        const auto &c = v->get_object();
        p.enabled = exactlyTrue(member(c, "enabled"));
        p.skinStyle = nonEmptyString(member(c, "skinStyle"));
        p.stockingColor = nonEmptyString(member(c, "stockingColor"));
        p.plumpness = clampNumber(number(member(c, "plumpness")), 0, 1, 0.2);
        return p;
    }
    // The earlier single-string form: a skin style only, chart off.
    p.skinStyle = nonEmptyString(member(o, "cacheChartStyle"));
    return p;
}

QCoro::Task<> UiPrefs::writeCacheStockingSettings(bool enabled, std::optional<QString> skinStyle,
                                                  std::optional<QString> stockingColor, double plumpness)
{
    json::object c;
    c["enabled"] = enabled;
    c["skinStyle"] = skinStyle ? json::value(toJson(*skinStyle)) : json::value(nullptr);
    c["stockingColor"] = stockingColor ? json::value(toJson(*stockingColor)) : json::value(nullptr);
    c["plumpness"] = std::isfinite(plumpness) ? std::clamp(plumpness, 0.0, 1.0) : 0.2;
    return patched("cacheStocking", std::move(c));
}

std::optional<UpdateSnooze> UiPrefs::readUpdateSnooze()
{
    const json::object o = readObject();
    const json::value *v = member(o, "updateSnooze");
    if (!v || !v->is_object())
        return std::nullopt;
    const auto build = integer(member(v->get_object(), "build"));
    const auto until = string(member(v->get_object(), "until"));
    if (!build || !until)
        return std::nullopt;
    const auto t = parseIso8601(QStringView(*until));
    if (!t)
        return std::nullopt;
    return UpdateSnooze{*build, toQDateTime(*t)};
}

QCoro::Task<> UiPrefs::writeUpdateSnooze(qint64 build, QDateTime until)
{
    json::object s;
    s["build"] = build;
    const auto instant = instantFromQDateTime(until);
    s["until"] = instant ? json::value(toJson(toIso8601Stored(*instant))) : json::value(nullptr);
    return patched("updateSnooze", std::move(s));
}

bool UiPrefs::readMacOsSetupGuideSeen()
{
    return exactlyTrue(member(readObject(), "macosSetupGuideSeen"));
}

QCoro::Task<> UiPrefs::writeMacOsSetupGuideSeen(bool value)
{
    return patched("macosSetupGuideSeen", value);
}

} // namespace orvane

namespace orvane::ui_prefs_reference {

void writeCardOpacitySynchronously(double value)
{
    UiPrefs::flush();
    Batch batch{AppPaths::uiPrefsFilePath(), {}, nullptr, 0};
    batch.set("cardOpacity", value);
    writeBatch(batch);
}

} // namespace orvane::ui_prefs_reference
