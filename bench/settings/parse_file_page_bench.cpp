// One page of the cloud file listing (50 files, as the files page asks for)
// read from its JSON text with the strict readers, against QJsonDocument and
// a walk that makes the same items with the same checks. One run; on a loaded
// machine compare the ratio, not the times.

#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "features/settings/domain/storage_models.h"
#include "support/bench_figures.h"
#include "support/bench_stats.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <cstdlib>
#include <string>

using namespace orvane;
using namespace orvane::settings;

namespace {

using orvane::bench::bestOfMs;

// The envelope's data member as the service sends it.
std::string pageText()
{
    static const char *const kinds[] = {"TASK_ACTIVE", "TASK_COMPLETED", "HALL_CHAT", "DIRECT_CHAT", "SHARED_FILE"};
    boost::json::array items;
    for (int i = 0; i < 50; ++i) {
        char at[32];
        // The remainders keep each field in range, with days from 1 to 28. Item 49 gets
        // 2026-12-22T01:49:00.000Z, which is 24 characters and fits the buffer with its
        // terminator.
        std::snprintf(at, sizeof at, "2026-12-%02dT%02d:%02d:00.000Z", 1 + i % 28, i % 24, i % 60);
        // Every fourth item, starting with i = 3, has null for both space members, so 12 of the 50
        // take the null branch of the optional readers.
        const bool inSpace = i % 4 != 3;
        // The sizes grow with i, from 151,552 bytes for the first item to 7,577,600 for the last.
        // The LL suffix makes the product 64 bits wide.
        items.push_back({{"id", "att_" + std::to_string(1000 + i)},
                         {"fileName", "现场照片_" + std::to_string(i) + (i % 2 ? ".jpg" : ".pdf")},
                         {"mimeType", i % 2 ? "image/jpeg" : "application/pdf"},
                         {"mediaKind", i % 2 ? "IMAGE" : "FILE"},
                         {"byteSize", 4096LL * (i + 1) * 37},
                         {"createdAt", at},
                         {"orvaneId", inSpace ? boost::json::value("orv_1") : nullptr},
                         {"orvaneName", inSpace ? boost::json::value("晨星工作室") : nullptr},
                         {"sourceKind", kinds[i % 5]},
                         {"locked", i % 5 == 0},
                         {"originalExpired", i % 7 == 0},
                         {"lockReason", i % 5 == 0 ? boost::json::value("任务进行中") : nullptr},
                         {"expiresAt", i % 3 ? boost::json::value(at) : nullptr}});
    }
    // A total of 130 with hasMore set describes a page that is part of a longer list, and the
    // outer object adds the data member that both parsers step through.
    return boost::json::serialize(boost::json::object{{"data", {{"items", items}, {"total", 130}, {"hasMore", true}}}});
}

CloudStorageFilePage parseOurs(const std::string &text)
{
    const JsonBody body = JsonBody::parse(std::string_view(text)).member("data");
    return parseApiObject(body.value(), &CloudStorageFilePage::fromJson);
}

// The QJsonDocument path with the same checks: required members of their
// type, optional ones, dates that must read, the lenient members.
[[noreturn]] void bad()
{
    // Aborting means a page that fails a check can never be timed as a quick parse.
    std::abort();
}

QString textOf(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    // The type is checked first because toString() on a value of another type quietly returns an
    // empty string.
    if (!v.isString())
        bad();
    return v.toString();
}

std::optional<QString> optionalTextOf(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    // A null member and an absent one mean the same here. QJsonObject::value gives Undefined for
    // an absent key, so both tests are needed.
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    if (!v.isString())
        bad();
    return v.toString();
}

qint64 integerOf(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    // Comparing the two readings rejects fractions: 1.5 has no integer equal to it, so the test
    // fails and the run ends.
    if (!v.isDouble() || v.toDouble() != double(v.toInteger()))
        bad();
    return v.toInteger();
}

std::optional<Instant> timeOf(const QJsonObject &o, const QString &key, bool required)
{
    const QJsonValue v = o.value(key);
    // Null and absent are accepted only for an optional time. With required set, as for createdAt,
    // either one aborts.
    if (v.isNull() || v.isUndefined()) {
        if (required)
            bad();
        return std::nullopt;
    }
    const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    // A value that is not a string reaches fromString as empty text and gives an invalid date, so
    // it ends here just as a malformed date does.
    if (!v.isString() || !t.isValid())
        bad();
    return instantFromQDateTime(t);
}

CloudStorageFilePage parseQt(const std::string &text)
{
    // fromRawData wraps the bytes without copying them, so text has to stay alive and unchanged
    // while the document is parsed.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
    // Each missing step yields an empty object instead of an error, so a text without data is
    // caught by the array check on items below.
    const QJsonObject data = doc.object().value(QStringLiteral("data")).toObject();
    CloudStorageFilePage page;
    const QJsonValue items = data.value(QStringLiteral("items"));
    if (!items.isArray())
        bad();
    for (const QJsonValue &v : items.toArray()) {
        if (!v.isObject())
            bad();
        const QJsonObject o = v.toObject();
        // createdAt, orvaneId and lockReason are read and checked too, then dropped, so that this
        // walk does the work for those members as well.
        CloudStorageFileItem f;
        f.id = textOf(o, QStringLiteral("id"));
        f.fileName = textOf(o, QStringLiteral("fileName"));
        f.mimeType = textOf(o, QStringLiteral("mimeType"));
        // This member is lenient: whatever is not exactly "IMAGE", a missing value included,
        // becomes file.
        f.mediaKind = o.value(QStringLiteral("mediaKind")).toString() == QLatin1String("IMAGE") ? FileMediaKind::image
                                                                                                : FileMediaKind::file;
        f.byteSize = integerOf(o, QStringLiteral("byteSize"));
        (void)timeOf(o, QStringLiteral("createdAt"), true);
        (void)optionalTextOf(o, QStringLiteral("orvaneId"));
        f.orvaneName = optionalTextOf(o, QStringLiteral("orvaneName"));
        f.sourceKind = textOf(o, QStringLiteral("sourceKind"));
        // locked must be present as a boolean, because toBool() alone would turn a missing member
        // into false.
        const QJsonValue locked = o.value(QStringLiteral("locked"));
        if (!locked.isBool())
            bad();
        f.locked = locked.toBool();
        // Here a missing or mistyped member is accepted and reads as false.
        f.originalExpired = o.value(QStringLiteral("originalExpired")).toBool(false);
        (void)optionalTextOf(o, QStringLiteral("lockReason"));
        f.expiresAt = timeOf(o, QStringLiteral("expiresAt"), false);
        page.items.append(f);
    }
    page.total = integerOf(data, QStringLiteral("total"));
    const QJsonValue more = data.value(QStringLiteral("hasMore"));
    if (!more.isBool())
        bad();
    page.hasMore = more.toBool();
    return page;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Figures figures("settings_parse");

    const std::string text = pageText();
    // The two pages must be equal before anything is timed, otherwise the ratio would compare
    // parsers that do different work.
    if (parseOurs(text) != parseQt(text))
        std::abort();
    // Testing the item count inside the timed call uses the parsed page and stops the run if a
    // parse comes back short.
    const double ours = bestOfMs(300, [&] {
        if (parseOurs(text).items.size() != 50)
            std::abort();
    });
    const double qt = bestOfMs(300, [&] {
        if (parseQt(text).items.size() != 50)
            std::abort();
    });
    figures.lower("parse a 50-file page (strict readers)", ours, "ms", 0.5);
    figures.lower("parse a 50-file page (QJsonDocument; naive)", qt, "ms");
    // The QJsonDocument time is divided by the strict readers' time, so a value above 1 means the
    // strict readers are faster.
    figures.higher("parse: QJsonDocument / ours", qt / ours, "x");
    figures.print();
    return 0;
}
