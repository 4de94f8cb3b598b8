// The chat text view in a window: details blocks open and close by pointer
// and keyboard, links are reached by keyboard, and a link opens only after
// the confirmation that shows it, through the media service.
#include "features/chat/application/markdown/chat_link_controller.h"
#include "shared/design/app_theme.h"
#include "support/fake_channels.h"
#include "support/page/page_harness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QSignalSpy>
#include <cmath>

using namespace orvane;
using namespace orvane::chat;

namespace {

// The visible item under `root` whose text is exactly `text`.
QQuickItem *itemWithText(QQuickItem *root, const QString &text)
{
    // A hidden item ends the search for its whole subtree, so a label inside a closed or invisible
    // part is never reported. A null root gives null too, which lets callers pass the result of a
    // lookup on without a check.
    if (!root || !root->isVisible())
        return nullptr;
    // The match is on the whole string: "▶ 执行计划" would not be found by "执行计划". An item without a
    // text property reads as an empty string, so the search is only meaningful for a text that is
    // not empty.
    if (root->property("text").toString() == text)
        return root;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = itemWithText(child, text))
            return found;
    }
    return nullptr;
}

// Appends to `out` without clearing it, parents before children, and takes hidden edits as well. A
// caller that runs it repeatedly has to empty the list itself.
void collectTextEdits(QQuickItem *root, QList<QQuickItem *> &out)
{
    if (!root)
        return;
    // QML can give an item a generated class name that extends the C++ one with a suffix, so the
    // test is on the prefix and not on the full name.
    if (QByteArray(root->metaObject()->className()).startsWith("QQuickTextEdit"))
        out.append(root);
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        collectTextEdits(child, out);
}

bool dialogShowing(test::PageHarness &page)
{
    return page.findOnScreen(QStringLiteral("orvane-dialog")) != nullptr;
}

} // namespace

TEST(ChatMarkdownPage, DetailsOpenByTapAndByKeyboard)
{
    test::PageHarness page;
    QQuickItem *view =
        page.load(QStringLiteral("Orvane.Chat"), QStringLiteral("ChatMarkdown"),
                  {{QStringLiteral("text"),
                    QStringLiteral("前言\n<details><summary>▶ 执行计划</summary>第一步<br>第二步</details>")}});
    ASSERT_TRUE(view) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-markdown-details-header")));
    QQuickItem *header = page.findOnScreen(QStringLiteral("chat-markdown-details-header"));
    // The summary was written as "▶ 执行计划". Because the match is exact, this passes only if the
    // header shows the title without the marker.
    EXPECT_TRUE(itemWithText(header, QStringLiteral("执行计划")));
    EXPECT_TRUE(itemWithText(header, QStringLiteral("展开")));
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("chat-markdown-details-body")));
    // Read before the click, as the reference for the growth below. The 20 added there keeps a
    // rounding difference from passing for an opened body.
    const qreal closedHeight = view->implicitHeight();

    page.click(header);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-markdown-details-body")));
    EXPECT_TRUE(itemWithText(header, QStringLiteral("收起")));
    EXPECT_TRUE(page.waitUntil([&] { return view->implicitHeight() > closedHeight + 20; }));

    // Keyboard: Tab reaches the header, Space closes it again.
    header->forceActiveFocus(Qt::TabFocusReason);
    // Key presses go to the item that has the active focus, so the header must be focused first.
    // The block is open at this point, which makes Space a closing action.
    page.pressKey(Qt::Key_Space);
    EXPECT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("chat-markdown-details-body")); }));
    EXPECT_TRUE(itemWithText(header, QStringLiteral("展开")));
}

// A bubble takes its text's width unwrapped (up to its limit): the width the
// view measures for a block is the one its text item needs, so a text that
// fits stays on its lines, whatever fonts its runs take.
TEST(ChatMarkdownPage, ATextThatFitsKeepsItsLinesAtTheMeasuredWidth)
{
    // `lines` is the total over all text items of the view, not per item: the two list entries at
    // one line each give 2, and it doesn't matter into how many items the view splits a text.
    const struct {
        const char *text;
        int lines;
    } cases[] = {
        {"收到 👍", 1},
        {"@小林 明天的站会改到十点，记得带上周报", 1},
        {"**加粗的话** 和 *斜体的话* mixed with Latin words", 1},
        {"先跑 `make run` 再看 ~~旧的~~ 结果", 1},
        {"文档在 www.example.com/guide 里", 1},
        {"第一行\n第二行要比第一行长一些", 2},
        {"- 列表里的一项\n- 另一项稍微长一点点", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        test::PageHarness page;
        const QString host = QDir::home().filePath(QStringLiteral("fit-host.qml"));
        {
            // The braces end the file's life before the page loads: closing it writes out the
            // buffered bytes, and without that the loader could read an empty or partial file.
            // Each case writes the same path anew.
            QFile file(host);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The case text goes into a QML string literal unescaped, so a new case must not
            // contain a double quote or a backslash. The width follows the view's own
            // implicitWidth, capped at 1100, as a bubble's would; the case texts are meant to stay
            // below that cap.
            file.write(QByteArray("import QtQuick\nimport Orvane.Chat\nItem {\n"
                                  "    width: 1200; height: 400\n"
                                  "    ChatMarkdown { objectName: \"fit-text\"; width: Math.min(implicitWidth, 1100);"
                                  " fontSize: 15.5; linksTappable: true; text: \"") +
                       QByteArray(c.text) + "\" }\n}\n");
        }
        ASSERT_TRUE(page.loadUrl(QUrl::fromLocalFile(host))) << page.loadErrors().toStdString();
        ASSERT_TRUE(page.waitOnScreen(QStringLiteral("fit-text")));
        QQuickItem *view = page.findOnScreen(QStringLiteral("fit-text"));
        QList<QQuickItem *> edits;
        // The list is emptied on each poll because collectTextEdits only appends. Otherwise an
        // edit seen in two polls would be there twice and its lines would count double.
        ASSERT_TRUE(page.waitUntil([&] {
            edits.clear();
            collectTextEdits(view, edits);
            return !edits.isEmpty() && view->width() > 0;
        }));
        int lines = 0;
        qreal widest = 0;
        // The right edge of each edit's unwrapped text is mapped into the view, so an indent
        // counts: an edit at x 20 that needs 100 gives 120. The widest of these edges is the width
        // the view must offer.
        for (QQuickItem *edit : std::as_const(edits)) {
            lines += edit->property("lineCount").toInt();
            widest = std::max(widest, edit->mapToItem(view, QPointF(edit->implicitWidth(), 0)).x());
        }
        EXPECT_EQ(lines, c.lines);
        // The bubble is as wide as the text needs, not more.
        EXPECT_LE(view->width(), std::ceil(widest) + 2);
        // The lower bound is the one that prevents wrapping; 0.01 absorbs floating point error.
        // For a widest edge of 120.4 the two checks accept widths from about 120.4 to ceil(120.4)
        // + 2 = 123.
        EXPECT_GE(view->width() + 0.01, widest);
    }
}

TEST(ChatMarkdownPage, ALinkIsReachedByKeyboardAndTappedOnlyWhenTappable)
{
    test::PageHarness page;
    const QString text = QStringLiteral("文档在 www.example.com/guide 里");
    QQuickItem *view = page.load(QStringLiteral("Orvane.Chat"), QStringLiteral("ChatMarkdown"),
                                 {{QStringLiteral("text"), text}, {QStringLiteral("linksTappable"), true}});
    ASSERT_TRUE(view) << page.loadErrors().toStdString();
    // The view is held as a plain QQuickItem, so the signal is looked up by its signature at run
    // time. The spy has to exist before the keys are pressed, or the tap would go uncounted.
    QSignalSpy tapped(view, SIGNAL(linkTapped(QString)));
    page.pressKey(Qt::Key_Tab);
    page.pressKey(Qt::Key_Return);
    ASSERT_TRUE(page.waitUntil([&] { return tapped.count() == 1; }));
    // The text has no scheme, yet the signal carries one: the view reports the completed http
    // address and not the words as typed.
    EXPECT_EQ(tapped.at(0).at(0).toString(), QStringLiteral("http://www.example.com/guide"));

    view->setProperty("linksTappable", false);
    page.pressKey(Qt::Key_Tab);
    page.pressKey(Qt::Key_Return);
    // Nothing is expected here, so there is no condition to wait for. Handling the pending events
    // gives a wrongly queued signal the chance to arrive before the count, still 1 from the first
    // half, is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(tapped.count(), 1);
}

TEST(ChatMarkdownPage, ALinkOpensAfterItsConfirmationThroughTheMediaService)
{
    test::PageHarness page;
    test::FakeMethodChannel media(ChannelRegistry::instance(), QStringLiteral("orvane/media"));
    media.on(QStringLiteral("openUrl"), [](const QVariantMap &) { return QVariant(); });
    // The channel's answer and the link providers are set up before the host page loads, so both
    // are there for the opener from its creation.
    registerChatLinkProviders(page.container().registry());
    // The opener on a page of the window's navigator, which carries the modals.
    const QString host = QDir::home().filePath(QStringLiteral("link-host.qml"));
    {
        QFile file(host);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nimport Orvane.Widgets\nimport Orvane.Chat\n"
                   "OrvaneNavigator {\n"
                   "    initialPage: Component { Item { ChatLinkOpener { objectName: \"chat-link-opener\" } } }\n"
                   "}\n");
    }
    ASSERT_TRUE(page.loadUrl(QUrl::fromLocalFile(host))) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-link-opener")));
    QQuickItem *opener = page.findOnScreen(QStringLiteral("chat-link-opener"));
    ASSERT_TRUE(opener) << page.loadErrors().toStdString();

    const auto open = [&](const QString &link) {
        QMetaObject::invokeMethod(opener, "openLink", Q_ARG(QString, link));
        return page.waitUntil([&] { return dialogShowing(page); });
    };
    // Returns true only after the dialog has gone. The next open() waits for any dialog at all, so
    // one still closing would satisfy it at once and its card would be the old one. The card is
    // looked up on each call for the same reason.
    const auto answer = [&](const QString &label) {
        QQuickItem *card = page.findOnScreen(QStringLiteral("dialog-card"));
        QQuickItem *button = itemWithText(card, label);
        if (!button)
            return false;
        page.click(button);
        return page.waitUntil([&] { return !dialogShowing(page); });
    };

    // A link without a scheme is a web link; the dialog shows it whole.
    ASSERT_TRUE(open(QStringLiteral("example.com/a?b=1")));
    QQuickItem *card = page.findOnScreen(QStringLiteral("dialog-card"));
    EXPECT_TRUE(itemWithText(card, QStringLiteral("打开链接")));
    EXPECT_TRUE(itemWithText(card, QStringLiteral("https://example.com/a?b=1")));
    ASSERT_TRUE(answer(QStringLiteral("打开")));
    ASSERT_TRUE(page.waitUntil([&] { return media.calls().size() == 1; }));
    EXPECT_EQ(media.calls().at(0).args.value(QStringLiteral("url")).toString(),
              QStringLiteral("https://example.com/a?b=1"));

    // Declining opens nothing.
    ASSERT_TRUE(open(QStringLiteral("mailto:team@example.com")));
    ASSERT_TRUE(answer(QStringLiteral("取消")));
    QCoreApplication::processEvents();
    EXPECT_EQ(media.calls().size(), 1);

    // A link the media service refuses is an error toast, and never reaches the host.
    ASSERT_TRUE(open(QStringLiteral("javascript:alert(1)")));
    // The dialog opens for this link like for any other; the refusal comes only after the user has
    // agreed, as a toast. The call count stays at 1, from the first link.
    ASSERT_TRUE(answer(QStringLiteral("打开")));
    ASSERT_TRUE(page.waitUntil([&] { return !page.errorToasts.isEmpty(); }));
    EXPECT_TRUE(page.errorToasts.last().contains(QStringLiteral("不支持打开该链接")))
        << page.errorToasts.last().toStdString();
    EXPECT_EQ(media.calls().size(), 1);
}

TEST(ChatLinkRule, TheConfirmationWritesOutHiddenCharactersOfALink)
{
    const struct {
        const char *link;
        const char *shown;
    } cases[] = {
        {"https://x.test/\u202Efdp.exe", "https://x.test/\\u202Efdp.exe"},
        {"https://a\u200Bb.test/\u2066x\u2069?\u00AD", "https://a\\u200Bb.test/\\u2066x\\u2069?\\u00AD"},
        {"https://x.test/\U000E0041\u2028\x07", "https://x.test/\\u{E0041}\\u2028\\u0007"},
        {"https://例子.测试/路径?q=1&r=😀", "https://例子.测试/路径?q=1&r=😀"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(visibleChatLink(QString::fromUtf8(c.link)).toStdString(), c.shown) << c.link;
}

TEST(ChatLinkRule, LinksWithoutASchemeOpenAsWebLinks)
{
    const struct {
        const char *link;
        const char *opened;
    } cases[] = {
        {"example.com", "https://example.com"},
        {"http://example.com", "http://example.com"},
        {"ftp://files.example", "ftp://files.example"},
        {"mailto:a@example.com", "mailto:a@example.com"},
        {"MAILTO:a@example.com", "MAILTO:a@example.com"},
        {"tel:10086", "tel:10086"},
        {"javascript:alert(1)", "https://javascript:alert(1)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(normalizeChatLink(QString::fromUtf8(c.link)), QString::fromUtf8(c.opened)) << c.link;
}

// Every emoji of a chat text draws from the colour emoji font, also those
// that a text font of the system carries as a monochrome outline (😀 and ❤
// in DejaVu Sans, ☀ in the CJK font): a probe of the drawn pixels finds
// colour in each.
TEST(ChatMarkdownPage, EmojiDrawInColour)
{
    test::PageHarness page;
    page.serveAsTheClient();
    page.setDark(false);
    // Several of these are sequences and not single characters: a variation selector after ❤ and
    // ☀, a skin tone after 👍, a digit with a keycap mark. They test that the font choice holds for
    // the whole sequence.
    for (const char *emoji : {"😀", "🎉", "❤️", "☀️", "👍🏽", "1️⃣"}) {
        const QString text = QString::fromUtf8(emoji);
        QQuickItem *view = page.load(QStringLiteral("Orvane.Chat"), QStringLiteral("ChatMarkdown"),
                                     {{QStringLiteral("text"), text}, {QStringLiteral("width"), 200}});
        ASSERT_TRUE(view) << page.loadErrors().toStdString();
        ASSERT_TRUE(page.waitUntil([&] { return view->implicitHeight() > 0; }));
        // The condition never holds, so this simply runs the event loop for 100 ms and lets the
        // text be drawn before the picture is taken. Its result is ignored on purpose.
        page.waitUntil([] { return false; }, 100);
        const QImage shot = page.grab();
        const QRect box = view->mapRectToScene(QRectF(0, 0, 200, view->implicitHeight())).toAlignedRect();
        int coloured = 0;
        // The box is clipped to the picture, so pixelColor is never asked for a point outside it.
        for (int y = std::max(0, box.top()); y < std::min(shot.height(), box.bottom()); ++y)
            for (int x = std::max(0, box.left()); x < std::min(shot.width(), box.right()); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Grey, black and white have saturation 0, so a monochrome glyph adds nothing. The
                // value limit drops very dark pixels whose hue means little: (40, 10, 10) has
                // saturation 191 but value 40 and is not counted, while (255, 200, 0) is.
                if (c.hsvSaturation() > 80 && c.value() > 60)
                    ++coloured;
            }
        EXPECT_GT(coloured, 20) << emoji;
    }
}
