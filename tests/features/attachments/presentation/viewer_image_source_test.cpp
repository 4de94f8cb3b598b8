// One viewer page's picture: the original when it can be had, the cached
// thumbnail meanwhile and when the original fails, "failed" with neither.
#include "../attachment_fixture.h"

#include "features/attachments/api/attachment_value.h"
#include "features/attachments/presentation/viewer/viewer_image_source.h"

namespace orvane::test {
namespace {

class ViewerImageSourceTest : public AttachmentTest {
protected:
    // Hands over the repository and the scope before the attachment, so both are in place when the
    // source learns what to load. The source belongs to owner_.
    ViewerImageSource *sourceFor(const AttachmentMeta &meta)
    {
        auto *s = new ViewerImageSource(&owner_);
        s->setRepository(repo);
        s->setScope(space);
        s->setAttachment(attachments::AttachmentValue(meta));
        return s;
    }
    // A member of the derived fixture, so it and the sources under it are destroyed before the
    // members of the base fixture.
    QObject owner_;
};

TEST_F(ViewerImageSourceTest, OriginalThumbnailOrFailure)
{
    // Every case its own bytes: the cache is keyed by digest.
    int hue = 0;
    // Each call moves the hue on by 20 (20, 40, 60, 80). With shared bytes, the original cached by
    // the first case could answer a later one.
    const auto png = [&hue] { return demoPng(32, 24, hue += 20); };
    const QByteArray thumb = demoPng(8, 6, 200);
    {
        SCOPED_TRACE("the original arrives");
        const QByteArray bytes = png();
        const AttachmentMeta meta = metaOf(attachments().add(space, "a.png", "image/png", bytes, owner->id));
        ViewerImageSource *s = sourceFor(meta);
        EXPECT_FALSE(s->hasPicture());
        runUntil(s->loadTask());
        EXPECT_EQ(s->status(), ViewerImageSource::Status::ready);
        EXPECT_EQ(readFile(s->original().toLocalFile()), bytes);
        EXPECT_EQ(s->shown(), s->original());
    }
    {
        SCOPED_TRACE("expired and not cached: the thumbnail is what there is");
        FakeAttachment &stored = attachments().add(space, "b.png", "image/png", png(), owner->id, thumb);
        // stored is a reference to the service's own record, and it is marked before metaOf reads
        // it, so service and metadata agree that the original has expired.
        stored.originalExpired = true;
        ViewerImageSource *s = sourceFor(metaOf(stored));
        runUntil(s->loadTask());
        // Falling back to the thumbnail of an expired original counts as ready, not as a failure.
        EXPECT_EQ(s->status(), ViewerImageSource::Status::ready);
        EXPECT_EQ(readFile(s->shown().toLocalFile()), thumb);
    }
    {
        SCOPED_TRACE("the service no longer has it; a cached thumbnail stays on screen");
        FakeAttachment &stored = attachments().add(space, "c.png", "image/png", png(), owner->id, demoPng(8, 6, 100));
        AttachmentMeta meta = metaOf(stored);
        const QByteArray cachedThumb = demoPng(8, 6, 100);
        // Written before the source exists, under the digest's name, so the thumbnail is already
        // in the cache when loading starts.
        writeFile(repo->cacheDirectory() + QLatin1Char('/') + meta.sha256 + QStringLiteral(".thumb"), cachedThumb);
        // Only the id changes: the service finds nothing under it, while the unchanged digest
        // still leads to the cached thumbnail.
        meta.id = QStringLiteral("gone");
        ViewerImageSource *s = sourceFor(meta);
        runUntil(s->loadTask());
        EXPECT_EQ(s->status(), ViewerImageSource::Status::failed);
        EXPECT_TRUE(s->hasPicture());
        EXPECT_EQ(readFile(s->shown().toLocalFile()), cachedThumb);
    }
    {
        SCOPED_TRACE("neither: failed with nothing to show");
        AttachmentMeta meta = metaOf(attachments().add(space, "d.png", "image/png", png(), owner->id));
        meta.id = QStringLiteral("gone-too");
        ViewerImageSource *s = sourceFor(meta);
        runUntil(s->loadTask());
        EXPECT_EQ(s->status(), ViewerImageSource::Status::failed);
        EXPECT_FALSE(s->hasPicture());
    }
}

} // namespace
} // namespace orvane::test
