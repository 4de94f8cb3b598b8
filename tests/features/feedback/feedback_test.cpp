// Feedback against the fake service with a fake native media side: the body,
// the screenshot ticket and its upload to a relative address, the local
// refusals, and a failure that keeps the form.
#include "features/attachments/api/attachment_repository.h"
#include "features/feedback/application/feedback_page_controller.h"
#include "features/feedback/domain/feedback_models.h"
#include "features/live_feature_fixture.h"
#include "support/fake_channels.h"
#include "support/fake_service/fake_small_features.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace orvane::test {

using feedback::FeedbackPageController;

// Covers sending feedback at two levels: the JSON body builder on its own, then the page
// controller against the fake service with a scripted orvane/media channel. The fixture writes two
// real pictures into the temporary home, and a test sets nextPick to decide what the following
// pickImages call returns. Picking and submitting finish asynchronously, so drain() has to run
// between such a step and the checks on its result. Results are read from the controller, from the
// thanks counter and from what the service stored.
TEST(FeedbackBody, KeysByWhatIsKnown)
{
    // Version and build join as 2.4.0+311, and the body's platform takes the OS text "macOS 14.5"
    // in preference to the bare "macos". Contact and content lose their outer spaces.
    AppInfo full{QStringLiteral("2.4.0"), 311, QStringLiteral("macos"), QStringLiteral("MacBookPro18,3"),
                 QStringLiteral("macOS 14.5")};
    EXPECT_EQ(boost::json::serialize(feedback::feedbackBody(full, QStringLiteral("BUG"), QStringLiteral(" me@x.cn "),
                                                            QStringLiteral(" 崩溃了 "), {QStringLiteral("fs-1")})),
              R"({"category":"BUG","content":"崩溃了","contact":"me@x.cn","appVersion":"2.4.0+311",)"
              R"("platform":"macOS 14.5","device":"MacBookPro18,3","screenshotIds":["fs-1"]})");
    // With nothing known, platform falls back to "macos". The blank contact, the empty screenshot
    // list and the missing version and device leave out their keys instead of sending null or
    // empty values.
    AppInfo bare;
    EXPECT_EQ(boost::json::serialize(feedback::feedbackBody(bare, QStringLiteral("OTHER"), QStringLiteral("   "),
                                                            QStringLiteral("想法"), {})),
              R"({"category":"OTHER","content":"想法","platform":"macos"})");
}

class FeedbackTest : public LiveFeatureTest {
protected:
    void registerFeature(ProviderRegistry &registry) override
    {
        feedback::registerFeedbackProviders(registry);
        registry.add(attachmentRepositoryProvider);
    }

    void SetUp() override
    {
        LiveFeatureTest::SetUp();
        // Points the config at the running fake service before the controller opens, so that
        // relative upload addresses resolve to it.
        container.override(appConfigProvider, std::make_shared<AppConfig>(AppConfig::parse(service.baseUrl())));
        jpeg = picture("shot.jpg", "JPEG");
        png = picture("shot.png", "PNG");
        // The build arrives as the double 311.0, yet the body must say 2.4.0+311 without a
        // fraction.
        media.on(QStringLiteral("appInfo"), [](const QVariantMap &) -> QVariant {
            return QVariantMap{{QStringLiteral("version"), QStringLiteral("2.4.0")},
                               {QStringLiteral("build"), 311.0},
                               {QStringLiteral("platform"), QStringLiteral("macos")},
                               {QStringLiteral("os"), QStringLiteral("macOS 14.5")}};
        });
        // Records the limit it was asked for but returns the whole of nextPick, so a test can make
        // the picker hand back more than was requested.
        media.on(QStringLiteral("pickImages"), [this](const QVariantMap &args) -> QVariant {
            limits.append(args.value(QStringLiteral("limit")).toInt());
            QVariantList out;
            for (const QString &p : nextPick)
                out.append(QVariantMap{{QStringLiteral("path"), p},
                                       {QStringLiteral("mimeType"), p.endsWith(QLatin1String(".png"))
                                                                        ? QStringLiteral("image/png")
                                                                        : QStringLiteral("image/jpeg")}});
            return out;
        });
        // Opened last, once the config and both media handlers are in place.
        controller = open(feedback::feedbackPageProvider);
        QObject::connect(controller, &FeedbackPageController::thanksRequested, controller, [this] { ++thanks; });
    }
    QString picture(const char *name, const char *format)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        const QString path = QDir::home().filePath(QString::fromLatin1(name));
        image.save(path, format);
        return path;
    }
    // Alternates event-loop time with one-step advances of the manual clock, forty times, because
    // a submit passes through several requests and may wait on either.
    void drain()
    {
        for (int i = 0; i < 40; ++i) {
            settle(10);
            clock.advance(1);
        }
    }

    FakeMethodChannel media{channels.registry, QStringLiteral("orvane/media")};
    QString jpeg, png;
    QStringList nextPick;
    QList<int> limits;
    FeedbackPageController *controller = nullptr;
    int thanks = 0;
};

TEST_F(FeedbackTest, ScreenshotsAreUploadedToTheirRelativeAddressThenTheFeedbackIsSent)
{
    // Blank content is refused locally: submit() returns false and no request goes out.
    EXPECT_FALSE(controller->submit(QStringLiteral("   "), {}));
    EXPECT_EQ(controller->contentError(), u"请写下你遇到的问题或建议");
    EXPECT_EQ(service.requestCount(QStringLiteral("/feedback")), 0);

    nextPick = {jpeg, jpeg};
    controller->addScreenshots();
    drain();
    EXPECT_EQ(controller->screenshotCount(), 2);
    // The picker again returns two paths although the second limit is 1. Keeping both would make 2
    // + 2 = 4 screenshots; the count of 3 shows that the controller drops the surplus itself.
    nextPick = {jpeg, jpeg};
    controller->addScreenshots();
    drain();
    EXPECT_EQ(limits, (QList<int>{3, 1})) << "with two chosen, at most one more is asked for";
    EXPECT_EQ(controller->screenshotCount(), 3);

    controller->selectCategory(QStringLiteral("SUGGESTION"));
    // A true result means that the submit was started, not that it was delivered; delivery shows
    // in thanks after drain().
    ASSERT_TRUE(controller->submit(QStringLiteral(" 希望支持深色图标 "), QStringLiteral("  ")));
    drain();
    EXPECT_EQ(thanks, 1);
    auto &small = fakeSmallFeatures(service);
    ASSERT_EQ(small.feedback.size(), 1);
    EXPECT_EQ(small.screenshots.size(), 3) << "each PUT to the ticket's relative address with its headers";
    const boost::json::object &body = small.feedback.first();
    EXPECT_EQ(body.at("category"), "SUGGESTION");
    EXPECT_EQ(body.at("content"), "希望支持深色图标");
    EXPECT_FALSE(body.contains("contact")) << "a blank contact is left out";
    EXPECT_EQ(body.at("appVersion"), "2.4.0+311");
    EXPECT_EQ(body.at("screenshotIds").as_array().size(), 3u);
}

TEST_F(FeedbackTest, AnUnusablePictureIsRefusedAndAFailedSubmitKeepsTheForm)
{
    nextPick = {jpeg, png};
    controller->addScreenshots();
    drain();
    EXPECT_EQ(controller->screenshotCount(), 1) << "the JPEG before the PNG stays; the PNG is refused";
    EXPECT_FALSE(controller->addingScreenshots());

    // The fault hits one request: the first submit fails and the second, with the same arguments,
    // goes through.
    service.serverError(500, onRoute("POST", QStringLiteral("/feedback")));
    ASSERT_TRUE(controller->submit(QStringLiteral("闪退"), QStringLiteral("me@x.cn")));
    drain();
    EXPECT_EQ(thanks, 0);
    EXPECT_FALSE(controller->submitting()->busy());
    EXPECT_EQ(controller->screenshotCount(), 1) << "the form keeps its screenshots";
    ASSERT_TRUE(controller->submit(QStringLiteral("闪退"), QStringLiteral("me@x.cn")));
    drain();
    EXPECT_EQ(thanks, 1);
    // One screenshot times two attempts gives 2: the upload comes before the feedback POST, so the
    // failed attempt had already stored its copy.
    EXPECT_EQ(fakeSmallFeatures(service).screenshots.size(), 2) << "a later attempt uploads every screenshot again";
}

} // namespace orvane::test
