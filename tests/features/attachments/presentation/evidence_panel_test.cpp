// The evidence panel's rules: when it shows, the evidence per confirmation
// with its missing files counted, the staged row, and the sheet's button.
#include "features/attachments/presentation/evidence/evidence_panel_rules.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Equal ids give equal records, so a test can compare a layout's attachments with freshly built
// ones.
AttachmentMeta file(const QString &id)
{
    AttachmentMeta m;
    m.id = id;
    m.fileName = id + ".jpg";
    m.mediaKind = AttachmentMediaKind::image;
    return m;
}

TEST(EvidencePanelTest, ShownOnlyWithEvidenceStagingOrTheRightToAdd)
{
    // A confirmation that lists no files does not count as content.
    const QList<EvidenceConfirmation> bare{{"甲", {}}};
    const QList<EvidenceConfirmation> withEvidence{{"甲", {"a"}}};
    struct Case {
        QList<EvidenceConfirmation> confirmations;
        QList<AttachmentMeta> staged;
        bool canAdd;
        bool shown;
    } cases[] = {
        {bare, {}, false, false},        {{}, {}, false, false},           {bare, {}, true, true},
        {withEvidence, {}, false, true}, {bare, {file("s")}, false, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(evidencePanelHasContent(c.confirmations, c.staged, c.canAdd), c.shown);
        // The index is empty here, so "a" is an unknown file, yet the panel shows: visibility
        // follows the listed ids, not the files found.
        EXPECT_EQ(evidencePanelLayout(c.confirmations, {}, c.staged, c.canAdd).visible, c.shown);
    }
}

TEST(EvidencePanelTest, EachConfirmationShowsTheFilesTheIndexKnowsAndCountsTheRest)
{
    const QHash<QString, AttachmentMeta> index{{"a", file("a")}, {"b", file("b")}, {"c", file("c")}};
    // Three confirmations give two groups, as 乙 lists nothing. 甲 keeps its own order, c before a,
    // and "gone" is not in the index, so it is counted as expired instead of shown.
    const EvidencePanelLayout l =
        evidencePanelLayout({{"甲", {"c", "gone", "a"}}, {"乙", {}}, {"丙", {"b"}}}, index, {}, false);
    ASSERT_EQ(l.groups.size(), 2);
    EXPECT_EQ(l.groups[0].caption, "甲 提交的凭证");
    EXPECT_EQ(l.groups[0].attachments, (QList<AttachmentMeta>{file("c"), file("a")}));
    EXPECT_EQ(l.groups[0].expiredCount, 1);
    EXPECT_EQ(l.groups[1].caption, "丙 提交的凭证");
    EXPECT_EQ(l.groups[1].expiredCount, 0);
    EXPECT_FALSE(l.showAdd);
    EXPECT_FALSE(l.showStaged);
}

TEST(EvidencePanelTest, StagedEvidenceShowsWhateverCanAddSaysAndReplacesTheAddButton)
{
    for (bool canAdd : {false, true}) {
        const EvidencePanelLayout l = evidencePanelLayout({}, {}, {file("x"), file("y")}, canAdd);
        EXPECT_TRUE(l.showStaged);
        EXPECT_EQ(l.stagedLabel, "确认时将附上 2 份凭证");
        EXPECT_FALSE(l.showAdd);
    }
    // With nothing staged, the right to add is enough to bring the button back.
    EXPECT_TRUE(evidencePanelLayout({}, {}, {}, true).showAdd);
}

TEST(EvidencePanelTest, DoneButtonReadsTheSheetsState)
{
    // The busy flag wins over the count: two files are staged, but the label only tells of the
    // work going on.
    EXPECT_EQ(evidenceDoneLabel(true, 2), "处理中…");
    EXPECT_EQ(evidenceDoneLabel(false, 0), "不附凭证");
    EXPECT_EQ(evidenceDoneLabel(false, 2), "附上 2 份凭证");
}

} // namespace
} // namespace orvane
