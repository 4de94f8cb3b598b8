// The list editor: what a save sends for a new list and an edited one, the
// offered keys and a stored key it does not offer, and the refusals.

#include "core/auth/auth_providers.h"
#include "features/live_feature_fixture.h"
#include "features/reminders/api/reminders_face.h"
#include "features/reminders/application/reminder_list_editor_controller.h"
#include "features/reminders/application/reminder_list_style.h"
#include "features/reminders/application/reminders_hub_controller.h"
#include "shared/design/motion/haptics.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_service/fake_reminders.h"
#include "support/test_auth_controller.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::reminders;
using namespace orvane::test;

namespace {

TEST(ReminderListEditorRulesTest, TheDraftIsTheTrimmedNameWithBothKeysAsTheyAre)
{
    // An absent sent value means that no draft may be made, which differs from a draft with an
    // empty name.
    struct Case {
        const char *name;
        std::optional<const char *> sent;
    } cases[] = {{"", std::nullopt},
                 {"   ", std::nullopt},
                 {"\t\n", std::nullopt},
                 {"工作", "工作"},
                 {"  购物 清单 ", "购物 清单"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // "Teal" is not an offered key and the icon is empty, yet both must come through
        // untouched: making the draft checks the name and leaves the keys alone.
        const auto draft = reminderListDraft(QString::fromUtf8(c.name), QStringLiteral("Teal"), QString());
        ASSERT_EQ(draft.has_value(), c.sent.has_value());
        // A blank name ends its row here, since there is no draft to look into. Spaces around a
        // name are dropped, but the one inside "购物 清单" stays.
        if (!draft)
            continue;
        EXPECT_EQ(draft->name, QString::fromUtf8(*c.sent));
        EXPECT_EQ(draft->color, QStringLiteral("Teal"));
        EXPECT_EQ(draft->icon, QString());
    }
    EXPECT_EQ(reminderListColorKeys(), (QStringList{"iris", "coral", "amber", "mint", "sky", "plum"}));
    EXPECT_EQ(reminderListIconKeys(),
              (QStringList{"list", "work", "home", "star", "bookmark", "shopping", "idea", "heart"}));
}

// Runs the editor against the fake service with a signed-in owner. Vibrations are recorded and
// toasts can be inspected. The haptics handler, the toast overlay and the initial session are
// static state, so setup and teardown have to bracket every test.
class ReminderListEditorTest : public LiveFeatureTest {
protected:
    void registerFeature(ProviderRegistry &registry) override
    {
        registerReminderProviders(registry);
        AuthSession s;
        s.accessToken = session->token;
        s.user.id = owner->id;
        // The starting session is a static that the test controller begins from, so it is set
        // before the override that creates the controller.
        TestAuthController::initial = s;
        container.override(authControllerProvider, [] { return std::make_unique<TestAuthController>(); });
        // The handler captures this fixture, so it must be removed before the fixture goes.
        Haptics::setHandler([this](Haptics::Kind kind) { haptics.push_back(kind); });
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
    }
    void TearDown() override
    {
        OrvaneToast::detachOverlay();
        OrvaneToast::resetForTesting();
        // Clears the handler that points at this fixture; left in place, a later vibration would
        // write into a destroyed vector.
        Haptics::setHandler({});
        LiveFeatureTest::TearDown();
    }

    // The body of the newest list write.
    QJsonObject lastBody(const QString &path, const QByteArray &method) const
    {
        // With no matching request the body is an empty object, so the comparisons in a test fail
        // on empty texts instead of crashing on a missing value.
        const std::optional<FakeRequest> r = service.lastRequest(path, method);
        return r ? QJsonDocument::fromJson(r->body).object() : QJsonObject();
    }
    // Puts a list into the fake service and returns a matching record for the editor. The id is
    // taken from the service's entry, so that an edit's PATCH reaches that list.
    ReminderList storedList(const QString &color, const QString &icon)
    {
        FakeReminderList &l = fakeReminders(service).addList(owner->id, QStringLiteral("旧名"), color, icon);
        ReminderList list;
        list.id = l.id;
        list.name = l.name;
        list.color = color;
        list.icon = icon;
        return list;
    }
    // Returns every chosen key and not just the first, so that no choice and two choices at once
    // are both visible to a test.
    static QStringList chosen(const KeyedListModel<ReminderListStyleOption> &rows)
    {
        QStringList keys;
        for (const ReminderListStyleOption &o : rows.rows())
            if (o.chosen)
                keys << o.key;
        return keys;
    }
    // Counts creations and edits together, so a test can show that neither was sent.
    int listWrites() const
    {
        return service.requestCount(QStringLiteral("/reminder-lists"), "POST") +
               service.requestCount(QStringLiteral("/reminder-lists/{id}"), "PATCH");
    }

    std::vector<Haptics::Kind> haptics;
};

TEST_F(ReminderListEditorTest, ANewListWithoutChoicesIsSavedIrisWithTheChecklist)
{
    ReminderListEditorController editor(container, std::nullopt);
    // The model testers watch both models through the whole test and abort it if a model breaks
    // Qt's rules, for instance while the rows change.
    QAbstractItemModelTester colors(editor.colors(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester icons(editor.icons(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(editor.title(), QStringLiteral("新建列表"));
    EXPECT_EQ(chosen(editor.colorRows()), QStringList{"iris"});
    EXPECT_EQ(chosen(editor.iconRows()), QStringList{"list"});
    EXPECT_EQ(editor.chosenColor(), reminderAccentColor(currentReminderPalette(), QStringLiteral("iris")));
    // The spy is in place before the save starts, so the signal cannot be missed.
    QSignalSpy saved(&editor, &ReminderListEditorController::saved);
    QSignalSpy reloaded(container.notifier(remindersHubProvider), &RemindersHubController::summaryChanged);
    editor.setName(QStringLiteral("  购物清单  "));
    // save() returns true once a request is under way, not once it is done. The label must already
    // read as saving, and the wait below is what sees the reply.
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(editor.saveLabel(), QStringLiteral("保存中"));
    // A second tap while the first runs sends nothing.
    EXPECT_FALSE(editor.save());
    ASSERT_TRUE(waitUntil([&] { return saved.size() == 1; }));
    EXPECT_EQ(service.requestCount(QStringLiteral("/reminder-lists"), "POST"), 1);
    const QJsonObject body = lastBody(QStringLiteral("/reminder-lists"), "POST");
    EXPECT_EQ(body.value("name").toString(), QStringLiteral("购物清单"));
    EXPECT_EQ(body.value("color").toString(), QStringLiteral("iris"));
    EXPECT_EQ(body.value("icon").toString(), QStringLiteral("list"));
    ASSERT_TRUE(editor.savedList());
    EXPECT_EQ(saved[0][0].toString(), editor.savedList()->id);
    EXPECT_FALSE(editor.saving()->busy());
    EXPECT_EQ(editor.saveLabel(), QStringLiteral("保存"));
    EXPECT_EQ(haptics.back(), Haptics::Kind::lightImpact);
    // Everything reloads: the summary the hub follows has the new list.
    ASSERT_TRUE(waitUntil([&] { return container.notifier(remindersHubProvider)->listCount() == 2; }));
}

TEST_F(ReminderListEditorTest, AnEditSendsAllThreeAndUnofferedStoredKeysGoBackUnchanged)
{
    // Empty chosen lists mean that no tile is marked, which happens when the stored key is not
    // among those offered.
    struct Case {
        const char *storedColor, *storedIcon;
        const char *pickColor, *pickIcon; // "" keeps the stored key
        QStringList chosenColors, chosenIcons;
        const char *sentColor, *sentIcon;
    } cases[] = {
        {"teal", "rocket", "", "", {}, {}, "teal", "rocket"},
        {"Coral", "", "", "heart", {}, {"heart"}, "Coral", "heart"},
        {"mint", "work", "", "", {"mint"}, {"work"}, "mint", "work"},
        {"mint", "work", "plum", "", {"plum"}, {"work"}, "plum", "work"},
    };
    // Each round stores a new list and opens its own editor. "Coral" differs from the offered
    // "coral" by its capital, so no tile is chosen and the key goes back as it was.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.storedColor) + "/" + c.storedIcon);
        const ReminderList list = storedList(QString::fromUtf8(c.storedColor), QString::fromUtf8(c.storedIcon));
        ReminderListEditorController editor(container, list);
        EXPECT_EQ(editor.title(), QStringLiteral("编辑列表"));
        EXPECT_EQ(editor.name(), QStringLiteral("旧名"));
        if (*c.pickColor)
            editor.chooseColor(QString::fromUtf8(c.pickColor));
        if (*c.pickIcon)
            editor.chooseIcon(QString::fromUtf8(c.pickIcon));
        EXPECT_EQ(chosen(editor.colorRows()), c.chosenColors);
        EXPECT_EQ(chosen(editor.iconRows()), c.chosenIcons);
        QSignalSpy saved(&editor, &ReminderListEditorController::saved);
        ASSERT_TRUE(editor.save());
        ASSERT_TRUE(waitUntil([&] { return saved.size() == 1; }));
        // The path holds this round's own id, so a PATCH from an earlier round cannot satisfy the
        // checks.
        const QJsonObject body = lastBody(QStringLiteral("/reminder-lists/") + list.id, "PATCH");
        // Exactly three members: name, colour and icon go out even when just one was changed, and
        // nothing else goes with them.
        EXPECT_EQ(body.size(), 3);
        EXPECT_EQ(body.value("name").toString(), QStringLiteral("旧名"));
        EXPECT_EQ(body.value("color").toString(), QString::fromUtf8(c.sentColor));
        EXPECT_EQ(body.value("icon").toString(), QString::fromUtf8(c.sentIcon));
    }
}

TEST_F(ReminderListEditorTest, ABlankNameIsRefusedInTheErrorToneAndSendsNothing)
{
    ReminderListEditorController editor(container, std::nullopt);
    editor.setName(QStringLiteral("   "));
    EXPECT_FALSE(editor.save());
    ASSERT_TRUE(OrvaneToast::overlayToast());
    EXPECT_EQ(OrvaneToast::overlayToast()->message, QStringLiteral("请输入列表名称"));
    EXPECT_EQ(OrvaneToast::overlayToast()->tone, OrvaneTone::coral);
    EXPECT_FALSE(editor.saving()->busy());
    // Leaves time for a request sent by mistake to arrive; a count read at once could be zero for
    // the wrong reason.
    settle(30);
    EXPECT_EQ(listWrites(), 0);
    // Names longer than the field allows are cut to 40.
    editor.setName(QString(45, QChar(u'字')));
    EXPECT_EQ(editor.name().size(), kReminderListNameMax);
}

TEST_F(ReminderListEditorTest, TheNameIsCutWithoutSplittingACharacter)
{
    // QString lengths are in UTF-16 units. 39 of them leave room for exactly one more below the
    // limit of 40.
    const QString head(39, QChar(u'字'));
    // The rocket takes two units, a surrogate pair, so 39 + 2 = 41 passes the limit. Cutting at 40
    // would leave half a pair.
    const QString rocket = QStringLiteral("\U0001F680");
    // Three emoji of two units each and two joiners make 8 units that show as one character. After
    // 36 units that gives 44, so the whole family goes; after 30 it gives 38 and stays.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    struct Case {
        QString typed, kept;
    } cases[] = {
        {head + QChar(u'末'), head + QChar(u'末')},
        // An emoji that would end past 40 goes whole.
        {head + rocket, head},
        // The field cuts by units and may leave half a pair.
        {head + rocket.left(1), head},
        {QString(36, QChar(u'字')) + family, QString(36, QChar(u'字'))},
        {QString(30, QChar(u'字')) + family, QString(30, QChar(u'字')) + family},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ReminderListEditorController editor(container, std::nullopt);
        QSignalSpy changed(&editor, &ReminderListEditorController::nameChanged);
        editor.setName(c.typed);
        EXPECT_EQ(editor.name(), c.kept);
        // A field showing more than was kept is told to show the kept name.
        EXPECT_EQ(changed.size(), 1);
        editor.setName(c.typed);
        // Setting the same text again changes nothing when it was kept whole, so there is no
        // second signal. When it was cut, the kept name is also unchanged, but the signal must
        // come again or the field would go on showing the longer text.
        EXPECT_EQ(changed.size(), c.typed == c.kept ? 1 : 2);
    }
}

TEST_F(ReminderListEditorTest, AFailedSaveKeepsWhatWasEnteredAndMayBeTriedAgain)
{
    const ReminderList list = storedList(QStringLiteral("amber"), QStringLiteral("work"));
    ReminderListEditorController editor(container, list);
    editor.setName(QStringLiteral("新名"));
    editor.chooseIcon(QStringLiteral("star"));
    QSignalSpy saved(&editor, &ReminderListEditorController::saved);
    // The error is set for one PATCH, so the first save fails and the second goes through.
    service.serverError(500, onRoute("PATCH", QStringLiteral("/reminder-lists/{id}")), 1);
    ASSERT_TRUE(editor.save());
    // Waits for the end of the busy state and not for the saved signal, which a failed save does
    // not send.
    ASSERT_TRUE(waitUntil([&] { return !editor.saving()->busy(); }));
    EXPECT_FALSE(editor.saving()->error().isEmpty());
    EXPECT_EQ(saved.size(), 0);
    EXPECT_EQ(editor.name(), QStringLiteral("新名"));
    EXPECT_EQ(editor.iconKey(), QStringLiteral("star"));
    ASSERT_TRUE(editor.save());
    ASSERT_TRUE(waitUntil([&] { return saved.size() == 1; }));
    // The retry carries the icon picked before the failure, so the choice was kept for sending and
    // not just for display.
    EXPECT_EQ(lastBody(QStringLiteral("/reminder-lists/") + list.id, "PATCH").value("icon").toString(),
              QStringLiteral("star"));
}

TEST_F(ReminderListEditorTest, ChoosingPlaysASelectionAndRecoloursTheTiles)
{
    ReminderListEditorController editor(container, std::nullopt);
    QSignalSpy style(&editor, &ReminderListEditorController::styleChanged);
    editor.chooseColor(QStringLiteral("sky"));
    editor.chooseColor(QStringLiteral("teal")); // not offered: nothing
    EXPECT_EQ(editor.colorKey(), QStringLiteral("sky"));
    // One change for two calls: the key that is not offered sends no signal, and the next check
    // shows that it plays no vibration either.
    EXPECT_EQ(style.size(), 1);
    EXPECT_EQ(haptics, std::vector<Haptics::Kind>{Haptics::Kind::selectionClick});
    EXPECT_EQ(editor.chosenColor(), QColor::fromRgba(0xFF0EA5E9));
    // The icon tiles take their colour from the chosen colour key, so each icon row has to be
    // refreshed although no icon was picked.
    for (const ReminderListStyleOption &o : editor.iconRows().rows())
        EXPECT_EQ(o.color, QColor::fromRgba(0xFF0EA5E9)) << o.key.toStdString();
}

} // namespace
