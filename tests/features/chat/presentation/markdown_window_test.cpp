// A long chat text in a scrolled view makes items only for the blocks near
// what the window shows, while each block stands where, and is as tall as,
// it is when the whole text is made of items; a reply that grows keeps its
// last block shown at the bottom.
#include "features/chat/application/markdown/chat_markdown_view.h"
#include "features/chat/presentation/markdown/chat_markdown_window.h"
#include "support/page/page_harness.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <memory>

using namespace orvane;
using namespace orvane::chat;

namespace {

// A markdown reply of at least `size` characters: paragraphs with bold words
// and code, list items, and now and then a heading, a quote, a fence, a
// table and a rule.
QString reply(qsizetype size)
{
    static const QString pieces[] = {
        QStringLiteral("这一段讲清楚了**核心想法**，"),
        QStringLiteral("并给出 `代码` 示例。\n\n"),
        QStringLiteral("- 列表的一项，带一点说明文字，说明文字要长到在气泡里折行才好看出高度\n"),
        QStringLiteral("普通的叙述文字继续往下写下去，"),
    };
    QString text;
    for (int i = 0; text.size() < size; ++i) {
        text += pieces[i % 4];
        if (i % 40 == 39)
            text += QStringLiteral("\n\n## 第 %1 节\n\n> 引用的一句话\n\n```\nint x = %1;\n```\n\n"
                                   "| 项 | 说明 |\n|---|---|\n| a%1 | 较长的一格说明 |\n| b | **粗** |\n\n---\n\n")
                        .arg(i);
    }
    return text;
}

// The block items of a markdown view, in their order: the rows of its
// window, or the delegates of the whole column.
QList<QQuickItem *> blockItems(QQuickItem *markdown)
{
    QList<QQuickItem *> out;
    const auto scan = [&](QQuickItem *parent) {
        const auto children = parent->childItems();
        for (QQuickItem *child : children) {
            if (child->property("block").isValid())
                out.append(child);
        }
    };
    const auto children = markdown->childItems();
    for (QQuickItem *child : children)
        scan(child);
    std::sort(out.begin(), out.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    return out;
}

QQuickItem *named(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = named(child, name))
            return found;
    }
    return nullptr;
}

QString keyOf(QQuickItem *slot)
{
    return slot->property("block").value<ChatMarkdownBlock>().key;
}

struct Host {
    test::PageHarness page{QSize(420, 760)};
    QQuickItem *root = nullptr;
    QQuickItem *flick = nullptr;
    QQuickItem *windowed = nullptr;
    QQuickItem *whole = nullptr;

    // A windowed text in a scrolled, clipped view and, when `withWhole`, the
    // same text made wholly of items beside it, out of the window.
    bool open(bool withWhole)
    {
        const QString path = QDir::home().filePath(QStringLiteral("window-host.qml"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write("import QtQuick\nimport Orvane.Chat\nItem {\n"
                   "    id: host; width: 420; height: 760\n"
                   "    property string text\n"
                   "    property bool withWhole: false\n"
                   "    Flickable {\n"
                   "        objectName: \"flick\"; width: 420; height: 700; clip: true\n"
                   "        contentHeight: shownText.height\n"
                   "        ChatMarkdown { id: shownText; objectName: \"windowed\"; width: 380; x: 20; windowed: true;"
                   " linksTappable: true; text: host.text }\n"
                   "    }\n"
                   "    Loader {\n"
                   "        x: 2000; active: host.withWhole\n"
                   "        sourceComponent: ChatMarkdown { objectName: \"whole\"; width: 380; linksTappable: true;"
                   " text: shownText.text }\n"
                   "    }\n"
                   "}\n");
        file.close();
        QQuickItem *root = page.loadUrl(QUrl::fromLocalFile(path), {{QStringLiteral("withWhole"), withWhole}});
        if (!root)
            return false;
        this->root = root;
        flick = named(root, QStringLiteral("flick"));
        windowed = named(root, QStringLiteral("windowed"));
        whole = withWhole ? named(root, QStringLiteral("whole")) : nullptr;
        return flick && windowed && (!withWhole || whole);
    }
    ChatMarkdownBlockWindow *blockWindow() const { return windowed->findChild<ChatMarkdownBlockWindow *>(); }
    // A couple of frames drawn: the rows are chosen again while one is made.
    void settle()
    {
        QSignalSpy swapped(&page.window(), &QQuickWindow::frameSwapped);
        page.window().update();
        page.waitUntil([&] { return swapped.count() >= 2; }, 2000);
    }
    void setText(const QString &text)
    {
        root->setProperty("text", text);
        settle();
    }
    qreal contentY() const { return flick->property("contentY").toReal(); }
    // Whether the block items reach from above the view's top to its bottom.
    bool covered() const
    {
        const QList<QQuickItem *> shown = blockItems(windowed);
        return !shown.isEmpty() && shown.first()->y() <= contentY() &&
               shown.last()->y() + shown.last()->height() >=
                   std::min(contentY() + flick->height(), windowed->height()) - 0.01;
    }
    void scrollTo(qreal y)
    {
        flick->setProperty("contentY", y);
        settle();
    }
    void scrollToEnd() { scrollTo(std::max<qreal>(0, windowed->height() - flick->height())); }

    // Every block item of the windowed text stands where the whole text's
    // block of the same key stands, as tall, and says the same.
    void expectSameAsWhole() const
    {
        QHash<QString, QQuickItem *> wholeByKey;
        for (QQuickItem *slot : blockItems(whole))
            wholeByKey.insert(keyOf(slot), slot);
        const QList<QQuickItem *> shown = blockItems(windowed);
        ASSERT_FALSE(shown.isEmpty());
        for (QQuickItem *slot : shown) {
            const QString key = keyOf(slot);
            SCOPED_TRACE(key.toStdString());
            QQuickItem *twin = wholeByKey.value(key);
            ASSERT_TRUE(twin);
            EXPECT_NEAR(slot->y(), twin->y(), 0.01);
            EXPECT_NEAR(slot->height(), twin->height(), 0.01);
            EXPECT_EQ(slot->property("block").value<ChatMarkdownBlock>().plain,
                      twin->property("block").value<ChatMarkdownBlock>().plain);
        }
        EXPECT_NEAR(windowed->implicitHeight(), whole->implicitHeight(), 0.01);
        EXPECT_NEAR(windowed->implicitWidth(), whole->implicitWidth(), 0.01);
    }
    // The items shown lie around the view, and cover it.
    void expectCoversTheView() const
    {
        EXPECT_TRUE(covered());
        const QList<QQuickItem *> shown = blockItems(windowed);
        const qreal top = contentY(), bottom = contentY() + flick->height();
        for (QQuickItem *slot : shown) {
            // Details blocks and blocks with links are items wherever they stand.
            const ChatMarkdownBlock block = slot->property("block").value<ChatMarkdownBlock>();
            if (block.isDetails() || !block.firstLink.isEmpty())
                continue;
            EXPECT_GT(slot->y() + slot->height(), top - 2 * ChatMarkdownBlockWindow::margin);
            EXPECT_LT(slot->y(), bottom + 2 * ChatMarkdownBlockWindow::margin);
        }
    }
};

} // namespace

TEST(ChatMarkdownWindow, ALongTextMakesItemsOnlyNearTheViewAndPlacesThemAsTheWholeText)
{
    Host host;
    ASSERT_TRUE(host.open(true)) << host.page.loadErrors().toStdString();
    QAbstractItemModelTester tester(host.blockWindow()->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    host.setText(reply(5 * 1024) +
                 QStringLiteral("\n\n<details><summary>▶ 执行计划</summary>第一步<br>第二步</details>\n\n") +
                 reply(5 * 1024));
    ASSERT_TRUE(host.page.waitUntil([&] { return blockItems(host.whole).size() > 100; }));
    const int blocks = static_cast<int>(blockItems(host.whole).size());
    ASSERT_TRUE(host.page.waitUntil([&] { return host.covered(); }));
    EXPECT_LT(blockItems(host.windowed).size(), blocks / 3) << blocks;
    host.expectCoversTheView();
    host.expectSameAsWhole();

    for (const qreal at : {0.37, 0.81, 0.05}) {
        SCOPED_TRACE(at);
        host.scrollTo(at * (host.windowed->height() - host.flick->height()));
        host.expectCoversTheView();
        host.expectSameAsWhole();
    }
    host.scrollToEnd();
    host.expectCoversTheView();
    host.expectSameAsWhole();
    EXPECT_EQ(keyOf(blockItems(host.windowed).last()), keyOf(blockItems(host.whole).last()));

    // At another width the blocks wrap again and still stand as the whole text's.
    host.windowed->setWidth(300);
    host.whole->setWidth(300);
    host.settle();
    host.scrollTo(0.5 * (host.windowed->height() - host.flick->height()));
    host.expectCoversTheView();
    host.expectSameAsWhole();
}

TEST(ChatMarkdownWindow, AReplyThatGrowsTo100KbKeepsABoundedNumberOfItemsAndShowsItsEnd)
{
    Host host;
    ASSERT_TRUE(host.open(false)) << host.page.loadErrors().toStdString();
    QAbstractItemModelTester tester(host.blockWindow()->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QString text = reply(100 * 1024);
    int most = 0;
    // The reply grows in steps, the view following its end.
    for (int step = 1; step <= 8; ++step) {
        host.setText(text.left(text.size() * step / 8));
        host.scrollToEnd();
        most = std::max(most, int(blockItems(host.windowed).size()));
    }
    const QList<QQuickItem *> shown = blockItems(host.windowed);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_GT(host.windowed->height(), 40 * host.flick->height());
    EXPECT_LT(most, 120);
    host.expectCoversTheView();
    // The last block is an item, at the bottom of the view.
    QQuickItem *last = shown.last();
    EXPECT_NEAR(last->y() + last->height(), host.windowed->height(), 0.01);
    EXPECT_EQ(keyOf(last), host.blockWindow()->view()->rows().back().key);
    EXPECT_EQ(host.blockWindow()->contentHeight(), host.windowed->height());
}

TEST(ChatMarkdownWindow, ABlockThatTakesTheFocusByTabStaysAnItemOutOfView)
{
    Host host;
    ASSERT_TRUE(host.open(false)) << host.page.loadErrors().toStdString();
    host.setText(QStringLiteral("文档在 www.example.com/guide 里\n\n") + reply(12 * 1024));
    ASSERT_TRUE(host.page.waitUntil([&] { return !blockItems(host.windowed).isEmpty(); }));
    host.scrollToEnd();
    const QList<QQuickItem *> shown = blockItems(host.windowed);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first()->y(), 0);
    EXPECT_TRUE(shown.first()->property("block").value<ChatMarkdownBlock>().plain.contains(
        QStringLiteral("www.example.com/guide")));
    EXPECT_LT(shown.size(), 100);
}
