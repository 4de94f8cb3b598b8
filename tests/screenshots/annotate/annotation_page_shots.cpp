/*
 * Prepares the annotation page for screenshots, either on a bare photo or with marks already on
 * it. prepareAnnotationPage signs in and fixes the space name; a page function then paints the
 * photo into the home directory, opens its controller and waits for it to load. The controller is
 * found by a key made from the path and file name, the same two values the page functions return.
 * The marks are placed in the photo's coordinates, so moving anything in sitePhoto means moving
 * the strokes in annotationPageDrawn too.
 */
#include "annotate/annotation_page_shots.h"

#include "features/attachments/api/annotation_space_name.h"
#include "features/attachments/application/annotate/annotation_page_controller.h"
#include "image_painter/image_painter_controller.h"
#include "support/page/page_harness.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>

namespace orvane::screenshots {

using namespace orvane::attachments;
using imagepainter::PaintMode;

namespace {

// Keeps the page's controller alive from before the page loads until the window goes.
class ControllerHold : public QObject {
public:
    // The subscription is moved in, and ends when the parent deletes this object.
    ControllerHold(ProviderSubscription<quint64> watch, QObject *parent) : QObject(parent), m_watch(std::move(watch)) {}

private:
    ProviderSubscription<quint64> m_watch;
};

// A wall of tiles under a window, a pipe along it and a damp patch.
QString sitePhoto()
{
    // A new QImage has undefined pixels; the wall gradient below covers all of them. JPEG has no
    // alpha, so RGB32 loses nothing.
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient wall(0, 0, 0, 1200);
    wall.setColorAt(0, QColor(0xE9, 0xE4, 0xDA));
    wall.setColorAt(1, QColor(0xC9, 0xC1, 0xB3));
    p.fillRect(image.rect(), wall);
    p.setPen(QPen(QColor(0xB5, 0xAC, 0x9C), 3));
    for (int x = 0; x <= 1600; x += 160)
        p.drawLine(x, 520, x, 1200);
    for (int y = 520; y <= 1200; y += 110)
        p.drawLine(0, y, 1600, y);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 80, 0, 440);
    sky.setColorAt(0, QColor(0x8E, 0xC5, 0xFC));
    sky.setColorAt(1, QColor(0xDD, 0xEE, 0xFF));
    p.setPen(QPen(QColor(0x6B, 0x62, 0x55), 14));
    p.setBrush(sky);
    p.drawRect(QRectF(980, 90, 460, 340));
    p.drawLine(QPointF(1210, 90), QPointF(1210, 430));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8A, 0x93, 0x9B));
    p.drawRoundedRect(QRectF(80, 620, 1440, 46), 23, 23);
    // Alpha 110 of 255 lets the tile joints show through the patch.
    p.setBrush(QColor(0x7A, 0x6B, 0x55, 110));
    p.drawEllipse(QPointF(520, 760), 170, 110);
    p.setBrush(QColor(0x33, 0x55, 0x88));
    p.drawRoundedRect(QRectF(180, 150, 520, 260), 18, 18); // a notice board
    p.setPen(QColor(0xFF, 0xFF, 0xFF));
    QFont font;
    font.setPixelSize(46);
    p.setFont(font);
    // The two lines are centred on y = 280, so the number falls below it, where the mosaic strokes
    // pass at y = 300 and 335.
    p.drawText(QRectF(180, 150, 520, 260), Qt::AlignCenter, QStringLiteral("3 号楼 · B2 机房\n联系人 138-0000-0000"));
    // The painter has to finish before the image it draws on is saved.
    p.end();
    const QString path = QDir::home().filePath(QStringLiteral("IMG_0001.JPG"));
    image.save(path, "JPG", 92);
    return path;
}

AnnotationPageController *openedController(test::PageHarness &page, const QString &path)
{
    const QString key = annotationPageKey(path, QStringLiteral("IMG_0001.JPG"));
    // The watch is taken before the notifier is asked for and outlives this function in
    // ControllerHold, so the controller is not left without a subscriber.
    auto watch = page.container().watch(annotationPageProvider(key));
    AnnotationPageController *c = page.container().notifier(annotationPageProvider(key));
    // Not a leak: the window is the parent and deletes it.
    new ControllerHold(std::move(watch), &page.window());
    // The wait is bounded at 10 seconds and a failed load also ends it, so callers check for null
    // and for loaded() before drawing.
    if (c)
        page.waitUntil([c] { return !c->loading(); }, 10000);
    return c;
}

// Plays a pointer gesture: the first point begins it and each later one updates it. The list must
// not be empty, because first() needs an element. Two points are enough for an arrow or a frame.
void stroke(imagepainter::ImagePainterController *painter, const QList<QPointF> &points)
{
    painter->beginStroke(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        painter->updateStroke(points.at(i));
    painter->endStroke();
}

} // namespace

void prepareAnnotationPage(test::PageHarness &page)
{
    page.signIn();
    page.container().override(annotationSpaceNameProvider,
                              [](Ref &) { return std::optional<QString>(QStringLiteral("晨星岚驿")); });
}

QVariantMap annotationPagePlain(test::PageHarness &page)
{
    const QString path = sitePhoto();
    openedController(page, path);
    return {{QStringLiteral("path"), path}, {QStringLiteral("fileName"), QStringLiteral("IMG_0001.JPG")}};
}

QVariantMap annotationPageDrawn(test::PageHarness &page)
{
    const QString path = sitePhoto();
    AnnotationPageController *c = openedController(page, path);
    if (c && c->loaded()) {
        imagepainter::ImagePainterController *painter = c->painter();
        // The notice's phone number brushed over with the widest mosaic.
        painter->setMode(PaintMode::Mosaic);
        painter->setStrokeWidth(7.0);
        // One pass to the right at y = 300, a step down at x = 660, and a pass back at y = 335.
        stroke(painter, {{250, 300}, {450, 300}, {660, 300}, {660, 335}, {450, 335}, {250, 335}});
        painter->setStrokeWidth(4.0);
        painter->setMode(PaintMode::FreeStyle);
        QList<QPointF> loop;
        // The 41 points run t from 0 to 6.4, slightly past a full turn (about 6.283), so the loop
        // closes with a small overlap. Its radii of 230 and 150 clear the damp patch's 170 and
        // 110.
        for (int i = 0; i <= 40; ++i) {
            const double t = i / 40.0 * 6.4;
            loop << QPointF(520 + 230 * std::cos(t), 760 + 150 * std::sin(t));
        }
        stroke(painter, loop);
        painter->setMode(PaintMode::Arrow);
        painter->setColor(0xFFF2A516);
        stroke(painter, {{1150, 980}, {780, 800}});
        painter->setMode(PaintMode::Rect);
        painter->setColor(0xFF2E5BFF);
        // Leaves 20 pixels around the window, which spans (980, 90) to (1440, 430).
        stroke(painter, {{960, 70}, {1460, 450}});
        painter->setColor(0xFFFFFFFF);
        painter->setStrokeWidth(7.0);
        painter->addText({1180, 1060}, QStringLiteral("此处漏水"));
        // Width, colour and tool are set back after the caption, so the page is not shown with the
        // caption's white and widest stroke selected.
        painter->setStrokeWidth(4.0);
        painter->setColor(0xFFE0434F);
        c->confirmWatermark(true, true, true);
        c->selectTool(int(PaintMode::FreeStyle));
    }
    return {{QStringLiteral("path"), path}, {QStringLiteral("fileName"), QStringLiteral("IMG_0001.JPG")}};
}

} // namespace orvane::screenshots
