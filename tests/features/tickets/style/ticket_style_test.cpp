// The ticket style: how it is read from the preference file, which changes
// are stored; and its feedback: the sound names, the copies of the sounds in
// the application folder (content-checked, replaced atomically, one copy per
// name at a time), what reaches the media channel and the haptic pulses.

#include "core/media/media_bridge.h"
#include "core/providers/provider.h"
#include "core/storage/ui_prefs.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/tickets/application/ticket_style.h"
#include "shared/design/motion/haptics.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_channels.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::tickets {
namespace {

using test::runUntil;

TicketStyleSettings style(bool enabled, TicketEra era, bool sound, bool haptics)
{
    return {enabled, era, sound, haptics};
}

class TicketStyleTest : public test::TempHomeTest {
protected:
    QString prefsPath() const { return home.appDir() + QStringLiteral("/ui_prefs.json"); }
    QByteArray onDisk() const
    {
        UiPrefs::flush();
        return QFile::exists(prefsPath()) ? test::readFile(prefsPath()) : QByteArray();
    }
    void storePrefs(const QByteArray &json)
    {
        UiPrefs::flush();
        test::writeFile(prefsPath(), json);
    }
    TicketStyleSettings readFresh() const { return ProviderContainer().read(ticketStyleProvider); }

    ProviderContainer container;
};

TEST_F(TicketStyleTest, ReadsTheStoredObjectLeniently)
{
    EXPECT_EQ(readFresh(), style(false, TicketEra::modern, true, true));

    const struct {
        const char *file;
        TicketStyleSettings expected;
    } cases[] = {
        {R"({"ticketStyle":{"enabled":"yes","era":3,"sound":null}})", style(false, TicketEra::modern, true, true)},
        {R"({"ticketStyle":{"era":"future","haptics":false}})", style(false, TicketEra::future, true, false)},
        {R"({"other":1})", style(false, TicketEra::modern, true, true)},
        {R"({"ticketStyle":"medieval"})", style(false, TicketEra::modern, true, true)},
        {R"({"ticketStyle":{"enabled":true,"era":"medieval","sound":false,"haptics":0}})",
         style(true, TicketEra::medieval, false, true)},
        {R"({"ticketStyle":{"enabled":1,"era":"Industrial","sound":"false"}})",
         style(false, TicketEra::modern, true, true)},
        {R"(not json)", style(false, TicketEra::modern, true, true)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        storePrefs(c.file);
        EXPECT_EQ(readFresh(), c.expected);
    }
}

TEST_F(TicketStyleTest, StoresOnlyRealChangesInTheirStoredForm)
{
    TicketStyleController &c = *container.notifier(ticketStyleProvider);

    // The reset state is the default: resetting writes nothing.
    c.reset();
    EXPECT_TRUE(onDisk().isEmpty());

    c.change({.era = TicketEra::future});
    EXPECT_EQ(c.state(), style(false, TicketEra::future, true, true));
    const QByteArray text = onDisk();
    const qsizetype enabled = text.indexOf(R"("enabled":false)");
    const qsizetype era = text.indexOf(R"("era":"future")");
    const qsizetype sound = text.indexOf(R"("sound":true)");
    const qsizetype haptics = text.indexOf(R"("haptics":true)");
    EXPECT_TRUE(enabled >= 0 && enabled < era && era < sound && sound < haptics) << text.constData();

    // The same era again touches neither the state nor the file.
    storePrefs(R"({"marker":1})");
    int announced = 0;
    QObject::connect(&c, &TicketStyleController::settingsChanged, [&] { ++announced; });
    c.change({.era = TicketEra::future});
    EXPECT_EQ(onDisk(), QByteArray(R"({"marker":1})"));
    EXPECT_EQ(announced, 0);

    c.change({.enabled = true, .sound = false});
    EXPECT_EQ(QJsonDocument::fromJson(onDisk()).object().value("ticketStyle").toObject(),
              (QJsonObject{{"enabled", true}, {"era", "future"}, {"sound", false}, {"haptics", true}}));
    EXPECT_EQ(readFresh(), style(true, TicketEra::future, false, true));

    c.reset();
    EXPECT_EQ(QJsonDocument::fromJson(onDisk()).object().value("ticketStyle").toObject(),
              (QJsonObject{{"enabled", false}, {"era", "modern"}, {"sound", true}, {"haptics", true}}));
}

// A style whose write fails stays chosen, the user hears of it in the error
// tone, and the next write stores it.
TEST_F(TicketStyleTest, AFailedWriteIsToldAndKeptForTheNextWrite)
{
    OrvaneToast::resetForTesting();
    UiPrefs::flush();
    ASSERT_TRUE(QDir(home.appDir()).removeRecursively());
    test::writeFile(home.appDir(), "not a folder");
    TicketStyleController &c = *container.notifier(ticketStyleProvider);
    const int sequence = OrvaneToast::sequenceCounter();
    c.change({.enabled = true});
    ASSERT_TRUE(test::waitUntil([&] { return OrvaneToast::sequenceCounter() == sequence + 1; }));
    EXPECT_TRUE(c.enabled());

    ASSERT_TRUE(QFile::remove(home.appDir()));
    c.change({.era = TicketEra::future});
    EXPECT_EQ(QJsonDocument::fromJson(onDisk()).object().value("ticketStyle").toObject(),
              (QJsonObject{{"enabled", true}, {"era", "future"}, {"sound", true}, {"haptics", true}}));
    runUntil(UiPrefs::whenWritten());
    EXPECT_EQ(OrvaneToast::sequenceCounter(), sequence + 1);
    OrvaneToast::resetForTesting();
}

TEST(TicketFeedbackNames, FiveCuesPerEraAndOneSharedTuck)
{
    const struct {
        TicketEra era;
        TicketCue cue;
        const char *name;
    } cases[] = {
        {TicketEra::medieval, TicketCue::print, "a_print"}, {TicketEra::industrial, TicketCue::stamp, "b_stamp"},
        {TicketEra::modern, TicketCue::tear, "c_tear"},     {TicketEra::future, TicketCue::arrive, "d_arrive"},
        {TicketEra::medieval, TicketCue::tuck, "tuck"},     {TicketEra::industrial, TicketCue::tuck, "tuck"},
        {TicketEra::modern, TicketCue::tuck, "tuck"},       {TicketEra::future, TicketCue::tuck, "tuck"},
        {TicketEra::future, TicketCue::send, "d_send"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TicketFeedback::fileName(c.era, c.cue), QString::fromLatin1(c.name));

    // Every one of the 21 names is a shipped WAV.
    QSet<QString> names;
    for (TicketEra era : allTicketEras()) {
        for (TicketCue cue : allTicketCues())
            names.insert(TicketFeedback::fileName(era, cue));
    }
    EXPECT_EQ(names.size(), 21);
    for (const QString &name : names) {
        QFile asset(QStringLiteral(":/assets/sfx/ticket/") + name + QStringLiteral(".wav"));
        ASSERT_TRUE(asset.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray head = asset.read(44);
        EXPECT_TRUE(head.startsWith("RIFF") && head.mid(8, 4) == "WAVE") << name.toStdString();
        EXPECT_LT(asset.size(), 80 * 1024) << name.toStdString();
    }
}

// The feedback against a fake native side of the media channel, in a fresh HOME.
class TicketFeedbackTest : public test::TempHomeTest {
protected:
    TicketFeedbackTest()
    {
        media.on(QStringLiteral("loadSfx"), [](const QVariantMap &) { return QVariant(); });
        media.on(QStringLiteral("playSfx"), [](const QVariantMap &) { return QVariant(); });
        Haptics::setHandler([this](Haptics::Kind kind) { pulses.append(kind); });
    }
    ~TicketFeedbackTest() override { Haptics::setHandler({}); }

    static QByteArray asset(const QString &name)
    {
        QFile file(QStringLiteral(":/assets/sfx/ticket/") + name + QStringLiteral(".wav"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    QString folder() const { return home.appDir() + QStringLiteral("/sfx"); }
    QString copyOf(const QString &name) const { return folder() + u'/' + name + QStringLiteral(".wav"); }
    static ino_t inode(const QString &path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }

    test::ScopedChannelRegistry channels;
    test::FakeMethodChannel media{channels.registry, QStringLiteral("orvane/media")};
    std::shared_ptr<MediaBridge> bridge = std::make_shared<MediaBridge>();
    QList<Haptics::Kind> pulses;
};

TEST_F(TicketFeedbackTest, PlaysTheErasSoundFromItsCopyAndPreloadsAllSixInOrder)
{
    TicketFeedback feedback(bridge);
    runUntil(feedback.play(style(true, TicketEra::industrial, true, true), TicketCue::stamp));
    ASSERT_EQ(media.calls().size(), 1);
    EXPECT_EQ(media.calls()[0].method, QStringLiteral("playSfx"));
    EXPECT_EQ(media.calls()[0].args, (QVariantMap{{"path", copyOf("b_stamp")}, {"volume", 1.0}}));
    EXPECT_EQ(test::readFile(copyOf("b_stamp")), asset("b_stamp"));

    runUntil(feedback.preload(style(false, TicketEra::medieval, true, false)));
    ASSERT_EQ(media.calls().size(), 2);
    EXPECT_EQ(media.calls()[1].method, QStringLiteral("loadSfx"));
    const QStringList expected{copyOf("a_print"), copyOf("a_send"),   copyOf("a_tear"),
                               copyOf("a_stamp"), copyOf("a_arrive"), copyOf("tuck")};
    EXPECT_EQ(media.calls()[1].args.value("paths").toStringList(), expected);
    for (const QString &path : expected)
        EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
}

TEST_F(TicketFeedbackTest, SoundOffCopiesNothingAndCallsNothing)
{
    TicketFeedback feedback(bridge);
    const TicketStyleSettings quiet = style(true, TicketEra::modern, false, true);
    runUntil(feedback.play(quiet, TicketCue::print));
    runUntil(feedback.preload(quiet));
    EXPECT_TRUE(media.calls().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

TEST_F(TicketFeedbackTest, WithoutAHomeFolderNothingReachesTheBridge)
{
    const QByteArray saved = qgetenv("HOME");
    qunsetenv("HOME");
    TicketFeedback feedback(bridge);
    const TicketStyleSettings s = style(true, TicketEra::future, true, true);
    runUntil(feedback.play(s, TicketCue::send));
    runUntil(feedback.preload(s));
    EXPECT_EQ(runUntil(feedback.ensure(QStringLiteral("tuck"))), std::nullopt);
    qputenv("HOME", "");
    EXPECT_EQ(runUntil(feedback.ensure(QStringLiteral("tuck"))), std::nullopt);
    qputenv("HOME", saved);
    EXPECT_TRUE(media.calls().isEmpty());

    // Nothing was remembered: with a home again the next request copies.
    EXPECT_EQ(runUntil(feedback.ensure(QStringLiteral("tuck"))), copyOf("tuck"));
}

TEST_F(TicketFeedbackTest, AnUnknownSoundGivesNothingAndIsAskedAgain)
{
    TicketFeedback feedback(bridge);
    EXPECT_EQ(runUntil(feedback.ensure(QStringLiteral("e_print"))), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(copyOf("e_print")));
    EXPECT_EQ(runUntil(feedback.ensure(QStringLiteral("e_print"))), std::nullopt);
}

TEST_F(TicketFeedbackTest, ACopyWhoseContentDiffersIsReplacedAndAnIdenticalOneKept)
{
    const QByteArray wav = asset("c_print");
    QByteArray sameLength = wav;
    sameLength[sameLength.size() / 2] = char(sameLength[sameLength.size() / 2] ^ 0x5A);
    const struct {
        const char *what;
        QByteArray onDisk;
    } stale[] = {
        {"truncated", wav.left(wav.size() - 100)},
        {"same length, other bytes", sameLength},
        {"empty", QByteArray()},
    };
    QDir().mkpath(folder());
    for (const auto &c : stale) {
        SCOPED_TRACE(c.what);
        test::writeFile(copyOf("c_print"), c.onDisk);
        TicketFeedback feedback(bridge); // a new run: nothing remembered
        EXPECT_EQ(runUntil(feedback.ensure(QStringLiteral("c_print"))), copyOf("c_print"));
        EXPECT_EQ(test::readFile(copyOf("c_print")), wav);
    }

    // An identical copy is used as it is: the same file, untouched.
    const ino_t before = inode(copyOf("c_print"));
    const QDateTime modified = QFileInfo(copyOf("c_print")).lastModified();
    TicketFeedback feedback(bridge);
    EXPECT_EQ(runUntil(feedback.ensure(QStringLiteral("c_print"))), copyOf("c_print"));
    EXPECT_EQ(inode(copyOf("c_print")), before);
    EXPECT_EQ(QFileInfo(copyOf("c_print")).lastModified(), modified);
}

TEST_F(TicketFeedbackTest, OverlappingRequestsForOneNameWriteItOnce)
{
    QDir().mkpath(folder());
    test::writeFile(copyOf("d_tear"), "stale"); // so that the copy has to be written
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(folder()).constData(), IN_CREATE | IN_MOVED_TO), 0);

    TicketFeedback feedback(bridge);
    auto first = feedback.ensure(QStringLiteral("d_tear"));
    auto second = feedback.ensure(QStringLiteral("d_tear"));
    const TicketStyleSettings s = style(true, TicketEra::future, true, true);
    auto played = feedback.play(s, TicketCue::tear);
    EXPECT_EQ(runUntil(std::move(first)), copyOf("d_tear"));
    EXPECT_EQ(runUntil(std::move(second)), copyOf("d_tear"));
    runUntil(std::move(played));
    EXPECT_EQ(test::readFile(copyOf("d_tear")), asset("d_tear"));

    // Every write ends in the target's name appearing in the folder (linked
    // or renamed there): it appeared once.
    int appeared = 0;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            if (event->len && QByteArray(event->name) == "d_tear.wav")
                ++appeared;
            p += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(appeared, 1);
    ASSERT_EQ(media.calls().size(), 1);
    EXPECT_EQ(media.calls()[0].args.value("path").toString(), copyOf("d_tear"));
}

TEST_F(TicketFeedbackTest, HapticPulsesFollowTheHapticsSetting)
{
    TicketFeedback feedback(bridge);
    const TicketStyleSettings off = style(true, TicketEra::modern, true, false);
    feedback.tick(off);
    feedback.light(off);
    feedback.medium(off);
    feedback.heavy(off);
    EXPECT_TRUE(pulses.isEmpty());

    const TicketStyleSettings on = style(false, TicketEra::modern, false, true);
    feedback.tick(on);
    feedback.light(on);
    feedback.medium(on);
    feedback.heavy(on);
    EXPECT_EQ(pulses, (QList<Haptics::Kind>{Haptics::Kind::selectionClick, Haptics::Kind::lightImpact,
                                            Haptics::Kind::mediumImpact, Haptics::Kind::heavyImpact}));
    EXPECT_TRUE(media.calls().isEmpty());
}

TEST_F(TicketFeedbackTest, AHostWithoutSoundsIsQuiet)
{
    test::ScopedChannelRegistry bare; // no handler on the media channel at all
    TicketFeedback feedback(bridge);
    const TicketStyleSettings s = style(true, TicketEra::medieval, true, true);
    EXPECT_NO_THROW(runUntil(feedback.play(s, TicketCue::arrive)));
    EXPECT_NO_THROW(runUntil(feedback.preload(s)));
}

TEST_F(TicketFeedbackTest, TheProviderMakesANewFeedbackForANewBridge)
{
    ProviderContainer container;
    const std::shared_ptr<TicketFeedback> first = container.read(ticketFeedbackProvider);
    EXPECT_EQ(container.read(ticketFeedbackProvider), first);
    container.invalidate(mediaBridgeProvider);
    EXPECT_TRUE(test::waitUntil([&] { return container.read(ticketFeedbackProvider) != first; }, 5000));
}

} // namespace
} // namespace orvane::tickets
