/*
 * Gives QML one object through which to reach the widget kit's C++ rules. Many methods only pass
 * their arguments to a calculator and repack the result as a type QML can bind to; the rest work
 * on entry lists, read live items, or pick a name, curve or haptic. Apart from the signal
 * connection made in the constructor, the methods keep nothing between calls, so lists and layouts
 * are worked out anew each time. Bad indexes and null items are answered with a neutral value
 * instead of an error.
 */
#include "shared/widgets/rules/kit_rules.h"

#include "shared/design/motion/curves.h"
#include "shared/design/motion/haptics.h"
#include "shared/design/motion/spring_curve.h"
#include "shared/widgets/dialogs/dialog_placement.h"
#include "shared/widgets/form/form_rules.h"
#include "shared/widgets/menus/anchored_menu_layout.h"
#include "shared/widgets/sheets/elastic_sheet.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QQuickItem>
#include <algorithm>
#include <cmath>

namespace orvane {

// Forwards the input method's rectangle changes as keyboardChanged, which tells users of
// keyboardHeight() to read it again.
KitRules::KitRules(QObject *parent) : QObject(parent)
{
    if (QInputMethod *im = QGuiApplication::inputMethod())
        connect(im, &QInputMethod::keyboardRectangleChanged, this, &KitRules::keyboardChanged);
}

// The rectangle counts only while the input method is visible; otherwise, or with no input method,
// the height is 0.
double KitRules::keyboardHeight() const
{
    QInputMethod *im = QGuiApplication::inputMethod();
    return im && im->isVisible() ? im->keyboardRectangle().height() : 0;
}

DialogFrame KitRules::dialogPlacement(bool compact, double windowWidth, double windowHeight, double keyboard,
                                      double maxWidth) const
{
    const auto p = DialogPlacement::of(compact, {windowWidth, windowHeight}, keyboard, maxWidth);
    DialogFrame f;
    f.compact = p.compact;
    f.margin = p.margin;
    f.maxWidth = p.maxWidth;
    f.maxHeight = p.maxHeight;
    return f;
}

// Shares textPromptResult with textPromptValue, so the two agree for the same arguments.
bool KitRules::textPromptAccepts(const QString &text, bool allowEmpty) const
{
    return orvane::textPromptResult(text, allowEmpty).has_value();
}

// An empty string can mean either refused text or accepted empty text; ask textPromptAccepts to
// tell them apart.
QString KitRules::textPromptValue(const QString &text, bool allowEmpty) const
{
    return orvane::textPromptResult(text, allowEmpty).value_or(QString());
}

// Sets each key without checking that the item declares it. QObject::setProperty stores an unknown
// name as a dynamic property, which QML bindings on the item don't see; offerProperty avoids this
// by checking first.
void KitRules::assignProperties(QObject *item, const QVariantMap &properties) const
{
    if (!item)
        return;
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
        item->setProperty(it.key().toUtf8().constData(), it.value());
}

void KitRules::offerProperty(QObject *item, const QString &name, QObject *value) const
{
    if (!item)
        return;
    const QByteArray key = name.toUtf8();
    // The lookup covers inherited properties too and gives -1 for an undeclared name, in which
    // case the item is left untouched.
    if (item->metaObject()->indexOfProperty(key.constData()) >= 0)
        item->setProperty(key.constData(), QVariant::fromValue(value));
}

// Only an invalid variant, such as undefined, gets the fallback label; a valid empty string stays
// empty.
QString KitRules::answerLabel(const QVariant &value) const
{
    return value.isValid() ? value.toString() : QStringLiteral("未决定");
}

// Packs QML's flat arguments into the calculator's input and unpacks its result into a frame.
AnchoredMenuFrame KitRules::anchoredMenuLayout(double windowWidth, double windowHeight, double topInset,
                                               double bottomInset, const QRectF &anchor, bool hasAnchor,
                                               bool alignRight, int ordinary, int destructive, bool hasHeader,
                                               bool hasPreview, int sectionBreaks, double headerNaturalWidth) const
{
    AnchoredMenuInput in;
    in.window = {windowWidth, windowHeight};
    in.safeArea = {0, topInset, 0, bottomInset};
    // Without an anchor the field stays at its default, so the layout can tell "no anchor" from a
    // rectangle at the origin.
    if (hasAnchor)
        in.anchor = anchor;
    in.alignRight = alignRight;
    in.ordinaryCount = ordinary;
    in.destructiveCount = destructive;
    in.hasHeader = hasHeader;
    in.hasPreview = hasPreview;
    in.sectionBreaks = sectionBreaks;
    in.headerNaturalWidth = headerNaturalWidth;
    const auto l = AnchoredMenuLayout::compute(in);
    AnchoredMenuFrame f;
    f.top = l.top;
    f.sideInset = l.sideInset;
    f.alignRight = l.alignRight;
    f.columnWidthLimit = l.columnWidthLimit;
    f.listWidth = l.listWidth;
    f.listHeight = l.listHeight;
    f.listScrolls = l.listScrolls;
    f.groupBand = l.groupBand;
    f.headerHeight = l.headerHeight;
    f.headerGap = l.headerGap;
    f.headerWidth = l.headerWidth;
    f.headerX = l.headerX;
    f.previewGap = l.previewGap;
    f.previewLimit = l.previewLimit;
    f.previewHeight = l.previewHeight;
    f.previewScrolls = l.previewScrolls;
    f.previewDx = l.previewOffset.x();
    f.previewDy = l.previewOffset.y();
    f.total = l.total;
    return f;
}

// The entries of one group in order, an entry whose section differs from the
// one before it in its group starting a new band.
static QList<KitEntry> menuEntriesOf(const QVariantList &items, bool destructive)
{
    QList<KitEntry> group;
    for (int i = 0; i < items.size(); ++i) {
        // Read with the position in the full list, before filtering, so `index` still leads to the
        // caller's item.
        KitEntry entry = KitEntry::read(items.at(i), i);
        if (entry.destructive != destructive)
            continue;
        // Replaces any `bandBefore` the caller gave. With sections A, A, (destructive), B, the
        // ordinary group holds indexes 0, 1 and 3, and only 3 gets a band, because B differs from
        // A. A group's first entry never has one.
        entry.bandBefore = !group.isEmpty() && group.constLast().section != entry.section;
        group << entry;
    }
    return group;
}

QVariantList KitRules::menuGroup(const QVariantList &items, bool destructive) const
{
    QVariantList out;
    for (const KitEntry &e : menuEntriesOf(items, destructive))
        out << QVariant::fromValue(e);
    return out;
}

// Counts the bands inside both groups through the same helper as menuGroup, so the number passed
// to the layout matches what is shown. The boundary between the ordinary and destructive groups is
// not counted.
int KitRules::menuSectionBreaks(const QVariantList &items) const
{
    int breaks = 0;
    for (bool destructive : {false, true})
        for (const KitEntry &e : menuEntriesOf(items, destructive))
            breaks += e.bandBefore ? 1 : 0;
    return breaks;
}

DialogOptions KitRules::dialogOptions(const QVariant &options) const
{
    return DialogOptions::read(options);
}

QVariantList KitRules::entries(const QVariantList &items) const
{
    return KitEntry::readAll(items);
}

// An index out of range gives a default entry, recognisable by its `index` of -1.
KitEntry KitRules::entryAt(const QVariantList &items, int index) const
{
    return index >= 0 && index < items.size() ? KitEntry::read(items.at(index), index) : KitEntry();
}

// An entry without a value never matches, nor does anything when the selection is undefined;
// otherwise two missing values would compare equal and mark an entry as chosen.
bool KitRules::isChosen(const KitEntry &entry, const QVariant &selected) const
{
    return entry.hasValue && selected.isValid() && entry.value == selected;
}

QVariantList KitRules::pickerEntries(const QVariantList &options, const QVariant &current) const
{
    QVariantList out;
    for (int i = 0; i < options.size(); ++i) {
        KitEntry e = KitEntry::read(options.at(i), i);
        // Overwrites any `isCurrent` in the caller's object, using the same test as isChosen.
        // Options that share the current value are all marked.
        e.isCurrent = e.hasValue && current.isValid() && e.value == current;
        out << QVariant::fromValue(e);
    }
    return out;
}

QPointF KitRules::popconfirmPlacement(double windowWidth, double windowHeight, const QRectF &anchor,
                                      double bubbleHeight) const
{
    return PopconfirmPlacement::compute({windowWidth, windowHeight}, anchor, bubbleHeight).topLeft;
}

double KitRules::sheetPanelLimit(double windowHeight, double keyboard, double topInset, double factor) const
{
    return elasticsheet::panelLimit(windowHeight, keyboard, topInset, factor);
}

// Fixed at compile time. Qt defines Q_OS_LINUX on Android as well, so the answer is false there
// too.
bool KitRules::passwordEditAnnounced() const
{
#ifdef Q_OS_LINUX
    return false;
#else
    return true;
#endif
}

double KitRules::glassFillOpacity(bool dark, bool highContrast, bool backdropBlurred) const
{
    return formrules::glassFillOpacity(dark, highContrast, backdropBlurred);
}

double KitRules::scaffoldSideMargin(double windowWidth, bool sideMargin) const
{
    return formrules::scaffoldSideMargin(windowWidth, sideMargin);
}

// The stops are computed afresh for each call, so the position and opacity of one stop match only
// when both calls get the same topInset. An index past the last stop gives 0.
double KitRules::statusBarScrimPosition(double topInset, int index) const
{
    const auto stops = formrules::statusBarScrimStops(topInset);
    return index >= 0 && index < int(stops.size()) ? stops[size_t(index)].position : 0;
}

double KitRules::statusBarScrimOpacity(double topInset, int index) const
{
    const auto stops = formrules::statusBarScrimStops(topInset);
    return index >= 0 && index < int(stops.size()) ? stops[size_t(index)].opacity : 0;
}

QString KitRules::badgeLabel(int count, int maxShown) const
{
    return formrules::badgeLabel(count, maxShown);
}
double KitRules::badgePadding(const QString &label) const
{
    return formrules::badgePadding(label);
}
double KitRules::badgeFontSize(double size) const
{
    return formrules::badgeFontSize(size);
}

double KitRules::groupedRowValueWidth(double available, bool hasTrailing) const
{
    return formrules::groupedRowValueWidth(available, hasTrailing);
}

bool KitRules::groupedRowShowsChevron(const QVariant &flag, bool hasTap, bool hasTrailing, bool destructive) const
{
    // Folds the optional flag into three states: 1 for true, 0 for false, and -1 for null or
    // undefined, which keeps "not given" distinct from an explicit false.
    const int f = flag.isValid() && !flag.isNull() ? (flag.toBool() ? 1 : 0) : -1;
    return formrules::groupedRowShowsChevron(f, hasTap, hasTrailing, destructive);
}

QPointF KitRules::opticalIconOffset(const QString &icon) const
{
    return formrules::opticalIconOffset(icon);
}
// Gives the top of each shown row except the first, in child order. The unnamed height has no part
// in the result, but a QML binding that passes it is evaluated again when it changes; the plain
// C++ reads of the rows here would not cause that.
QVariantList KitRules::groupDividerOffsets(QQuickItem *rows, double) const
{
    QVariantList out;
    if (!rows)
        return out;
    bool first = true;
    for (const QQuickItem *row : rows->childItems()) {
        // Skipped before `first` is cleared, so a hidden leading row does not put a divider above
        // the first visible one. Rows of height 44, 0, 44 and 44 at y 0, 44, 44 and 88 give
        // dividers at 44 and 88.
        if (!row->isVisible() || row->height() <= 0)
            continue;
        if (!first)
            out << QVariant(row->y());
        first = false;
    }
    return out;
}

// Maps the item's origin, so positions and transforms between the two items are included. A null
// on either side gives 0.
double KitRules::topIn(QQuickItem *item, QQuickItem *other) const
{
    return item && other ? item->mapToItem(other, QPointF(0, 0)).y() : 0.0;
}

int KitRules::groupDividerCount(QQuickItem *rows, double layoutHeight) const
{
    return int(groupDividerOffsets(rows, layoutHeight).size());
}

// Rebuilds the whole list for each index; the valid range is the one groupDividerCount reports for
// the same rows.
double KitRules::groupDividerOffset(QQuickItem *rows, double layoutHeight, int index) const
{
    const QVariantList offsets = groupDividerOffsets(rows, layoutHeight);
    return index >= 0 && index < offsets.size() ? offsets.at(index).toDouble() : 0.0;
}

// Narrows wrapped text so that its lines come out about equally long, rather than leaving a short
// last line.
double KitRules::balancedTextWidth(double textWidth, double maxWidth, double glyph) const
{
    // Also keeps a zero or negative limit out of the division below. Text that fits gets the full
    // limit, not its own width.
    if (maxWidth <= 0 || textWidth <= maxWidth)
        return std::max(0.0, maxWidth);
    const double lines = std::ceil(textWidth / maxWidth);
    // One glyph of slack leaves room for breaks that don't fall exactly at the even split. Width
    // 500 in a limit of 300 with glyph 14 needs 2 lines: 500 / 2 + 14 = 264. Width 590 would give
    // 309 and is capped at 300.
    return std::min(maxWidth, std::ceil(textWidth / lines + glyph));
}

double KitRules::avatarStackWidth(int names, double size) const
{
    return formrules::avatarStackWidth(names, size);
}
QString KitRules::avatarOverflowLabel(int names) const
{
    return formrules::avatarOverflowLabel(names);
}
// Joins all names without shortening the list; an empty list gets the "unassigned" text instead.
QString KitRules::avatarStackLabel(const QVariantList &names) const
{
    QStringList texts;
    for (const QVariant &name : names)
        texts << name.toString();
    return texts.isEmpty() ? QStringLiteral("未指派") : texts.join(QStringLiteral("、"));
}

QString KitRules::textAt(const QVariantList &items, int index) const
{
    return index >= 0 && index < items.size() ? items.at(index).toString() : QString();
}
int KitRules::optionGridRows(int options, int columns) const
{
    return formrules::optionGridRows(options, columns);
}

// An unknown or empty tone falls back to accent, as inlineAlertIcon falls back to info. A new tone
// has to be added to both methods, or its colour role and icon will disagree.
QString KitRules::inlineAlertRole(const QString &tone) const
{
    if (tone == QLatin1String("warning") || tone == QLatin1String("danger") || tone == QLatin1String("success"))
        return tone;
    return QStringLiteral("accent");
}

QString KitRules::inlineAlertIcon(const QString &tone) const
{
    if (tone == QLatin1String("warning"))
        return QStringLiteral("clock");
    if (tone == QLatin1String("danger"))
        return QStringLiteral("blocked");
    if (tone == QLatin1String("success"))
        return QStringLiteral("check-circle");
    return QStringLiteral("info");
}

double KitRules::curve(const QString &name, double t) const
{
    // Progress outside 0 to 1 is held at the ends before any curve sees it; a curve's result is
    // not clamped.
    t = std::clamp(t, 0.0, 1.0);
    if (name == QLatin1String("entrance"))
        return SpringCurve::entrance.transform(t);
    if (name == QLatin1String("snap"))
        return SpringCurve::snap.transform(t);
    if (name == QLatin1String("pop"))
        return SpringCurve::pop.transform(t);
    if (name == QLatin1String("easeInCubic"))
        return t * t * t;
    // Also the answer for an unrecognised name, so a misspelt curve still animates.
    return curves::easeOutCubic.transform(t);
}

// Any kind other than "light" or "medium" plays the selection click.
void KitRules::haptic(const QString &kind) const
{
    if (kind == QLatin1String("light"))
        Haptics::play(Haptics::Kind::lightImpact);
    else if (kind == QLatin1String("medium"))
        Haptics::play(Haptics::Kind::mediumImpact);
    else
        Haptics::play(Haptics::Kind::selectionClick);
}

} // namespace orvane
