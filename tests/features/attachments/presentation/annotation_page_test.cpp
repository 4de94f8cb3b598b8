// The attachment annotation page: its controller's rules (the watermark
// lines, the result name, the toolbar rows, the caption prompts) and the page
// itself on a real window, opened as the draft field and the send preview
// open it, handing back the annotated PNG from the work folder.
#include "core/time/orvane_time.h"
#include "features/attachments/api/annotation_space_name.h"
#include "features/attachments/application/annotate/annotation_page_controller.h"
#include "image_painter/image_painter_controller.h"
#include "image_painter/paint_info.h"
#include "shared/widgets/icons/kit_icon.h"
#include "support/manual_clock.h"

#include "attachments_page_fixture.h"

#include "support/temp_home.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace orvane::test {
namespace {

using attachments::AnnotationPageController;
using attachments::AnnotationPageResult;
using imagepainter::PaintMode;
using imagepainter::WatermarkSpec;

// The name is first reduced to its last path part, then cut at the last dot, and the suffix is
// added. "archive.tar.gz" therefore keeps "archive.tar", while ".png" is kept whole because its
// only dot comes first.
TEST(AnnotationResultName, BaseBeforeTheLastDotThatIsNotTheFirst)
{
    const std::pair<QString, QString> cases[] = {
        {"IMG_0001.JPG", "IMG_0001-标注.png"},      {"photo", "photo-标注.png"},   {".png", ".png-标注.png"},
        {"archive.tar.gz", "archive.tar-标注.png"}, {"现场.jpg", "现场-标注.png"}, {"../../etc/x.png", "x-标注.png"},
        {"a:b*c?.png", "a_b_c_-标注.png"},          {"", "附件-标注.png"},
    };
    for (const auto &[given, expected] : cases) {
        SCOPED_TRACE(given.toStdString());
        EXPECT_EQ(attachments::annotatedResultName(given), expected);
    }
}

// The key is the path's length, a colon, the path and then the name, so no character needs
// escaping. The length counts UTF-16 units: "/p/图.jpg" is 8, although it takes 10 bytes in UTF-8.
TEST(AnnotationPageKey, CarriesThePathAndTheNameWhateverTheyHold)
{
    // Colons in the path and a name that looks like a length prefix must not confuse the split.
    // The second row gives "17:/tmp/12:3/b:c.jpg9:x.png": 17 units after the first colon are the
    // path and the rest is the name. An empty name is what remains when nothing follows the path.
    const std::pair<QString, QString> cases[] = {
        {"/tmp/a.jpg", "a.jpg"},
        {"/tmp/12:3/b:c.jpg", "9:x.png"},
        {"/tmp/x", ""},
    };
    for (const auto &[path, name] : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(attachments::annotationPageOpening(attachments::annotationPageKey(path, name)),
                  std::make_pair(path, name));
    }
    // What the page binds: the same text.
    EXPECT_EQ(attachments::annotationPageKey("/p/图.jpg", "图.jpg"), QStringLiteral("8:/p/图.jpg图.jpg"));
}

// The tests reach the controller in two ways: loaded() takes it straight from the provider for the
// rules, and open() goes through the QML opener for the page as a user sees it. Both build the
// same key from path and name.
class AnnotationPageTest : public AttachmentsPageTest {
protected:
    void SetUp() override
    {
        // The base comes first, since the lines below use the page and the repository that it
        // provides.
        AttachmentsPageTest::SetUp();
        // A fixed space name gives the organisation line of the watermark a text the tests can
        // expect word for word.
        page.container().override(attachments::annotationSpaceNameProvider,
                                  [](Ref &) { return std::optional<QString>(QStringLiteral("附件岚驿")); });
        workDirectory = repository()->workDirectory();
    }

    // Writes a flat, light picture as JPEG, whatever extension the name has. A failed save is
    // reported with EXPECT because ASSERT cannot be used in a function that returns a value.
    QString picture(const QString &name, QSize size = QSize(640, 480))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(QStringLiteral("#d0d8e0")));
        const QString path = files.filePath(name);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }

    // The controller of a page opened on path, kept while the test runs.
    AnnotationPageController *controllerOf(const QString &path, const QString &name)
    {
        const auto key = attachments::annotationPageKey(path, name);
        watches.push_back(page.container().watch(attachments::annotationPageProvider(key)));
        // The pointer is borrowed from the container. The subscription stored just before it keeps
        // the provider in use after this function returns.
        return page.container().notifier(attachments::annotationPageProvider(key));
    }
    // Waits for loading to end, which also happens when the picture cannot be read, so a test that
    // needs the picture checks loaded() as well.
    AnnotationPageController *loaded(const QString &path, const QString &name)
    {
        AnnotationPageController *c = controllerOf(path, name);
        EXPECT_TRUE(page.waitUntil([c] { return !c->loading(); }, 10000));
        return c;
    }

    // The page as the callers open it: the opener in the host, its finished() recorded.
    struct Opened {
        // The opener item lives in the host and finished records its signal. The controller stays
        // null when opening stopped early, which is why tests assert on it before going on.
        QQuickItem *opening = nullptr;
        std::unique_ptr<QSignalSpy> finished;
        AnnotationPageController *controller = nullptr;
    };
    // Makes the opener, attaches the spy before the page is pushed so that no finished() can be
    // missed, opens the page, then waits for the toolbar and for loading to end.
    Opened open(const QString &path, const QString &name)
    {
        Opened o;
        o.opening = make("import QtQuick\nimport Orvane.Attachments\nAnnotationOpening {}");
        if (!o.opening)
            return o;
        // A signal declared in QML: found by its name.
        const QMetaObject *meta = o.opening->metaObject();
        // Stops at the first signal with that name. The type check matters because methodCount()
        // also covers slots and invokable methods.
        for (int i = 0; i < meta->methodCount() && !o.finished; ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal && meta->method(i).name() == "finished")
                o.finished = std::make_unique<QSignalSpy>(o.opening, meta->method(i));
        }
        // Without a working spy a test would wait for finished() until its time ran out, so the
        // failure is reported here and the controller is left null.
        if (!o.finished || !o.finished->isValid()) {
            ADD_FAILURE() << "no finished signal";
            return o;
        }
        bool pushed = false;
        // The opener takes the name before the path, the reverse of annotationPageKey. Both are
        // strings, so swapping them would go unnoticed by the compiler.
        QMetaObject::invokeMethod(o.opening, "openAnnotationPage", Q_RETURN_ARG(bool, pushed), Q_ARG(QString, name),
                                  Q_ARG(QString, path), Q_ARG(QString, QStringLiteral("k1")));
        EXPECT_TRUE(pushed);
        EXPECT_TRUE(waitForItem(QStringLiteral("annotation-done")));
        // The same path and name give the same key, so this is the controller the page itself is
        // bound to and not a second one.
        o.controller =
            page.container().notifier(attachments::annotationPageProvider(attachments::annotationPageKey(path, name)));
        if (o.controller) {
            EXPECT_TRUE(page.waitUntil([&] { return !o.controller->loading(); }, 10000));
        }
        settle();
        return o;
    }
    // The result is the third argument of the latest finished(). With no signal yet it returns an
    // empty result, which looks the same as leaving without edits, so wait for the signal before
    // reading it.
    AnnotationPageResult resultOf(const Opened &o)
    {
        return o.finished->isEmpty() ? AnnotationPageResult{} : o.finished->last().at(2).value<AnnotationPageResult>();
    }
    // Lists by prefix and without hidden files. A check for leftovers of any other name has to
    // list the folder itself, as the drawing test does.
    QStringList written() const
    {
        return QDir(repositoryWork()).entryList({QStringLiteral("annotated-*")}, QDir::Files);
    }
    QString repositoryWork() const { return workDirectory; }

    // A drag across the canvas by the mouse, in the canvas's own coordinates.
    void drag(QQuickItem *canvas, QPointF from, QPointF to)
    {
        // Mouse events go to the window, so both ends are turned from canvas into scene
        // coordinates and rounded to whole pixels.
        const QPoint a = canvas->mapToScene(from).toPoint();
        const QPoint b = canvas->mapToScene(to).toPoint();
        QTest::mousePress(&page.window(), Qt::LeftButton, {}, a);
        // Eight moves end exactly on b: a drag of 120 pixels advances by 15 at a time. The canvas
        // thus gets points along the way instead of one jump.
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(&page.window(), a + (b - a) * i / 8, 10);
        QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, b, 10);
        settle();
    }

    // Lets go of the subscriptions while the page and its container still exist.
    void TearDown() override { watches.clear(); }

    // Source pictures live apart from the work folder, so what is listed there comes from an
    // export and not from the test's own input.
    QTemporaryDir files;
    QString workDirectory;
    std::vector<ProviderSubscription<quint64>> watches;
};

// Confirming fixes the lines at once and keeps them in the painter, and the export uses them
// later. The test therefore looks at the lines right after confirming, across an export, and after
// confirming again.
TEST_F(AnnotationPageTest, WatermarkLinesFollowTheSwitchesAndTheMomentOfConfirming)
{
    AnnotationPageController *c = loaded(picture("a.jpg"), "a.jpg");
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->loaded());
    // The time moves only by advance(), so the text worked out on the next line equals the one the
    // controller makes when confirming.
    ManualClock clock;
    const QString at = OrvaneTime::precise(std::chrono::time_point_cast<std::chrono::microseconds>(clock.now()));
    struct Case {
        bool time, person, org;
        QStringList lines;
    };
    const QString name = me->displayName;
    // The order is time, person, organisation, and a switch that is off leaves no empty line: with
    // only the last two on, the name moves up to first place.
    for (const Case &k : QList<Case>{{true, true, true, {at, name, "附件岚驿"}},
                                     {true, false, false, {at}},
                                     {false, true, false, {name}},
                                     {false, false, true, {"附件岚驿"}},
                                     {false, true, true, {name, "附件岚驿"}}}) {
        SCOPED_TRACE(k.lines.join("|").toStdString());
        c->confirmWatermark(k.time, k.person, k.org);
        // watermark() is optional and is read on the next line, so a missing one has to end the
        // test here.
        ASSERT_TRUE(c->painter()->watermark());
        EXPECT_EQ(c->painter()->watermark()->lines, k.lines);
        EXPECT_TRUE(c->watermarkChosen());
        EXPECT_EQ(c->presetTime(), k.time);
        EXPECT_EQ(c->presetPerson(), k.person);
        EXPECT_EQ(c->presetOrg(), k.org);
    }

    // The time stays that of the confirmation; confirming again a minute
    // later moves it.
    c->confirmWatermark(true, false, false);
    clock.advance(60'000);
    QSignalSpy closed(c, &AnnotationPageController::closeRequested);
    // The export finishes later, so closeRequested is awaited below. The lines are compared before
    // that wait, when the clock is already a minute ahead.
    c->finish(); // only a watermark: the export draws the kept lines
    EXPECT_EQ(c->painter()->watermark()->lines, QStringList{at});
    ASSERT_TRUE(page.waitUntil([&] { return !closed.isEmpty(); }, 10000));
    EXPECT_TRUE(closed.at(0).at(0).value<AnnotationPageResult>().valid());
    c->confirmWatermark(true, false, false);
    const QString later = OrvaneTime::precise(std::chrono::time_point_cast<std::chrono::microseconds>(clock.now()));
    // Guards the next check: if the time format could not tell the two moments apart, the old line
    // would pass for the new one.
    EXPECT_NE(later, at);
    EXPECT_EQ(c->painter()->watermark()->lines, QStringList{later});

    // All off: no choice, no watermark, the chip unselected; the sheet opens
    // with every switch on again.
    QSignalSpy chip(c, &AnnotationPageController::watermarkChanged);
    // The answer goes through the sheet's own path here, packed by watermarkAnswer and unpacked by
    // confirmWatermarkAnswer. The spy was made just before, so its count of 1 covers this change
    // alone.
    c->confirmWatermarkAnswer(c->watermarkAnswer(false, false, false));
    EXPECT_FALSE(c->watermarkChosen());
    EXPECT_FALSE(c->painter()->watermark());
    EXPECT_EQ(chip.size(), 1);
    EXPECT_TRUE(c->presetTime() && c->presetPerson() && c->presetOrg());
    // The button's label depends on whether any switch is on: three off offers to go without a
    // watermark, and a single one on is enough for the apply text.
    EXPECT_EQ(c->watermarkApplyLabel(false, false, false), QStringLiteral("不加水印"));
    EXPECT_EQ(c->watermarkApplyLabel(false, true, false), QStringLiteral("应用水印"));
    // The sheet's answer comes back as the switches it was closed with.
    c->confirmWatermarkAnswer(c->watermarkAnswer(true, false, true));
    // Mixed values show that no switch is swapped or lost on the way through the packed answer.
    EXPECT_EQ(c->watermarkChoice(), (AnnotationPageController::WatermarkChoice{true, false, true}));
}

// Uses a bare harness with no user and no space set up. Being chosen and being drawable are
// separate things: watermarkChosen() follows the switches, while the painter gets a watermark only
// if at least one line has text.
TEST(AnnotationPageSignedOut, PersonAndOrgGiveNoLineWithoutAUserOrASpace)
{
    PageHarness page;
    QTemporaryDir dir;
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString path = dir.filePath("p.png");
    ASSERT_TRUE(image.save(path));
    const QString key = attachments::annotationPageKey(path, "p.png");
    // Held in a local variable so that the provider stays in use until the test ends.
    auto watch = page.container().watch(attachments::annotationPageProvider(key));
    AnnotationPageController *c = page.container().notifier(attachments::annotationPageProvider(key));
    ASSERT_TRUE(page.waitUntil([c] { return c->loaded(); }, 10000));
    // Only 人员 on and nobody signed in: the chip is selected, nothing is drawn.
    c->confirmWatermark(false, true, false);
    EXPECT_TRUE(c->watermarkChosen());
    EXPECT_FALSE(c->painter()->watermark());
    c->confirmWatermark(false, true, true);
    EXPECT_FALSE(c->painter()->watermark());
    c->confirmWatermark(true, true, true);
    ASSERT_TRUE(c->painter()->watermark());
    // Three switches are on, but person and organisation have no text, so the time is the only
    // line.
    EXPECT_EQ(c->painter()->watermark()->lines.size(), 1);
    // Nothing but the chosen, undrawable watermark: nothing to hand back.
    c->confirmWatermark(false, true, false);
    QSignalSpy closed(c, &AnnotationPageController::closeRequested);
    c->finish();
    // No wait is needed: with nothing to export, finish() asks to close before it returns. The
    // page still closes, but with a result that is not valid.
    ASSERT_EQ(closed.size(), 1);
    EXPECT_FALSE(closed.at(0).at(0).value<AnnotationPageResult>().valid());
}

TEST_F(AnnotationPageTest, ToolbarRowsAndFlagsFollowTheController)
{
    AnnotationPageController *c = loaded(picture("b.jpg"), "b.jpg");
    ASSERT_TRUE(c);
    // The testers are attached before anything changes and stay for the whole test. In Fatal mode
    // they abort as soon as a model's signals and rows disagree.
    QAbstractItemModelTester tools(c->tools(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester palette(c->palette(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester widths(c->widths(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Reads the rows anew at each call, because selecting a tool changes them. The static_cast has
    // no run-time check and relies on tools() being a model of exactly this row type.
    const auto toolRows = [c] {
        return static_cast<KeyedListModel<attachments::AnnotationToolRow> *>(c->tools())->rows();
    };
    QStringList keys;
    for (const auto &row : toolRows())
        keys << row.key;
    // The order is part of the expectation, and the next lines rely on it by taking row 1 as the
    // brush.
    EXPECT_EQ(keys, (QStringList{"annotation-tool-pan", "annotation-tool-freeStyle", "annotation-tool-arrow",
                                 "annotation-tool-rect", "annotation-tool-ellipse", "annotation-tool-line",
                                 "annotation-tool-mosaic", "annotation-tool-text"}));
    EXPECT_EQ(toolRows()[1].label, QStringLiteral("画笔"));
    EXPECT_EQ(toolRows()[1].icon, QStringLiteral("gesture"));
    for (const auto &row : toolRows())
        EXPECT_TRUE(KitIcon::has(row.icon)) << row.icon.toStdString(); // each chip draws its icon

    struct Case {
        PaintMode mode;
        bool settings, palette, hint;
    };
    QSignalSpy modes(c, &AnnotationPageController::modeChanged);
    // Neighbouring rows differ in mode, so five selections give five signals. Pan comes last so
    // that the repeated selection after the loop really is a repeat. Mosaic has settings but no
    // palette, and only text shows the hint.
    for (const Case &k : {Case{PaintMode::FreeStyle, true, true, false}, Case{PaintMode::Mosaic, true, false, false},
                          Case{PaintMode::Text, true, true, true}, Case{PaintMode::Rect, true, true, false},
                          Case{PaintMode::Pan, false, false, false}}) {
        SCOPED_TRACE(int(k.mode));
        c->selectTool(int(k.mode));
        EXPECT_EQ(c->settingsShown(), k.settings);
        EXPECT_EQ(c->paletteShown(), k.palette);
        EXPECT_EQ(c->textHintShown(), k.hint);
        int selected = 0;
        // The right row counts 1 and any other selected row counts 100, so only a total of 1
        // passes. A previous tool left selected would give 101, and no selection at all would give
        // 0.
        for (const auto &row : toolRows())
            selected += row.selected && row.mode == int(k.mode) ? 1 : (row.selected ? 100 : 0);
        EXPECT_EQ(selected, 1);
    }
    EXPECT_EQ(modes.size(), 5);
    c->selectTool(int(PaintMode::Pan));
    EXPECT_EQ(modes.size(), 5) << "the same mode again tells nobody";

    const auto swatches = [c] {
        return static_cast<KeyedListModel<attachments::AnnotationSettingRow> *>(c->palette())->rows();
    };
    const auto dots = [c] {
        return static_cast<KeyedListModel<attachments::AnnotationSettingRow> *>(c->widths())->rows();
    };
    // Has to stop the test on a wrong count, since the rows are indexed right below.
    ASSERT_EQ(swatches().size(), 6u);
    EXPECT_TRUE(swatches()[0].selected);
    c->selectColor(2);
    // The colour is packed as alpha, red, green, blue, so the leading FF makes it opaque.
    EXPECT_EQ(c->painter()->color(), 0xFF2E5BFFu);
    EXPECT_FALSE(swatches()[0].selected);
    EXPECT_TRUE(swatches()[2].selected);
    ASSERT_EQ(dots().size(), 3u);
    // A dot is drawn 2.4 times as wide as the stroke it stands for: 2.4 × 7.0 = 16.8 for the
    // widest one.
    EXPECT_DOUBLE_EQ(dots()[2].diameter, 2.4 * 7.0);
    EXPECT_TRUE(dots()[1].selected);
    c->selectWidth(2);
    EXPECT_TRUE(dots()[2].selected);
    EXPECT_DOUBLE_EQ(c->painter()->strokeWidth(), 7.0);
    // An index past the last of the six swatches is ignored and the colour chosen before stays.
    c->selectColor(9); // no such swatch
    EXPECT_EQ(c->painter()->color(), 0xFF2E5BFFu);

    // Undo and clear follow the items, told only when that changes.
    QSignalSpy items(c, &AnnotationPageController::itemsChanged);
    EXPECT_FALSE(c->canUndo());
    c->selectTool(int(PaintMode::Line));
    // Draws two separate lines at y = 10 and y = 30. The second matters for the signal count that
    // follows.
    for (int i = 0; i < 2; ++i) {
        c->painter()->beginStroke({10, 10 + 20.0 * i});
        c->painter()->updateStroke({200, 10 + 20.0 * i});
        c->painter()->endStroke();
    }
    EXPECT_TRUE(c->canUndo() && c->canClear());
    // The first line turns undo from off to on and the second changes nothing about that, hence
    // one signal for two strokes.
    EXPECT_EQ(items.size(), 1);
    c->confirmWatermark(true, false, false);
    c->clear();
    EXPECT_FALSE(c->canUndo());
    EXPECT_EQ(items.size(), 2);
    EXPECT_TRUE(c->painter()->watermark()) << "clear keeps the watermark";
    // Undo on an empty list does nothing, and it does not bring back what clear() removed.
    c->undo();
    EXPECT_TRUE(c->painter()->items().isEmpty());

    // The page keeps the pan and zoom, told once per change.
    QSignalSpy moved(c, &AnnotationPageController::transformChanged);
    QMatrix4x4 zoom;
    zoom.scale(2.5);
    c->setTransform(zoom, true);
    c->setTransform(zoom, true);
    EXPECT_TRUE(c->zoomed());
    c->resetZoom();
    EXPECT_FALSE(c->zoomed());
    EXPECT_TRUE(c->viewTransform().isIdentity());
    // One signal for the first setTransform and one for the reset. The repeated call with the same
    // matrix adds none.
    EXPECT_EQ(moved.size(), 2);
}

// Each prompt has two halves: the ask method emits a signal for the dialog, and the answer method
// applies the text that comes back. The test plays the dialog, so it can answer late, blank or
// without having been asked.
TEST_F(AnnotationPageTest, CaptionPromptsApplyToWhatIsStillThere)
{
    AnnotationPageController *c = loaded(picture("c.jpg"), "c.jpg");
    ASSERT_TRUE(c);
    c->selectTool(int(PaintMode::Text));
    QSignalSpy placeAsked(c, &AnnotationPageController::placeTextAsked);
    QSignalSpy editAsked(c, &AnnotationPageController::editTextAsked);
    c->askPlaceText({100, 100});
    ASSERT_EQ(placeAsked.size(), 1);
    c->answerPlaceText(QStringLiteral("   ")); // blank: nothing placed
    EXPECT_TRUE(c->painter()->items().isEmpty());
    c->askPlaceText({100, 100});
    c->answerPlaceText(QStringLiteral(" 此处漏水 "));
    ASSERT_EQ(c->painter()->items().size(), 1);
    // The spaces around the text are trimmed, which is also why an answer of spaces alone counts
    // as blank.
    EXPECT_EQ(c->painter()->items()[0].text, QStringLiteral("此处漏水"));
    c->answerPlaceText(QStringLiteral("又一段")); // no prompt open
    EXPECT_EQ(c->painter()->items().size(), 1);

    c->askEditText(0);
    ASSERT_EQ(editAsked.size(), 1);
    // The prompt carries the caption's present text, so the dialog can start from it.
    EXPECT_EQ(editAsked.at(0).at(0).toString(), QStringLiteral("此处漏水"));
    c->answerEditText(QStringLiteral("改过"));
    EXPECT_EQ(c->painter()->items()[0].text, QStringLiteral("改过"));

    // The caption went while the dialog was open: nothing changes.
    c->askEditText(0);
    // Undo takes the whole caption away although its text was edited last, so the late answer has
    // no item left to change.
    c->undo();
    c->answerEditText(QStringLiteral("迟到的"));
    EXPECT_TRUE(c->painter()->items().isEmpty());

    // Confirmed empty: the caption goes.
    c->askPlaceText({50, 50});
    c->answerPlaceText(QStringLiteral("甲"));
    c->askEditText(0);
    // An empty answer means different things in the two prompts: when placing it adds nothing,
    // when editing it removes the caption.
    c->answerEditText(QString());
    EXPECT_TRUE(c->painter()->items().isEmpty());
    c->askEditText(3); // no such caption: no prompt
    // Three prompts were asked for index 0. The request for index 3 emits nothing, so the count
    // stays there.
    EXPECT_EQ(editAsked.size(), 3);
}

// Follows one picture from the opener through zoom, tool choice and a real mouse drag to the
// exported file, then reads the pixels of that file.
TEST_F(AnnotationPageTest, DrawingAndDoneHandBackThePngAtTheSourceSize)
{
    const QString path = picture("IMG_0001.JPG", QSize(1200, 900));
    Opened o = open(path, "IMG_0001.JPG");
    ASSERT_TRUE(o.controller);
    ASSERT_TRUE(o.controller->loaded());
    EXPECT_FALSE(find("annotation-load-error"));
    QQuickItem *canvas = find("annotation-canvas");
    ASSERT_TRUE(canvas);

    // The page's pan and zoom reach the canvas; 还原缩放 shows while zoomed and fits it again.
    EXPECT_FALSE(find("annotation-reset-zoom"));
    QMatrix4x4 zoom;
    zoom.scale(2.5, 2.5);
    // Set on the controller rather than by a gesture, so the check below covers the binding from
    // controller to canvas.
    o.controller->setTransform(zoom, true);
    settle();
    EXPECT_EQ(canvas->property("viewTransform").value<QMatrix4x4>(), zoom);
    ASSERT_TRUE(find("annotation-reset-zoom"));
    // The zoom is undone before drawing; otherwise the drag around the canvas centre would cover a
    // different part of the picture.
    page.click(find("annotation-reset-zoom"));
    settle();
    EXPECT_FALSE(o.controller->zoomed());
    EXPECT_TRUE(canvas->property("viewTransform").value<QMatrix4x4>().isIdentity());
    EXPECT_FALSE(find("annotation-reset-zoom"));

    page.click(find("annotation-tool-freeStyle"));
    ASSERT_EQ(o.controller->painter()->mode(), PaintMode::FreeStyle);
    ASSERT_TRUE(find("annotation-color-0"));
    const QPointF centre(canvas->width() / 2, canvas->height() / 2);
    // A level stroke 120 units long through the middle of the canvas, which the pixel check looks
    // for in the middle of the export.
    drag(canvas, centre - QPointF(60, 0), centre + QPointF(60, 0));
    ASSERT_EQ(o.controller->painter()->items().size(), 1);
    EXPECT_TRUE(find("annotation-undo")->isEnabled());

    // Two quick presses export once.
    page.click(find("annotation-done"));
    // The second request goes straight to the controller while the first export may still be
    // running, so it does not depend on the button still taking clicks.
    o.controller->finish();
    ASSERT_TRUE(page.waitUntil([&] { return !o.finished->isEmpty(); }, 15000));
    settle();
    // Counted after settle(), which gives a second finished() the chance to arrive and be noticed.
    ASSERT_EQ(o.finished->size(), 1);
    const AnnotationPageResult result = resultOf(o);
    ASSERT_TRUE(result.valid());
    EXPECT_EQ(result.name, QStringLiteral("IMG_0001-标注.png"));
    EXPECT_EQ(result.mimeType, QStringLiteral("image/png"));
    // Both sides are made absolute so that the comparison does not depend on how the work folder's
    // path was written.
    EXPECT_EQ(QFileInfo(result.path).absolutePath(), QFileInfo(workDirectory).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(result.path).fileName().contains(QRegularExpression("^annotated-\\d{16}\\.png$")));
    EXPECT_EQ(written(), QStringList{QFileInfo(result.path).fileName()});
    // Hidden files are included here, so a leftover with a leading dot would be counted as well.
    EXPECT_EQ(QDir(workDirectory).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary left";
    const QImage out(result.path);
    ASSERT_EQ(out.size(), QSize(1200, 900));
    bool crossed = false;
    // The canvas centre falls on (600, 450) of the 1200 × 900 picture. Fifteen rows either way
    // leave room for rounding between view and image pixels.
    for (int y = 435; y <= 465; ++y) {
        const QColor c = out.pixelColor(600, y);
        // The background #d0d8e0 already has a red of about 208, so the low green is what tells
        // the stroke from the picture.
        crossed = crossed || (c.red() > 180 && c.green() < 120);
    }
    EXPECT_TRUE(crossed) << "the red stroke crosses the centre";
    // Two points of the export are compared with each other and not with #d0d8e0, because JPEG may
    // shift the colour slightly.
    EXPECT_EQ(out.pixelColor(600, 100).red(), out.pixelColor(100, 100).red()) << "nothing drawn away from it";
    EXPECT_FALSE(find("photo-annotate")) << "the page closed";
}

// Two openings of the same picture, each in a block of its own with its own spy. Both close
// through the done button, but only the one with a watermark writes a file.
TEST_F(AnnotationPageTest, AWatermarkAloneExportsAndNoEditsReturnNothing)
{
    const QString path = picture("IMG_0002.JPG");
    {
        Opened o = open(path, "IMG_0002.JPG");
        ASSERT_TRUE(o.controller);
        page.click(find("annotation-done"));
        ASSERT_TRUE(page.waitUntil([&] { return !o.finished->isEmpty(); }));
        // finished() does arrive, but with an empty result: that is how a caller learns that there
        // is nothing to replace its picture with.
        EXPECT_FALSE(resultOf(o).valid());
        EXPECT_TRUE(written().isEmpty()) << "nothing written";
        // The first page must be gone before the next opening, or the wait for its toolbar would
        // be met by the old one.
        ASSERT_TRUE(page.waitUntil([&] { return !find("photo-annotate"); }));
    }
    {
        Opened o = open(path, "IMG_0002.JPG");
        ASSERT_TRUE(o.controller);
        page.resize(QSize(1000, 760)); // the whole toolbar in view
        settle();
        page.click(find("annotation-tool-watermark"));
        ASSERT_TRUE(page.waitOnScreen("watermark-apply"));
        settle();
        QQuickItem *apply = page.findOnScreen("watermark-apply");
        // The apply label shows that the sheet opened with at least one switch on, so pressing it
        // without touching a switch chooses a watermark.
        EXPECT_EQ(apply->property("text").toString(), QStringLiteral("应用水印"));
        page.click(apply);
        ASSERT_TRUE(page.waitUntil([&] { return o.controller->watermarkChosen(); }));
        settle();
        EXPECT_TRUE(find("annotation-tool-watermark")->property("selected").toBool());
        page.click(find("annotation-done"));
        ASSERT_TRUE(page.waitUntil([&] { return !o.finished->isEmpty(); }, 15000));
        const AnnotationPageResult result = resultOf(o);
        ASSERT_TRUE(result.valid());
        EXPECT_EQ(QImage(result.path).size(), QSize(640, 480));
        // One file in all, which also confirms that the first opening left nothing behind.
        EXPECT_EQ(written().size(), 1);
    }
}

// A failed load still ends loading, so open() returns with a controller, and the page shows the
// error in place of the canvas.
TEST_F(AnnotationPageTest, ACorruptFileShowsItCannotBeOpened)
{
    const QString path = files.filePath("IMG_0003.JPG");
    writeFile(path, "not a picture at all");
    Opened o = open(path, "IMG_0003.JPG");
    ASSERT_TRUE(o.controller);
    QQuickItem *error = find("annotation-load-error");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->property("text").toString(), QStringLiteral("图片无法打开"));
    EXPECT_FALSE(find("annotation-canvas"));
    EXPECT_TRUE(find("annotation-tool-pan")) << "the toolbar stays";
    // A watermark on nothing: the export gives no PNG and the page stays.
    o.controller->confirmWatermark(true, false, false);
    page.click(find("annotation-done"));
    // Waits for exporting() to fall back and not for finished(), which is not sent when the export
    // fails.
    ASSERT_TRUE(page.waitUntil([&] { return !o.controller->exporting(); }, 10000));
    settle();
    EXPECT_TRUE(o.finished->isEmpty());
    EXPECT_TRUE(find("photo-annotate"));
    // The button reads as it did before, so the user can go on from the page after the failed
    // export.
    EXPECT_EQ(find("annotation-done")->property("text").toString(), QStringLiteral("完成"));
    EXPECT_TRUE(written().isEmpty());
    EXPECT_TRUE(page.errorToasts.isEmpty()) << "no message";
    // Escape leaves with nothing.
    page.pressKey(Qt::Key_Escape);
    // Leaving the page sends finished() too, so the opener gets an answer on this way out as well,
    // only an empty one.
    ASSERT_TRUE(page.waitUntil([&] { return !o.finished->isEmpty(); }));
    EXPECT_FALSE(resultOf(o).valid());
}

} // namespace
} // namespace orvane::test
