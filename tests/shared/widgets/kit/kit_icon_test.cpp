// The line icons: every name in the set draws, in its colour, inside the
// square it is centred in; unknown names draw nothing.
#include "shared/widgets/icons/kit_icon.h"

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace orvane {
namespace {

// The painted pixels of `name` on an item of the given size.
struct Painted {
    int count = 0;
    QRect bounds;
    bool onlyColour = true; // of the pixels fully covered, give or take rounding
    bool centreCovered = false;
};

Painted paintIcon(const QString &name, QSizeF size, QColor colour = QColor(20, 120, 220))
{
    KitIcon icon;
    icon.setSize(18);
    icon.setWidth(size.width());
    icon.setHeight(size.height());
    icon.setName(name);
    icon.setColor(colour);
    QImage image(size.toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        icon.paint(&p);
    }
    Painted out;
    out.centreCovered = image.pixelColor(image.width() / 2, image.height() / 2).alpha() > 200;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 0)
                continue;
            ++out.count;
            out.bounds |= QRect(x, y, 1, 1);
            const auto near = [](int a, int b) { return std::abs(a - b) <= 3; };
            if (c.alpha() == 255 &&
                !(near(c.red(), colour.red()) && near(c.green(), colour.green()) && near(c.blue(), colour.blue())))
                out.onlyColour = false;
        }
    }
    return out;
}

TEST(KitIconTest, EveryIconDrawsInItsColourCentredInTheSmallerSide)
{
    // The kit's, the sign-in page's, the home shell's (whose tab names
    // come from the shell controller: checklist, book, mail, store) and the plaza's.
    const char *names[] = {"close",      "chevron-right", "back",    "check",     "copy",
                           "refresh",    "info",          "clock",   "blocked",   "check-circle",
                           "question",   "plus",          "more",    "trash",     "share",
                           "send",       "play",          "edit",    "envelope",  "envelope-unread",
                           "lock-reset", "eye",           "eye-off", "at",        "checklist",
                           "book",       "mail",          "store",   "plus-bold", "terminal",
                           "palette",    "bolt",          "group",   "search",    "scan",
                           "filter"};
    // The blueprint cards', the offline pill's, the toast's, the account page's and the task picker's;
    // the standalone chat's header (sweep, tune) and reasoning chip; the room's lock.
    const char *more[] = {"star", "star-filled", "arrow-up-right", "storage", "logout", "error-outline", "cloud-off",
                          "tag", "sweep", "tune", "thinking", "lock",
                          // the reminder editor's time, repeat and flagged rows
                          "alarm", "repeat", "flag-filled"};
    // The editor kit's chevrons, arrows and flows, the interaction sheet's folder and radios, the
    // pending pill's hourglass, the metrics card's donut, the scanner's torch and lens.
    const char *added[] = {"chevron-down", "chevron-up", "arrow-up", "arrow-down", "folder", "hourglass", "donut",
                           "columns", "numbered-list", "tree", "radio", "radio-checked", "torch", "torch-on", "lens",
                           // the card picker's templates
                           "sparkle",
                           // the annotation page's tools and bar
                           "pan-tool", "gesture", "north-east", "crop-square", "circle", "horizontal-rule", "grid-on",
                           "text-fields", "fit-screen", "undo", "watermark",
                           // the photo pages' next button and watermark rows, the filmstrip's stand-in
                           "arrow-forward", "person", "institution", "image",
                           // the reminder lists' icons
                           "briefcase", "house", "shopping-bag", "lightbulb", "heart",
                           // the reminders hub's tiles and its new-list button
                           "today", "calendar", "inbox", "flag", "playlist-add",
                           // the reminder cards' empty state, snoozed time and source chip
                           "bell", "snooze", "chat-bubble",
                           // the due-reminder banner
                           "bell-ringing",
                           // the compute usage page's ledger row
                           "receipt",
                           // the permission guide's microphone and local network rows
                           "mic", "wifi",
                           // the hub's 不要点 row
                           "do-not-touch"};
    std::vector<const char *> all(std::begin(names), std::end(names));
    all.insert(all.end(), std::begin(more), std::end(more));
    all.insert(all.end(), std::begin(added), std::end(added));
    for (const char *name : all) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(KitIcon::has(QString::fromLatin1(name)));
        const Painted square = paintIcon(QString::fromLatin1(name), {48, 48});
        EXPECT_GT(square.count, 40);
        EXPECT_TRUE(square.onlyColour);
        // On a wide item the icon keeps its proportions, in the middle square.
        const Painted wide = paintIcon(QString::fromLatin1(name), {144, 48});
        EXPECT_EQ(wide.count, square.count);
        EXPECT_EQ(wide.bounds, square.bounds.translated(48, 0));
    }
}

TEST(KitIconTest, UnknownNamesAndEmptyItemsDrawNothing)
{
    EXPECT_EQ(paintIcon(QString(), {48, 48}).count, 0);
    EXPECT_EQ(paintIcon(QStringLiteral("no-such-icon"), {48, 48}).count, 0);
    EXPECT_EQ(paintIcon(QStringLiteral("Mail"), {48, 48}).count, 0);
    // A text glyph is not a name: controls that take either draw it as text.
    for (const char *glyph : {"", "✎", "★", "Mail"}) {
        KitIcon icon;
        icon.setName(QString::fromUtf8(glyph));
        EXPECT_FALSE(icon.known()) << glyph;
    }
}

TEST(KitIconTest, IconsOfOneShapeDifferOnlyInTheirStroke)
{
    // The shell's publish cross is the kit's plus at a heavier stroke.
    const Painted plus = paintIcon(QStringLiteral("plus"), {48, 48});
    const Painted bold = paintIcon(QStringLiteral("plus-bold"), {48, 48});
    EXPECT_GT(bold.count, plus.count);
    EXPECT_TRUE(bold.bounds.contains(plus.bounds));
    // The unread mark is what sets the two envelopes apart.
    const Painted envelope = paintIcon(QStringLiteral("envelope"), {48, 48});
    const Painted unread = paintIcon(QStringLiteral("envelope-unread"), {48, 48});
    EXPECT_GT(unread.count, envelope.count);
    // The favourite star fills the outline it shares with the plain one.
    const Painted star = paintIcon(QStringLiteral("star"), {48, 48});
    const Painted filled = paintIcon(QStringLiteral("star-filled"), {48, 48});
    EXPECT_GT(filled.count, star.count);
    EXPECT_EQ(filled.bounds, star.bounds);
    EXPECT_TRUE(filled.centreCovered);
    EXPECT_FALSE(star.centreCovered);
    // A chosen radio is the empty ring with its dot; a lit torch fills its head.
    const Painted radio = paintIcon(QStringLiteral("radio"), {48, 48});
    const Painted chosen = paintIcon(QStringLiteral("radio-checked"), {48, 48});
    EXPECT_EQ(chosen.bounds, radio.bounds);
    EXPECT_TRUE(chosen.centreCovered);
    EXPECT_FALSE(radio.centreCovered);
    // A flagged reminder's pennant is filled.
    EXPECT_TRUE(paintIcon(QStringLiteral("flag-filled"), {48, 48}).centreCovered);
    EXPECT_GT(paintIcon(QStringLiteral("torch-on"), {48, 48}).count,
              paintIcon(QStringLiteral("torch"), {48, 48}).count);
}

TEST(KitIconTest, SizeIsTheImplicitSize)
{
    KitIcon icon;
    EXPECT_EQ(icon.implicitWidth(), 18);
    icon.setSize(25);
    EXPECT_EQ(icon.implicitWidth(), 25);
    EXPECT_EQ(icon.implicitHeight(), 25);
}

} // namespace
} // namespace orvane
