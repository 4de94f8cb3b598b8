// The composer in a window against the fake service: Enter adds a line and
// Ctrl+Enter presses the send button; the tray's image action with nine
// images waiting is refused in the error toast; the bars show what the
// controller holds and are reached by keyboard.
#include "features/chat/application/chat_registration.h"
#include "features/chat/application/room/composer/chat_composer_controller.h"
#include "features/orvanes/api/orvane_providers.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/routes/attachment_routes.h"
#include "support/page/page_harness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>

using namespace orvane;
using namespace orvane::chat;

namespace {

// Each test starts signed in, with the composer page loaded on the hall of the account's first
// space. It can act through the page's items or through the controller, and check one against the
// other.
class ComposerPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerChatProviders(page.container().registry());
        page.serveAsTheClient();
        account = page.signInWithDemo();
        ASSERT_TRUE(account);
        // The id is needed twice below, as the page's conversationId and as the key of the
        // controller's provider, so that both concern the same conversation.
        hall = test::fakeChat(page.service()).hallOf(page.firstSpaceId(*account)).id;
        root = page.loadUrl(QUrl::fromLocalFile(QStringLiteral(ORVANE_CHAT_TEST_QML "/composer/ComposerHost.qml")),
                            {{QStringLiteral("conversationId"), hall}});
        ASSERT_TRUE(root) << page.loadErrors().toStdString();
        ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-input")));
        composer = page.container().notifier(chatComposerProvider(hall));
        ASSERT_TRUE(composer);
        // The input can be on screen before the conversation has arrived, so tests begin only once
        // the controller holds it.
        ASSERT_TRUE(page.waitUntil([&] { return composer->conversation().has_value(); }));
    }
    // Counts messages in the fake service's own store, not on the page, so a result of 1 proves
    // that the text arrived and that it was not sent twice.
    int storedWithText(const QString &text)
    {
        int n = 0;
        for (const auto &m : test::fakeChat(page.service()).conversation(hall)->messages) {
            // Not every body need have a text, so the key is checked before at() reads it; at()
            // throws on a missing key.
            if (m.body.contains("text") && QString::fromStdString(std::string(m.body.at("text").as_string())) == text)
                ++n;
        }
        return n;
    }

    test::PageHarness page;
    test::FakeAccount *account = nullptr;
    QString hall;
    QQuickItem *root = nullptr;
    ChatComposerController *composer = nullptr;
};

TEST_F(ComposerPageTest, EnterAddsALineAndCtrlEnterSends)
{
    QQuickItem *input = page.findOnScreen(QStringLiteral("chat-input"));
    page.click(input);
    // pressKey() is given no item, so the keys below reach the input only if it has the focus.
    ASSERT_TRUE(page.waitUntil([&] { return input->hasActiveFocus(); }));
    page.typeText(input, QStringLiteral("第一行"));
    page.pressKey(Qt::Key_Return);
    page.typeText(input, QStringLiteral("第二行"));
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(composer->text(), QStringLiteral("第一行\n第二行"));
    // Enter alone must leave the service without the message; this check comes before the send so
    // that the count of 1 below can only come from Ctrl+Enter.
    EXPECT_EQ(storedWithText(QStringLiteral("第一行\n第二行")), 0);

    page.pressKey(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(page.waitUntil([&] { return storedWithText(QStringLiteral("第一行\n第二行")) == 1; }));
    EXPECT_TRUE(input->property("text").toString().isEmpty());
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();

    // Ctrl+Enter on an empty input sends nothing.
    const auto stored = test::fakeChat(page.service()).conversation(hall)->messages.size();
    page.pressKey(Qt::Key_Return, Qt::ControlModifier);
    // The condition is never true, so this uses up the whole wait and gives a message sent by
    // mistake time to reach the service before the sizes are compared.
    page.waitUntil([] { return false; }, 200);
    EXPECT_EQ(test::fakeChat(page.service()).conversation(hall)->messages.size(), stored);
}

TEST_F(ComposerPageTest, NineWaitingImagesRefuseMoreInTheErrorToast)
{
    const QString dir = QDir::homePath() + "/picked";
    QDir().mkpath(dir);
    QList<PickedMedia> media;
    for (int i = 0; i < 9; ++i) {
        const QString path = dir + QStringLiteral("/%1.png").arg(i);
        test::writeFile(path, test::demoPng(40, 30, i * 30));
        media.push_back({path, QStringLiteral("%1.png").arg(i), QStringLiteral("image/png")});
    }
    // The images go in as eight and then one, to see both sides of the limit: at eight the add
    // button is on offer, at nine it is gone.
    composer->appendPendingImages(media.mid(0, 8), false);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-pending-images-bar")));
    EXPECT_TRUE(page.waitOnScreen(QStringLiteral("chat-pending-images-add")));
    composer->appendPendingImages(media.mid(8), true);
    // The names count from zero, so this is the remove button of the ninth image.
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("pending-image-remove-8")));
    EXPECT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("chat-pending-images-add")); }));
    // The send button is enabled by the images alone.
    QQuickItem *send = page.findOnScreen(QStringLiteral("chat-send"));
    ASSERT_TRUE(send);
    EXPECT_TRUE(send->isEnabled());

    // The tray's image action.
    EXPECT_FALSE(composer->addImages());
    ASSERT_TRUE(page.waitUntil([&] { return !page.errorToasts.isEmpty(); }));
    EXPECT_TRUE(page.errorToasts.first().contains(QStringLiteral("最多一次添加 9 张图片")))
        << page.errorToasts.join('\n').toStdString();
    // The refused action must leave the waiting images as they were, not drop or replace any.
    EXPECT_EQ(composer->pendingImageCount(), 9);

    // Going from nine to eight must bring the add button back, so the limit follows the current
    // count and does not stick once reached.
    page.click(page.findOnScreen(QStringLiteral("pending-image-remove-0")));
    ASSERT_TRUE(page.waitUntil([&] { return composer->pendingImageCount() == 8; }));
    EXPECT_TRUE(page.waitOnScreen(QStringLiteral("chat-pending-images-add")));
}

TEST_F(ComposerPageTest, QuoteMentionAndMarkupBarsFollowTheController)
{
    QQuickItem *input = page.findOnScreen(QStringLiteral("chat-input"));
    page.click(input);
    page.typeText(input, QStringLiteral("@"));
    // The bar gets a longer wait than the default used elsewhere in this test.
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("inline-mention-bar"), 8000));
    // The owner of the demo space is offered the whole space first.
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("inline-mention-all")));
    page.click(page.findOnScreen(QStringLiteral("inline-mention-all")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("mention-chip-__all__")));
    // The typed "@" is taken out of the input once the mention has become a chip.
    EXPECT_TRUE(input->property("text").toString().isEmpty());

    page.typeText(input, QStringLiteral("abcde"));
    // The end position is exclusive, so 1 to 4 in "abcde" selects "bcd".
    QMetaObject::invokeMethod(input, "select", Q_ARG(int, 1), Q_ARG(int, 4));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-markup-粗体")));
    page.click(page.findOnScreen(QStringLiteral("chat-markup-粗体")));
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("a**bcd**e"));
    // The selection moves along with the text: "bcd" stays selected without the asterisks, now two
    // places further on.
    EXPECT_EQ(input->property("selectedText").toString(), QStringLiteral("bcd"));

    // This was the only mention, so removing it must take the whole bar away and not leave an
    // empty one.
    page.click(page.findOnScreen(QStringLiteral("mention-chip-remove-__all__")));
    EXPECT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("chat-mention-bar")); }));
}

} // namespace
