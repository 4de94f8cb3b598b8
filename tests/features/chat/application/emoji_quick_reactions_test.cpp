/*
 * Drives the quick reaction list through its whole life: read from a JSON preference file in a
 * temporary home, changed by taps, written back and reset. Each load test puts raw JSON on disk
 * first and then builds a new provider container, which stands for an application start. The
 * tapping rules are checked apart from storage, as a function from one list to the next. Pending
 * preference writes are flushed before the file is touched from outside, since file and controller
 * share it. A last test compares the emoji sections handed to the grid with the catalogue.
 */
#include "core/providers/provider_container.h"
#include "core/storage/ui_prefs.h"
#include "features/chat/application/emoji/quick_reactions_controller.h"
#include "features/chat/application/emoji/quick_reactions_rules.h"
#include "features/chat/application/visuals/chat_visuals.h"
#include "features/chat/domain/chat_emoji.h"
#include "support/temp_home.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace orvane::chat {
namespace {

using test::readFile;
using test::writeFile;

// Each key must name a known emoji, because the parse result is dereferenced unchecked. Bad keys
// are tested as raw JSON through store() instead.
QList<ChatEmoji> emojiOf(const QStringList &keys)
{
    QList<ChatEmoji> out;
    for (const QString &key : keys)
        out.append(*parseChatEmoji(key));
    return out;
}

// Exactly eight entries, so this also serves as the full list in the toggle cases. It lacks
// e:fire, which is therefore a ninth there.
const QStringList kDefaults{"e:red_heart",  "e:thumbs_up", "e:muscle",        "e:joy",
                            "e:astonished", "e:cry",       "e:thinking_face", "e:folded_hands"};

class QuickReactionsTest : public ::testing::Test {
protected:
    // The body runs before the member home is destroyed, so a pending write still finds its
    // directory.
    ~QuickReactionsTest() override { UiPrefs::flush(); }

    QString file() const { return home.appDir() + QStringLiteral("/ui_prefs.json"); }
    void store(const QByteArray &json)
    {
        // A write still pending from earlier would otherwise land after this one and replace the
        // test's JSON.
        UiPrefs::flush();
        writeFile(file(), json);
    }
    QJsonValue stored() const
    {
        // Brings the file up to date with the controller before it is read. A file without the key
        // gives an undefined value, which equals no array.
        UiPrefs::flush();
        return QJsonDocument::fromJson(readFile(file())).object().value("quickReactions");
    }
    // The caller must hold the container for as long as it uses a notifier taken from it.
    std::unique_ptr<ProviderContainer> fresh()
    {
        auto c = std::make_unique<ProviderContainer>();
        registerChatEmojiProviders(c->registry());
        return c;
    }

    test::TempHome home;
};

TEST_F(QuickReactionsTest, TheStartingListFollowsWhatIsStored)
{
    const QStringList nine{"e:fire",   "e:clap", "e:rocket", "e:eyes", "e:crown",
                           "e:trophy", "e:poop", "e:ghost",  "e:skull"};
    struct Case {
        const char *json;
        QStringList expected;
    };
    // Bad entries are dropped one by one, not the whole list: fire, nope, fire, 7, clap leaves
    // fire, fire, clap, with the repeat kept. The defaults step in only when nothing usable
    // remains.
    const Case cases[] = {
        {"", kDefaults},                                             // fresh installation
        {R"({"quickReactions":"e:fire"})", kDefaults},               // not an array
        {R"({"quickReactions":[]})", kDefaults},                     // nothing in it
        {R"({"quickReactions":["e:nope","love",3,""]})", kDefaults}, // names no emoji
        {R"({"quickReactions":["e:fire","e:nope","e:fire",7,"e:clap"]})", {"e:fire", "e:fire", "e:clap"}},
        {R"({"quickReactions":["e:fire","e:clap","e:rocket","e:eyes","e:crown","e:trophy","e:poop","e:ghost","e:skull"]})",
         nine}, // more than 8 shown whole until the next change
    };
    for (const Case &c : cases) {
        store(c.json);
        auto container = fresh();
        EXPECT_EQ(container->notifier(quickReactionsProvider)->keys(), c.expected) << c.json;
    }
}

TEST_F(QuickReactionsTest, ToggleKeepsOneToEight)
{
    using L = QStringList;
    struct Case {
        const char *what;
        L list;
        const char *tapped;
        // No value means the tap is refused and the list stays as it was.
        std::optional<L> expected;
    };
    const L eight = kDefaults;
    const Case cases[] = {
        {"a present one is removed", {"e:fire", "e:clap"}, "e:fire", L{"e:clap"}},
        {"every occurrence goes", {"e:fire", "e:clap", "e:fire"}, "e:fire", L{"e:clap"}},
        {"an absent one is appended", {"e:fire"}, "e:clap", L{"e:fire", "e:clap"}},
        {"the last one stays", {"e:fire"}, "e:fire", std::nullopt},
        {"repeats of the last one stay too", {"e:fire", "e:fire"}, "e:fire", std::nullopt},
        {"no ninth", eight, "e:fire", std::nullopt},
        {"eight can still lose one", eight, "e:joy",
         L{"e:red_heart", "e:thumbs_up", "e:muscle", "e:astonished", "e:cry", "e:thinking_face", "e:folded_hands"}},
    };
    for (const Case &c : cases) {
        // Works on plain lists, so no container or file is needed here.
        const auto next = toggledQuickReactions(emojiOf(c.list), *parseChatEmoji(c.tapped));
        if (!c.expected)
            EXPECT_FALSE(next.has_value()) << c.what;
        else
            EXPECT_EQ(next, std::optional(emojiOf(*c.expected))) << c.what;
    }
}

TEST_F(QuickReactionsTest, ChangesAreKeptAndWrittenAndResetRestoresTheDefaults)
{
    // themeMode is a neighbour that the last check expects to survive every write.
    store(R"({"quickReactions":["e:fire"],"themeMode":"dark"})");
    auto container = fresh();
    auto *quick = container->notifier(quickReactionsProvider);
    int announced = 0;
    // Connected before the first tap, so that a refused tap which still announced a change would
    // be counted.
    QObject::connect(quick, &QuickReactionsController::reactionsChanged, [&] { ++announced; });

    quick->toggle("e:fire"); // the last one: nothing
    EXPECT_EQ(quick->keys(), QStringList{"e:fire"});
    EXPECT_EQ(announced, 0);

    quick->toggle("e:clap");
    EXPECT_EQ(quick->keys(), (QStringList{"e:fire", "e:clap"}));
    EXPECT_EQ(stored(), QJsonValue(QJsonArray{"e:fire", "e:clap"}));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(fresh()->notifier(quickReactionsProvider)->keys(), (QStringList{"e:fire", "e:clap"}))
        << "the next start reads it back";

    // A long stored list keeps its first eight at the next change.
    quick->set(
        emojiOf({"e:fire", "e:clap", "e:rocket", "e:eyes", "e:crown", "e:trophy", "e:poop", "e:ghost", "e:skull"}));
    // Nine go in and eight stay: e:skull, the ninth, is cut. Loading the same nine from the file
    // shows them all.
    EXPECT_EQ(quick->count(), 8);
    EXPECT_FALSE(quick->contains("e:skull"));

    // Reset writes the defaults out as an array; it does not remove the key.
    quick->reset();
    EXPECT_EQ(quick->keys(), kDefaults);
    EXPECT_EQ(stored(), QJsonValue(QJsonArray::fromStringList(kDefaults)));
    EXPECT_EQ(QJsonDocument::fromJson(readFile(file())).object().value("themeMode").toString(), "dark")
        << "other preferences stay";
}

// The grid reads its sections one by one: each as the catalogue has it, in
// its order, and nothing past either end.
TEST(EmojiSectionsTest, EachSectionIsReadByItsIndex)
{
    ChatVisuals visuals;
    const auto &catalogue = chatEmojiSections();
    // Fatal on a mismatch, because the loop indexes the catalogue with the other side's count.
    ASSERT_EQ(visuals.emojiSectionCount(), int(catalogue.size()));
    ASSERT_GT(visuals.emojiSectionCount(), 1);
    for (int i = 0; i < visuals.emojiSectionCount(); ++i) {
        const EmojiSectionEntry entry = visuals.emojiSectionAt(i);
        EXPECT_EQ(entry.title, catalogue[i].title);
        ASSERT_EQ(entry.keys.size(), catalogue[i].emoji.size()) << i;
        EXPECT_EQ(entry.keys.first(), chatEmojiKey(catalogue[i].emoji.first())) << i;
    }
    // An index just outside either end gives an empty entry: -1 here, and the count itself below.
    EXPECT_EQ(visuals.emojiSectionAt(-1), EmojiSectionEntry{});
    EXPECT_EQ(visuals.emojiSectionAt(visuals.emojiSectionCount()), EmojiSectionEntry{});
}

} // namespace
} // namespace orvane::chat
