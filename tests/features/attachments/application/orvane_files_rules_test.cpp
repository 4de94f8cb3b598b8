// Small rules of the shared-files page.
#include "features/attachments/application/shared_files/orvane_files_rules.h"

#include <gtest/gtest.h>

namespace orvane {
using namespace orvane::attachments;
namespace {

// Checks that the image sequence built from shared file rows keeps only the image rows, in row
// order, and points its index at the opened id.
TEST(OrvaneFilesRules, ImageSequenceStartsAtTheOpenedImageOrTheFirst)
{
    const auto row = [](const char *id, bool image) {
        OrvaneSharedFile f;
        f.attachment.id = QString::fromLatin1(id);
        f.attachment.mediaKind = image ? AttachmentMediaKind::image : AttachmentMediaKind::file;
        return f;
    };
    const QList<OrvaneSharedFile> rows{row("d1", false), row("i1", true), row("d2", false), row("i2", true)};
    ImageSequence seq = imageSequenceFor(rows, QStringLiteral("i2"));
    ASSERT_EQ(seq.images.size(), 2);
    EXPECT_EQ(seq.images.at(0).id, QStringLiteral("i1"));
    EXPECT_EQ(seq.index, 1);
    // An id that matches no row falls back to index 0; a list without images gives an empty
    // sequence even though d1 itself is present.
    EXPECT_EQ(imageSequenceFor(rows, QStringLiteral("missing")).index, 0);
    EXPECT_TRUE(imageSequenceFor({row("d1", false)}, QStringLiteral("d1")).images.isEmpty());
}

} // namespace
} // namespace orvane
