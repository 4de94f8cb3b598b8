#pragma once

#include "core/config/app_config.h"
#include "core/json/json_body.h"
#include "core/time/iso8601.h"

#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

// A cached GET body and the time it was stored (UTC).
struct CachedResponse {
    Instant cachedAt;
    JsonBody data;
};

// The last successful body of every cacheable GET, per owner, in memory and
// in one file per key under AppPaths::offlineCacheDirectory().
//
// Process-wide and static; everything runs on the one event loop. The table
// in memory is the truth while the process runs: the folder follows it after
// a 1200 ms debounce and is read back once, off the event loop, at the next
// start. At most 300 entries are kept; bodies longer than 524,288 characters
// stay in memory only. Bodies are kept as their JSON text, packed (zlib), and
// decoded at each look-up (a parsed document holds many times its text; the
// pages of a long history pack to about a sixth of it).
//
// Failures of the cache never reach callers: unreadable files are deleted at
// load, a body that does not decode counts as nothing cached, and a failed
// flush is printed to the console ("离线缓存写入失败：…").
class OfflineCache {
public:
    // "<owner>|<path>", then "?name=value&…" sorted by name (UTF-16 code
    // units, stable for repeated names) when the query is not empty. Nothing
    // is percent-encoded.
    static QString keyFor(const QString &path, const QueryParams &query, const QString &owner);

    // Starts the load of the folder on the first call; later calls share it
    // or complete at once. Never throws; start-up may drop the task.
    static QCoro::Task<> ensureLoaded();

    // Waits for the load, then answers as peek() does.
    static QCoro::Task<std::optional<CachedResponse>> read(QString key);
    // The entry, its stored body decoded for this look-up; none before the load
    // has completed, when there is no entry, or when the body does not decode
    // (the entry is then dropped from memory).
    static std::optional<CachedResponse> peek(const QString &key);
    // Stores data as the newest entry (stored now, by Clock::instance()),
    // keeps the newest 300 and schedules a flush. A none body is stored as null.
    static QCoro::Task<> write(QString key, JsonBody data);
    // Drops every entry whose key starts with prefix and schedules the
    // deletion of their files; schedules nothing when none matches.
    static QCoro::Task<> forgetPrefix(QString prefix);

    // The entry file name of a key: 64-bit FNV-1a of its UTF-8 bytes as a
    // signed hexadecimal number, zero-padded to 16 characters, plus ".c".
    static QString fileNameFor(const QString &key);

    // Test and benchmark hooks. resetForTesting() waits for any file work in
    // flight, cancels the pending flush and forgets everything in memory, so
    // the next call loads the folder again.
    static void resetForTesting();
    static bool isLoadedForTesting();
    // Flushes that have started since the last reset.
    static int flushCountForTesting();
    // True while a flush is waiting to start or running (not counting the timer).
    static bool isFlushingForTesting();
};

} // namespace orvane
