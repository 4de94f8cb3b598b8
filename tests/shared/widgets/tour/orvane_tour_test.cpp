// The guided tour: its record in tours.json, which steps it keeps, and where the card goes.
#include "core/storage/app_paths.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/widgets/tour/orvane_tour.h"
#include "shared/widgets/widget_fixture.h"
#include "support/temp_home.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// A 400 by 800 window with one control near the top and one near the bottom, so the two targets
// fall on different sides of the middle at y = 400.
class TourTest : public WidgetTest {
protected:
    void SetUp() override
    {
        // Has to come first, as it creates the window used below.
        WidgetTest::SetUp();
        window->resize(400, 800);
        // Set directly, so the tour's geometry does not depend on a resize event being delivered.
        window->contentItem()->setSize(QSizeF(400, 800));
        tour.setWindowItem(window->contentItem());
        top = control(QRectF(20, 40, 100, 30));
        bottom = control(QRectF(20, 700, 100, 30));
    }
    // The content item owns the control, so it is deleted with the window in the base TearDown().
    QQuickItem *control(const QRectF &r)
    {
        auto *item = new QQuickItem(window->contentItem());
        item->setPosition(r.topLeft());
        item->setSize(r.size());
        return item;
    }
    QList<TourStep> steps(std::initializer_list<QQuickItem *> targets)
    {
        QList<TourStep> out;
        int i = 0;
        for (QQuickItem *t : targets)
            out << TourStep{t, QStringLiteral("标题%1").arg(++i), QStringLiteral("说明")};
        return out;
    }
    QString record() const { return QString::fromUtf8(readFile(TourRecord::filePath())); }

    // Declared before the tour, so it is in place when the tour is built and outlives it.
    TempHome home;
    OrvaneTour tour;
    QQuickItem *top = nullptr;
    QQuickItem *bottom = nullptr;
};

TEST_F(TourTest, FinishingWritesTheRecordAndTheTourNeverShowsAgain)
{
    ASSERT_TRUE(tour.maybeShow(steps({top, bottom})));
    EXPECT_EQ(tour.progress(), u"1 / 2");
    EXPECT_EQ(tour.nextLabel(), u"下一步");
    EXPECT_FALSE(tour.cardAbove()) << "a target in the upper half gets the card below it";
    // The target (20, 40, 100, 30) grown by 6 on each side: 20 - 6 = 14, 40 - 6 = 34, 100 + 12 =
    // 112, 30 + 12 = 42.
    EXPECT_EQ(tour.spotlight(), QRectF(14, 34, 112, 42));
    tour.next();
    EXPECT_EQ(tour.nextLabel(), u"知道了");
    EXPECT_TRUE(tour.cardAbove());
    EXPECT_FALSE(QFileInfo::exists(TourRecord::filePath())) << "nothing is recorded before the end";
    tour.next();
    EXPECT_FALSE(tour.active());
    EXPECT_EQ(record(), u"[\"v19-core-tour\"]");

    // A new object has no memory of the first run, so its refusal must come from the file.
    OrvaneTour again;
    again.setWindowItem(window->contentItem());
    EXPECT_FALSE(again.maybeShow(steps({top})));
}

TEST_F(TourTest, DamagedRecordsReadAsEmptyAndAreRewrittenAsAnArray)
{
    const QByteArray damaged[] = {"{\"v19-core-tour\":true}", "not json", "[1, \"other\", null]"};
    for (const QByteArray &text : damaged) {
        QDir().mkpath(AppPaths::appSupportDirectory());
        // Also overwrites the record left by the previous round, which would otherwise stop the
        // tour from showing.
        writeFile(TourRecord::filePath(), text);
        OrvaneTour t;
        t.setWindowItem(window->contentItem());
        ASSERT_TRUE(t.maybeShow(steps({top}))) << text.constData();
        // Skipping records the tour just as finishing does.
        t.skip();
        const QString written = record();
        EXPECT_TRUE(written.contains(u"\"v19-core-tour\"")) << written.toStdString();
        EXPECT_TRUE(written.startsWith(u'[')) << written.toStdString();
        EXPECT_FALSE(written.contains(u"null") || written.contains(u"true") || written.contains(u"1,"))
            << "members that are not strings are dropped";
    }
}

TEST_F(TourTest, StepsOffScreenAreLeftOutAndWithoutAnyNothingIsRecorded)
{
    bottom->setVisible(false);
    ASSERT_TRUE(tour.maybeShow(steps({top, bottom})));
    EXPECT_EQ(tour.progress(), u"1 / 1");
    // The control going away leaves an empty spotlight at the origin.
    top->setVisible(false);
    EXPECT_EQ(tour.spotlight(), QRectF());
    tour.skip();

    // The skip above wrote a record. Left in place, it would make the next tour refuse for that
    // reason and hide the one under test, that no step has a visible target.
    QFile::remove(TourRecord::filePath());
    OrvaneTour none;
    none.setWindowItem(window->contentItem());
    EXPECT_FALSE(none.maybeShow(steps({top, bottom})));
    EXPECT_FALSE(QFileInfo::exists(TourRecord::filePath()));

    // With animations off, or the page not current, it never shows.
    top->setVisible(true);
    // The target is visible again and no record exists, so the animation setting is the only
    // reason left to refuse; the call after it isolates the page flag the same way.
    AmbientMotion::setPlatformDisablesAnimations(true);
    EXPECT_FALSE(none.maybeShow(steps({top})));
    AmbientMotion::setPlatformDisablesAnimations(false);
    EXPECT_FALSE(none.maybeShow(steps({top}), false));
    EXPECT_FALSE(QFileInfo::exists(TourRecord::filePath()));
}

} // namespace
