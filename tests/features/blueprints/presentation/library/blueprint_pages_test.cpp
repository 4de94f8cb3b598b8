// The blueprint pages themselves over the demo space: the library's deck,
// cards and their actions, the favourites page, and a blueprint's sections.
#include "features/blueprints/application/blueprint_providers.h"
#include "features/blueprints/application/library/blueprint_pages_registration.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/tasks/application/task_registration.h"
#include "support/page/page_harness.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Loads blueprint pages from QML in a phone-sized harness, signed in to the demo account, and
// checks what appears and which signals a click sends out. SetUp registers the providers, signs in
// and keeps the first space's id, which most of the pages take as orvaneId. A test then loads one
// page, waits for its items by object name and clicks them. Item names end in the blueprint's id,
// so the tests look that id up by title in the fake service's store.
class BlueprintPageViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerOrvaneProviders(page.container().registry());
        registerTaskProviders(page.container().registry());
        registerBlueprintProviders(page.container().registry());
        blueprints::registerBlueprintPageProviders(page.container().registry());
        me = page.signInWithDemo();
        // A fatal failure in SetUp keeps the test body from running, so no test sees a null
        // account and the next line can dereference it.
        ASSERT_TRUE(me);
        spaceId = page.firstSpaceId(*me);
    }
    // Takes the first blueprint whose title matches exactly. Without a match it returns a null
    // string, and the item name built from it then ends right after its prefix.
    QString blueprintNamed(const QString &title)
    {
        for (const FakeBlueprint &b : page.service().store().blueprints())
            if (b.title == title)
                return b.id;
        return {};
    }
    QQuickItem *find(const QString &name) { return page.findOnScreen(name); }
    bool shows(const QString &name) { return page.waitOnScreen(name); }

    PageHarness page{QSize(420, 900)};
    // Comes from the harness's sign-in and is not deleted here.
    FakeAccount *me = nullptr;
    QString spaceId;
};

TEST_F(BlueprintPageViews, LibraryShowsTheDeckAndCardsAndAsksForOtherPages)
{
    QQuickItem *library = page.load(QStringLiteral("Orvane.Blueprints"), QStringLiteral("BlueprintLibraryPage"),
                                    {{QStringLiteral("orvaneId"), spaceId}});
    ASSERT_TRUE(library) << page.loadErrors().toStdString();
    const QString launch = blueprintNamed(QStringLiteral("版本发布检查单"));
    ASSERT_TRUE(shows(QStringLiteral("blueprint-card-") + launch));
    for (const char *tool : {"blueprint-favorites", "blueprint-character-cards", "blueprint-photo-annotate",
                             "blueprint-transfer", "blueprint-reminders"})
        EXPECT_TRUE(shows(QString::fromLatin1(tool))) << tool;
    EXPECT_TRUE(shows(QStringLiteral("blueprint-favorites-count"))) << "the demo has one favourite";
    EXPECT_TRUE(shows(QStringLiteral("blueprint-create")));

    // The page is known here only as a QQuickItem, so its signals are connected by their text
    // signature. A spy counts from its creation on, so it has to exist before the click.
    QSignalSpy detail(library, SIGNAL(openDetailRequested(QString, QString)));
    page.click(find(QStringLiteral("blueprint-card-") + launch));
    // A fatal check, because the next line reads the first emission and there must be one.
    ASSERT_TRUE(page.waitUntil([&] { return detail.count() == 1; }));
    EXPECT_EQ(detail.at(0).at(1).toString(), launch);

    QSignalSpy use(library, SIGNAL(useBlueprintRequested(QString, QString)));
    page.click(find(QStringLiteral("blueprint-publish-") + launch));
    ASSERT_TRUE(page.waitUntil([&] { return use.count() == 1; }));
    // The space's id is the first argument here, while the detail signal above was checked for the
    // blueprint's id in its second.
    EXPECT_EQ(use.at(0).at(0).toString(), spaceId);

    QSignalSpy tools(library, SIGNAL(openRemindersRequested()));
    page.click(find(QStringLiteral("blueprint-reminders")));
    ASSERT_TRUE(page.waitUntil([&] { return tools.count() == 1; }));
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(BlueprintPageViews, WithoutASpaceTheLibraryLeadsToTheSpacesTab)
{
    // No orvaneId is passed although the fixture has a space, so the page has to go by its
    // property and not by the account.
    QQuickItem *library = page.load(QStringLiteral("Orvane.Blueprints"), QStringLiteral("BlueprintLibraryPage"));
    ASSERT_TRUE(library) << page.loadErrors().toStdString();
    ASSERT_TRUE(shows(QStringLiteral("blueprint-no-space")));
    EXPECT_TRUE(shows(QStringLiteral("blueprint-tool-deck")));
    // Looked up after two items have been waited for: a null found before the page was built would
    // prove nothing.
    EXPECT_FALSE(find(QStringLiteral("blueprint-create")));
}

TEST_F(BlueprintPageViews, DetailShowsTheSectionsAndStepNotes)
{
    const QString launch = blueprintNamed(QStringLiteral("版本发布检查单"));
    ASSERT_TRUE(page.load(QStringLiteral("Orvane.Blueprints"), QStringLiteral("BlueprintDetailPage"),
                          {{QStringLiteral("orvaneId"), spaceId}, {QStringLiteral("blueprintId"), launch}}))
        << page.loadErrors().toStdString();
    ASSERT_TRUE(shows(QStringLiteral("blueprint-detail-header")));
    for (const char *section : {"blueprint-section-01", "blueprint-section-02", "blueprint-section-03"})
        EXPECT_TRUE(shows(QString::fromLatin1(section))) << section;
    EXPECT_TRUE(shows(QStringLiteral("blueprint-step-a2")));
    EXPECT_TRUE(shows(QStringLiteral("blueprint-delete")));
    // The steps above have waited for the sections, so a missing warning is not just a page that
    // is still loading.
    EXPECT_FALSE(find(QStringLiteral("blueprint-detail-warning")));
}

TEST_F(BlueprintPageViews, FavouritesListTheDemoFavourite)
{
    ASSERT_TRUE(page.load(QStringLiteral("Orvane.Blueprints"), QStringLiteral("BlueprintFavoritesPage"),
                          {{QStringLiteral("orvaneId"), spaceId}}))
        << page.loadErrors().toStdString();
    const QString weekly = blueprintNamed(QStringLiteral("每周例行检查"));
    // The card must be there first, so that the missing delete item below is known to be missing
    // from a card that is shown.
    ASSERT_TRUE(shows(QStringLiteral("blueprint-card-") + weekly));
    EXPECT_FALSE(find(QStringLiteral("blueprint-delete-") + weekly)) << "favourites offer no delete";
}

} // namespace
} // namespace orvane::test
