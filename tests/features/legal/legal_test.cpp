// The legal documents: their ids and route names, the line markup, and the
// page (only the credits offer the licences, which name what ships).
#include "features/legal/application/legal_document_controller.h"
#include "features/legal/domain/legal_documents.h"
#include "support/page/page_harness.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace orvane::test {

using legal::LegalLine;

// Checks the legal texts at three levels: the list of documents and its lookups, the parser that
// turns a body into typed lines, and the page that shows a document by its id. The heading checks
// pass the real bodies through the same parser that the markup test pins down with a small sample.
// The page test needs the legal providers in the container before it loads anything, which its
// fixture sees to.
TEST(LegalDocuments, CreditsTermsAndPrivacyWithTheirRouteNames)
{
    QStringList ids;
    for (const auto &d : legal::legalDocuments()) {
        ids.append(d.id);
        EXPECT_FALSE(d.body.trimmed().isEmpty()) << d.id.toStdString();
    }
    // Compares the order as well as the ids, so moving a document in the list fails here.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("credits"), QStringLiteral("terms"), QStringLiteral("privacy")}));
    EXPECT_EQ(legal::legalDocument(QStringLiteral("terms"))->title, u"用户协议");
    EXPECT_EQ(legal::legalDocument(QStringLiteral("privacy"))->title, u"隐私政策");
    EXPECT_EQ(legal::legalDocument(QStringLiteral("credits"))->title, u"开源致谢");
    EXPECT_EQ(legal::legalRouteName(QStringLiteral("terms")), u"legal-terms");
    // Ids are compared as they stand: one that looks like a path finds nothing, even though it
    // ends in a known name.
    EXPECT_FALSE(legal::legalDocument(QStringLiteral("../terms")));
    EXPECT_EQ(legal::consentDocumentIds(), (QList<QString>{QStringLiteral("terms"), QStringLiteral("privacy")}));

    // The headings the documents promise.
    const auto headings = [](const QString &id, LegalLine::Kind kind) {
        // Keeps the text of the lines of one kind, in document order.
        QStringList out;
        for (const LegalLine &l : legal::parseLegalBody(legal::legalDocument(id)->body))
            if (l.kind == kind)
                out.append(l.text);
        return out;
    };
    EXPECT_EQ(headings(QStringLiteral("credits"), LegalLine::Kind::heading),
              (QStringList{QStringLiteral("素材"), QStringLiteral("开源组件")}));
    // These counts follow the text, so adding or removing a section in a document means changing
    // them too.
    EXPECT_EQ(headings(QStringLiteral("terms"), LegalLine::Kind::heading).size(), 7);
    EXPECT_EQ(headings(QStringLiteral("privacy"), LegalLine::Kind::subheading).size(), 8);
}

TEST(LegalMarkup, LineRules)
{
    using K = LegalLine::Kind;
    // The first paragraph loses its indent, while the last one, in the middle of the body, keeps
    // its two spaces. Two blank lines give two gaps, "## " with nothing after it is still a
    // heading, and "-item" without a blank after the dash stays a paragraph.
    const QList<LegalLine> lines = legal::parseLegalBody(
        QStringLiteral("\n  第一段  \n\n\n## 标题\n## \n### 小标题\n- 条目\n-item\n  缩进的段落\n"));
    const QList<LegalLine> expected{
        {K::paragraph, QStringLiteral("第一段")},
        {K::gap, {}},
        {K::gap, {}},
        {K::heading, QStringLiteral("标题")},
        {K::heading, {}},
        {K::subheading, QStringLiteral("小标题")},
        {K::item, QStringLiteral("条目")},
        {K::paragraph, QStringLiteral("-item")},
        {K::paragraph, QStringLiteral("  缩进的段落")},
    };
    EXPECT_EQ(lines, expected);
}

class LegalPageTest : public ::testing::Test {
protected:
    void SetUp() override { legal::registerLegalProviders(page.container().registry()); }
    PageHarness page;
};

TEST_F(LegalPageTest, OnlyTheCreditsOfferTheLicencesWhichNameWhatShips)
{
    ASSERT_TRUE(page.load(QStringLiteral("Orvane.Legal"), QStringLiteral("LegalDocumentPage"),
                          {{QStringLiteral("documentId"), QStringLiteral("credits")}}))
        << page.loadErrors().toStdString();
    QQuickItem *button = nullptr;
    ASSERT_TRUE(page.waitUntil([&] { return (button = page.find(QStringLiteral("legal-licences"))) != nullptr; }));
    EXPECT_TRUE(button->isVisible());
    page.click(button);
    QQuickItem *list = page.find(QStringLiteral("legal-licences-list"));
    ASSERT_TRUE(list);
    // The list can be found before it is shown, so its visibility is waited for.
    ASSERT_TRUE(page.waitUntil([&] { return list->isVisible(); }));
    QStringList names;
    for (const auto &c : legal::shippedComponents())
        names.append(c.name);
    // Checks for presence only: further components may be added freely, but dropping or renaming
    // one of these fails.
    for (const char *expected : {"Qt 6", "QCoro", "simdjson", "Boost.JSON", "cmark-gfm", "rlottie", "Noto Sans CJK",
                                 "Klee One", "LXGW WenKai", "Dancing Script", "Noto Color Emoji"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(expected))) << expected;

    ASSERT_TRUE(page.load(QStringLiteral("Orvane.Legal"), QStringLiteral("LegalDocumentPage"),
                          {{QStringLiteral("documentId"), QStringLiteral("terms")}}));
    // button still points into the credits page until this wait looks it up again. On the terms
    // the item exists too, but hidden.
    ASSERT_TRUE(page.waitUntil([&] { return (button = page.find(QStringLiteral("legal-licences"))) != nullptr; }));
    EXPECT_FALSE(button->isVisible());
}

} // namespace orvane::test
