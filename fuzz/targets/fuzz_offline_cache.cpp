// The offline cache through its public interface: an arbitrary entry file is
// loaded (kept or dropped, never a crash), and any JSON body written under any
// key is flushed to disk and read back unchanged after a restart.
#include "core/offline/offline_cache.h"
#include "core/storage/app_paths.h"
#include "fuzz_support.h"
#include "support/manual_clock.h"
#include "support/run_until.h"

#include <QDir>
#include <QFile>

using namespace orvane;

namespace {

test::ManualClock &manualClock()
{
    static test::ManualClock *c = new test::ManualClock();
    return *c;
}

void load()
{
    test::runUntil(OfflineCache::ensureLoaded());
}

void flush()
{
    manualClock().advance(1200);
    if (!test::waitUntil([] { return !OfflineCache::isFlushingForTesting(); }))
        fuzz::fail("a flush finishes");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::initApplication();
    fuzz::temporaryHome();
    manualClock();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = fuzz::split(data, size, 3);
    const QString key = QString::fromUtf8(parts[1]);
    const QString dir = AppPaths::offlineCacheDirectory();

    // An entry file as found on disk at start-up.
    OfflineCache::resetForTesting();
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    {
        QFile f(dir + QLatin1Char('/') + OfflineCache::fileNameFor(key));
        if (!f.open(QIODevice::WriteOnly) || f.write(parts[0]) != parts[0].size())
            fuzz::fail("the entry file is planted");
    }
    load();
    if (const auto hit = OfflineCache::peek(key)) {
        const std::string text = hit->data.toJsonText();
        try {
            (void)JsonBody::parse(text);
        } catch (const JsonParseException &) {
            fuzz::fail("a loaded entry is JSON", QString::fromStdString(text));
        } catch (const JsonFormatException &) {
            fuzz::fail("a loaded entry names each member once", QString::fromStdString(text));
        }
    }

    // Write, flush, restart, read back.
    JsonBody body;
    try {
        body = JsonBody::parse(parts[2]);
    } catch (const JsonParseException &) {
        return 0;
    } catch (const JsonFormatException &) {
        return 0; // a body that names a member twice is refused, as the service's would be
    }
    const std::string expected = body.toJsonText();
    test::runUntil(OfflineCache::write(key, body));
    const Instant storedAt = std::chrono::floor<std::chrono::microseconds>(manualClock().now());
    flush();
    OfflineCache::resetForTesting();
    load();
    const auto back = OfflineCache::peek(key);
    if (!back)
        fuzz::fail("a written entry is there after a restart", key);
    if (back->data.toJsonText() != expected)
        fuzz::fail("a written entry reads back unchanged",
                   QString::fromStdString(expected + " / " + back->data.toJsonText()));
    if (back->cachedAt != storedAt)
        fuzz::fail("a written entry keeps its time");
    manualClock().advance(1000); // the next entry gets another time
    return 0;
}
