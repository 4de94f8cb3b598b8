// Content reports against the fake service: the body, the one submission at
// a time, a failure that keeps the sheet, and the sheet's texts.
#include "features/live_feature_fixture.h"
#include "features/report/application/report_sheet_controller.h"
#include "support/fake_service/fake_small_features.h"

#include <gtest/gtest.h>

namespace orvane::test {

using report::ReportSheetController;
using report::ReportTargetType;

// Reports go through the provider container that LiveFeatureTest sets up, so each test drives the
// controller it would get from the feature's own registration. The watches kept by the base class
// hold the sheets in use until the test ends.
class ReportTest : public LiveFeatureTest {
protected:
    void registerFeature(ProviderRegistry &registry) override { report::registerReportProviders(registry); }

    // The key joins target type and id, so another target gives another controller with its own
    // reason and lock. The watch is stored before the notifier is read, so the member is already
    // held when the test starts using it.
    ReportSheetController *sheet(ReportTargetType type, const QString &id)
    {
        const auto member = report::reportSheetProvider(ReportSheetController::key(type, id));
        watches.push_back(container.watch(member));
        return container.notifier(member);
    }
    // Alternates thirty short settles with clock steps of 1, because a reply can start work that
    // waits for the clock, and that work then needs a further settle. One long settle would leave
    // the manual clock standing still.
    void drain()
    {
        for (int i = 0; i < 30; ++i) {
            settle(10);
            clock.advance(1);
        }
    }
};

TEST_F(ReportTest, BodiesByTargetReasonAndNote)
{
    struct Case {
        ReportTargetType type;
        const char *id;
        const char *reason; // nullptr: the default
        const char16_t *note;
        const char *body;
    };
    // The first note is only blanks, so the body has no detail key at all rather than an empty
    // one. The second loses its outer blanks and keeps its text. A null reason skips select and so
    // checks the default, SPAM.
    const std::vector<Case> cases{
        {ReportTargetType::message, "m1", nullptr, u"  ",
         R"({"targetType":"MESSAGE","targetId":"m1","reason":"SPAM"})"},
        {ReportTargetType::user, "u9", "HARASSMENT", u"  一直发私信骚扰 ",
         R"({"targetType":"USER","targetId":"u9","reason":"HARASSMENT","detail":"一直发私信骚扰"})"},
    };
    for (const Case &c : cases) {
        ReportSheetController *s = sheet(c.type, QString::fromUtf8(c.id));
        ASSERT_TRUE(s);
        int closed = 0;
        // The counter belongs to one pass of the loop, so each case needs a target of its own: a
        // closed of 1 then means one submission from this case's sheet.
        QObject::connect(s, &ReportSheetController::submitted, s, [&] { ++closed; });
        if (c.reason)
            s->select(QString::fromUtf8(c.reason));
        ASSERT_TRUE(s->submit(QString::fromUtf16(c.note)));
        // Nothing runs the event loop between the two calls, so the first submission is certain to
        // be pending here.
        EXPECT_FALSE(s->submit(QString::fromUtf16(c.note))) << "a second tap while the first runs sends nothing";
        drain();
        EXPECT_EQ(closed, 1);
        // The serialized text is compared, so the order of the keys and the absence of detail
        // count as well as the values.
        EXPECT_EQ(boost::json::serialize(fakeSmallFeatures(service).reports.last()), std::string(c.body));
    }
    // Two cases make two reports; a second tap that got through would raise this to 3 or 4.
    EXPECT_EQ(fakeSmallFeatures(service).reports.size(), 2);
}

TEST_F(ReportTest, AFailureKeepsTheSheetAndItsReasonAndUnlocksIt)
{
    ReportSheetController *s = sheet(ReportTargetType::message, QStringLiteral("m2"));
    int closed = 0;
    QObject::connect(s, &ReportSheetController::submitted, s, [&] { ++closed; });
    s->select(QStringLiteral("ILLEGAL"));
    // The fault is set before the submission and uses itself up on it, which is why the retry
    // below succeeds without clearing anything.
    service.serverError(500);
    ASSERT_TRUE(s->submit(QStringLiteral("说明")));
    s->select(QStringLiteral("OTHER"));
    EXPECT_EQ(s->reason(), u"ILLEGAL") << "the reason does not change while submitting";
    drain();
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(s->submitting()->busy());
    EXPECT_FALSE(s->submitting()->error().isEmpty());
    EXPECT_EQ(s->reason(), u"ILLEGAL");
    ASSERT_TRUE(s->submit(QStringLiteral("说明")));
    drain();
    EXPECT_EQ(closed, 1);
}

TEST(ReportTexts, TitlesSubtitlesAndReasons)
{
    EXPECT_EQ(report::reportSheetTitle(ReportTargetType::message), u"举报这条消息");
    EXPECT_EQ(report::reportSheetTitle(ReportTargetType::user), u"举报该用户");
    EXPECT_EQ(report::reportSheetSubtitle(QStringLiteral("  你好  ")), u"「你好」");
    EXPECT_EQ(report::reportSheetSubtitle(QStringLiteral("   ")), u"举报会提交给平台核实，不会通知对方。");
    QStringList wires;
    for (const auto &r : report::reportReasons())
        wires.append(r.wire);
    // The list is compared in order. The extra parentheses are needed because the macro would
    // otherwise split its arguments at the commas inside the braces.
    EXPECT_EQ(wires, (QStringList{QStringLiteral("SPAM"), QStringLiteral("HARASSMENT"), QStringLiteral("PORNOGRAPHY"),
                                  QStringLiteral("VIOLENCE"), QStringLiteral("ILLEGAL"), QStringLiteral("OTHER")}));
}

} // namespace orvane::test
