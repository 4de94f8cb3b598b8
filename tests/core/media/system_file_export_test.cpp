/*
 * Checks how SystemFileExport talks to its platform channel and how it turns the host's replies
 * into results. A fake host registered on the channel answers with maps, odd types or exceptions;
 * the tests then compare the arguments it was sent and the outcome the caller gets. Saving reports
 * problems inside a SystemExportResult, while revealing in Finder reduces them to false.
 */
#include "core/media/system_file_export.h"
#include "core/platform/platform_channels.h"
#include "support/fake_channels.h"
#include "support/run_until.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

const QString kExport = QStringLiteral("orvane/file_export");

// Flattens a result so that one comparison covers status, path and message. An absent value prints
// as "-", which keeps it distinct from an empty string.
std::string describe(const SystemExportResult &r)
{
    // Indexed by the numeric value of status, so the order must match the enum, and a further
    // status needs a name here.
    const char *names[] = {"saved", "cancelled", "failed", "unsupported"};
    return std::string(names[int(r.status)]) + " path=" + r.savedPath.value_or("-").toStdString() +
           " message=" + r.message.value_or("-").toStdString();
}

TEST(SystemFileExportTest, SaveSendsTheBytesWithTheNdjsonTypeByDefault)
{
    ScopedChannelRegistry channels;
    FakeMethodChannel host(channels.registry, kExport);
    host.on("saveFile", [](const QVariantMap &) {
        return QVariantMap{{"status", "saved"}, {"savedPath", "/d/a.ndjson"}};
    });
    // The explicit length of 10 (8 bytes of text, then 0x00 and 0xff) keeps the constructor from
    // stopping at the NUL. Both odd bytes must reach the host unchanged.
    const QByteArray bytes("{\"a\":1}\n\x00\xff", 10);
    const SystemExportResult r = runUntil(SystemFileExport::saveBytes(bytes, "审计.ndjson"));
    EXPECT_EQ(describe(r), "saved path=/d/a.ndjson message=-");
    EXPECT_EQ(host.calls().last().args,
              (QVariantMap{{"fileName", "审计.ndjson"}, {"mimeType", "application/x-ndjson"}, {"bytes", bytes}}));
    runUntil(SystemFileExport::saveBytes("png", "card.png", "image/png"));
    EXPECT_EQ(host.calls().last().args.value("mimeType"), "image/png");
}

TEST(SystemFileExportTest, EveryAnswerBecomesAResult)
{
    ScopedChannelRegistry channels;
    FakeMethodChannel host(channels.registry, kExport);
    // The handler holds this by reference, so the loop can swap the reply without registering the
    // handler again.
    std::function<QVariant()> answer;
    host.on("saveFile", [&](const QVariantMap &) { return answer(); });
    struct Case {
        const char *name;
        std::function<QVariant()> answer;
        // Written in the format of describe(). Host messages are trimmed: "  磁盘已满  " yields 磁盘已满,
        // while a message of two blanks counts as none and the error code is shown instead.
        std::string expected;
    } cases[] = {
        {"saved without a path",
         [] {
             return QVariantMap{{"status", "saved"}, {"savedPath", ""}};
         },
         "failed path=- message=系统保存面板未返回有效路径。"},
        {"saved with a non-text path",
         [] {
             // Converting the number would give the usable-looking path "3", so the expected
             // failure depends on the value's type being checked.
             return QVariantMap{{"status", "saved"}, {"savedPath", 3}};
         },
         "failed path=- message=系统保存面板未返回有效路径。"},
        {"cancelled",
         [] {
             return QVariantMap{{"status", "cancelled"}};
         },
         "cancelled path=- message=-"},
        {"unknown status",
         [] {
             // A status outside the known ones ends the same way as no result at all.
             return QVariantMap{{"status", "later"}};
         },
         "unsupported path=- message=当前平台暂未接入系统保存面板。"},
        {"no result", [] { return QVariant(); }, "unsupported path=- message=当前平台暂未接入系统保存面板。"},
        {"host error with a message",
         []() -> QVariant { throw PlatformException("WRITE_FAILED", QStringLiteral("  磁盘已满  ")); },
         "failed path=- message=磁盘已满"},
        {"host error with a blank message",
         []() -> QVariant { throw PlatformException("WRITE_FAILED", QStringLiteral("  ")); },
         "failed path=- message=系统保存失败（WRITE_FAILED）。"},
        {"host error without a message", []() -> QVariant { throw PlatformException("E1"); },
         "failed path=- message=系统保存失败（E1）。"},
        {"any other failure", []() -> QVariant { throw std::runtime_error("boom"); },
         "failed path=- message=系统保存失败：boom"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        EXPECT_EQ(describe(runUntil(SystemFileExport::saveBytes("x", "x.ndjson"))), c.expected);
    }
}

TEST(SystemFileExportTest, WithoutAHostSavingIsUnsupportedAndRevealIsFalse)
{
    ScopedChannelRegistry channels;
    EXPECT_EQ(describe(runUntil(SystemFileExport::saveBytes("x", "x.ndjson"))),
              "unsupported path=- message=当前平台暂未接入系统保存面板。");
    EXPECT_FALSE(runUntil(SystemFileExport::revealInFinder("/tmp/x")));
}

TEST(SystemFileExportTest, RevealTakesOnlyABoolAnswer)
{
    ScopedChannelRegistry channels;
    FakeMethodChannel host(channels.registry, kExport);
    QVariant answer = true;
    host.on("revealInFinder", [&](const QVariantMap &) { return answer; });
    EXPECT_TRUE(runUntil(SystemFileExport::revealInFinder("/d/a.txt")));
    EXPECT_EQ(host.calls().last().args, (QVariantMap{{"path", "/d/a.txt"}}));
    // QVariant would convert this string to true, so the expected false shows that the type
    // decides, not the conversion.
    answer = "true";
    EXPECT_FALSE(runUntil(SystemFileExport::revealInFinder("/d/a.txt")));
    answer = QVariant();
    EXPECT_FALSE(runUntil(SystemFileExport::revealInFinder("/d/a.txt")));
    // A host exception must end as false here and not reach the caller.
    host.on("revealInFinder", [](const QVariantMap &) -> QVariant { throw PlatformException("X"); });
    EXPECT_FALSE(runUntil(SystemFileExport::revealInFinder("/d/a.txt")));
}

} // namespace
