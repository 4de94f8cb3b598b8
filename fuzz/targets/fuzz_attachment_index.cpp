// The attachment cache index: any content as cache_index.json beside a few
// cached files, then a listing (which drops the entries of files that are
// gone and rewrites the index) and a purge of one scope. Whatever was read,
// an index the listing wrote reads back as JSON, and every entry of a file
// that is there is still there with its name and scope.
#include "features/attachments/data/attachment_cache.h"
#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <optional>

using namespace orvane;
namespace json = boost::json;

namespace {

const char *const kNames[] = {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                              "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.thumb",
                              "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"};

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fuzz::fail("the cache folder can be written", path);
    f.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::initApplication();
    const QString dir = fuzz::temporaryHome() + QStringLiteral("/cache");
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + QStringLiteral("/.work"));
    for (const char *name : kNames)
        writeBytes(dir + QLatin1Char('/') + QLatin1String(name), "\x89PNG....");
    const QByteArray index(reinterpret_cast<const char *>(data), qsizetype(size));
    writeBytes(dir + QLatin1Char('/') + QLatin1String(kCacheIndexFileName), index);

    const CacheIndex before = readCacheIndexFile(dir);
    const QList<CachedAttachment> listed = readCachedAttachments(dir);
    if (listed.size() != qsizetype(std::size(kNames)))
        fuzz::fail("every cached file is listed", QString::fromUtf8(index));

    QFile file(dir + QLatin1Char('/') + QLatin1String(kCacheIndexFileName));
    if (!file.open(QIODevice::ReadOnly))
        fuzz::fail("the index is still there", QString::fromUtf8(index));
    const QByteArray after = file.readAll();
    // A listing that had nothing to drop leaves the file as it was.
    if (after != index) {
        json::error_code ec;
        const json::value parsed = json::parse(json::string_view(after.constData(), size_t(after.size())), ec);
        if (ec || !parsed.is_object())
            fuzz::fail("an index the listing wrote reads back as an object", QString::fromUtf8(after));
    }
    const CacheIndex kept = readCacheIndexFile(dir);
    for (const char *name : kNames) {
        const auto *was = before.if_contains(name);
        if (!was)
            continue;
        const auto *now = kept.if_contains(name);
        if (!now)
            fuzz::fail("an entry of a file that is there is kept", QString::fromUtf8(after));
        // What the listing reads of a name or scope: a text, or nothing (a
        // member of another type names nothing, and a non-finite number in
        // one is written back as null).
        const auto text = [](const json::value &entry, const char *key) -> std::optional<std::string> {
            const auto *v = entry.is_object() ? entry.get_object().if_contains(key) : nullptr;
            if (!v || !v->is_string())
                return std::nullopt;
            return std::string(v->get_string());
        };
        for (const char *key : {"fileName", "scope"}) {
            if (text(*was, key) != text(*now, key))
                fuzz::fail("an entry keeps its name and scope", QString::fromUtf8(after));
        }
    }

    // A purge deletes only files whose entry names the scope.
    std::optional<QString> scope;
    for (const CachedAttachment &item : listed) {
        if (item.scope) {
            scope = item.scope;
            break;
        }
    }
    if (scope) {
        purgeCachedScope(dir, *scope);
        for (const CachedAttachment &item : listed) {
            const bool exists = QFile::exists(dir + QLatin1Char('/') + item.relativeName);
            if (exists == (item.scope == scope))
                fuzz::fail("a purge takes exactly the scope's files", *scope);
        }
    }
    return 0;
}
