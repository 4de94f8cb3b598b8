// The preference file: any content, every read (none fails), then one write.
// The written file is always JSON again; when the old content was an object,
// every one of its keys is kept, and written numbers read back exactly.
#include "core/storage/app_paths.h"
#include "core/storage/ui_prefs.h"
#include "fuzz_support.h"

#include <QFile>
#include <boost/json.hpp>
#include <cmath>
#include <cstring>
#include <limits>

using namespace orvane;
namespace json = boost::json;

namespace {

// An empty optional means the bytes did not parse: bad syntax, trailing bytes or nesting over the
// limit. A valid JSON null still comes back as a value.
std::optional<json::value> parse(const QByteArray &bytes)
{
    json::parse_options options;
    options.max_depth = 1024; // as deep as the reader goes
    json::error_code ec;
    json::value v = json::parse(json::string_view(bytes.constData(), size_t(bytes.size())), ec, {}, options);
    if (ec)
        return std::nullopt;
    return v;
}

// A file that cannot be opened reads as empty. Empty text is not JSON, so a missing file fails the
// object check after a stored write.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The results are dropped, since any value is acceptable here: each read only has to return,
// whatever the file holds.
void readEverything()
{
    (void)UiPrefs::readThemeMode();
    (void)UiPrefs::readNightMode();
    (void)UiPrefs::readAccentPreset();
    (void)UiPrefs::readThemeStyle();
    (void)UiPrefs::readCardOpacity();
    (void)UiPrefs::readAmbientBackdrop();
    (void)UiPrefs::readChatBubbleStyle();
    (void)UiPrefs::readChatBackground();
    (void)UiPrefs::readActiveOrvane(QStringLiteral("u1"));
    (void)UiPrefs::readPinnedConversations(QStringLiteral("u1"));
    (void)UiPrefs::readRecentEmoji();
    (void)UiPrefs::readQuickReactions();
    (void)UiPrefs::readBypassSystemProxy();
    (void)UiPrefs::readTicketStyle();
    (void)UiPrefs::readCacheStockingSettings();
    (void)UiPrefs::readUpdateSnooze();
    (void)UiPrefs::readMacOsSetupGuideSeen();
}

} // namespace

// libFuzzer calls this once before the first input, so all inputs share this directory and each
// one has to plant its own file.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::initApplication();
    fuzz::temporaryHome();
    AppPaths::ensureAppSupportDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Exactly nine bytes are enough: the content is then empty, which is a case of its own.
    if (size < 9)
        return 0;
    const QString path = AppPaths::uiPrefsFilePath();
    // The first byte picks the write, the next eight are its number.
    double number;
    // Copied because data + 1 need not be aligned for a double. Any bit pattern can arrive, NaN
    // and the infinities included.
    std::memcpy(&number, data + 1, sizeof number);
    const QByteArray content(reinterpret_cast<const char *>(data + 9), qsizetype(size - 9));
    QFile::remove(path + QStringLiteral(".bad"));
    {
        // The block closes the file, which flushes its buffer, so the reads below see the whole
        // content.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
            fuzz::fail("the file is planted");
    }

    readEverything();
    // Parsed from the input, not from the disk, so the expectation holds even if a read were to
    // touch the file.
    const std::optional<json::value> before = parse(content);

    const char *written = nullptr;
    // Whether the write must reach the disk. Only a number that is not finite, in the first two
    // cases, clears it.
    bool stored = true;
    switch (data[0] % 6) {
    case 0:
        written = "cardOpacity";
        stored = std::isfinite(number);
        UiPrefs::writeCardOpacity(number);
        // 0.2 must read back as 0.5, 1.7 as 1.0 and 0.73 as exactly 0.73. This runs before the
        // flush, so a read must already see a write that is still pending.
        if (stored && UiPrefs::readCardOpacity() != std::clamp(number, 0.5, 1.0))
            fuzz::fail("a card opacity reads back clamped", QString::number(number, 'g', 17));
        break;
    case 1:
        written = "chatBubbleStyle";
        stored = std::isfinite(number);
        UiPrefs::writeChatBubbleStyle(number, 15);
        break;
    case 2:
        written = "cacheStocking";
        // The number is not checked here and stored stays true, so the key must appear even for
        // NaN.
        UiPrefs::writeCacheStockingSettings(true, QStringLiteral("sunlit"), std::nullopt, number);
        break;
    case 3:
        written = "pinnedConversations";
        // Cutting at eight bytes can split a UTF-8 sequence, which fromUtf8 replaces, and empty
        // content gives an empty id.
        UiPrefs::writePinnedConversations(QString::fromUtf8(content.left(8)), {QStringLiteral("c1")});
        break;
    case 4:
        written = "themeMode";
        UiPrefs::writeThemeMode(ThemeMode::dark);
        if (UiPrefs::readThemeMode() != ThemeMode::dark)
            fuzz::fail("a written theme reads back");
        break;
    default:
        written = "updateSnooze";
        qint64 build;
        // The same eight bytes serve as an integer, so negative and huge builds occur: the bits of
        // 1.0 give 4607182418800017408.
        std::memcpy(&build, &number, sizeof build);
        UiPrefs::writeUpdateSnooze(build, QDateTime::currentDateTimeUtc());
        break;
    }

    // Writes land in the background: wait for the disk before reading it.
    UiPrefs::flush();
    const QByteArray after = readAll(path);
    if (!stored) {
        // A refused write leaves the file as it was.
        if (after != content)
            fuzz::fail("a refused write changes nothing", QString::fromUtf8(after));
        return 0;
    }
    const std::optional<json::value> now = parse(after);
    if (!now || !now->is_object())
        fuzz::fail("the written file is a JSON object", QString::fromUtf8(after));
    if (!now->as_object().contains(written))
        fuzz::fail("the written key is there", QString::fromLatin1(written));
    // Old content that is malformed or not an object has no keys to keep. Only the presence of a
    // key is compared, because the write may change a value.
    if (before && before->is_object()) {
        for (const auto &m : before->as_object()) {
            if (!now->as_object().contains(m.key()))
                fuzz::fail("every key of the old file is kept",
                           QString::fromUtf8(m.key().data(), qsizetype(m.key().size())));
        }
    }
    return 0;
}
