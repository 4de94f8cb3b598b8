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

namespace orvane {

KitRules::KitRules(QObject *parent) : QObject(parent)
{
    if (QInputMethod *im = QGuiApplication::inputMethod())
        connect(im, &QInputMethod::keyboardRectangleChanged, this, &KitRules::keyboardChanged);
}

double KitRules::keyboardHeight() const
{
    QInputMethod *im = QGuiApplication::inputMethod();
    return im && im->isVisible() ? im->keyboardRectangle().height() : 0;
}

QVariantMap KitRules::dialogPlacement(bool compact, double windowWidth, double windowHeight, double keyboard,
                                      double maxWidth) const
{
    const auto p = DialogPlacement::of(compact, {windowWidth, windowHeight}, keyboard, maxWidth);
    return {{QStringLiteral("compact"), p.compact},
            {QStringLiteral("margin"), p.margin},
            {QStringLiteral("maxWidth"), p.maxWidth},
            {QStringLiteral("maxHeight"), p.maxHeight}};
}

bool KitRules::textPromptAccepts(const QString &text, bool allowEmpty) const
{
    return orvane::textPromptResult(text, allowEmpty).has_value();
}

QString KitRules::textPromptValue(const QString &text, bool allowEmpty) const
{
    return orvane::textPromptResult(text, allowEmpty).value_or(QString());
}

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
    if (item->metaObject()->indexOfProperty(key.constData()) >= 0)
        item->setProperty(key.constData(), QVariant::fromValue(value));
}

QString KitRules::answerLabel(const QVariant &value) const
{
    return value.isValid() ? value.toString() : QStringLiteral("未决定");
}

QVariantMap KitRules::anchoredMenuLayout(double windowWidth, double windowHeight, double topInset, double bottomInset,
                                         const QRectF &anchor, bool hasAnchor, bool alignRight, int ordinary,
                                         int destructive, bool hasHeader, bool hasPreview, int sectionBreaks) const
{
    AnchoredMenuInput in;
    in.window = {windowWidth, windowHeight};
    in.safeArea = {0, topInset, 0, bottomInset};
    if (hasAnchor)
        in.anchor = anchor;
    in.alignRight = alignRight;
    in.ordinaryCount = ordinary;
    in.destructiveCount = destructive;
    in.hasHeader = hasHeader;
    in.hasPreview = hasPreview;
    in.sectionBreaks = sectionBreaks;
    const auto l = AnchoredMenuLayout::compute(in);
    return {{QStringLiteral("top"), l.top},
            {QStringLiteral("sideInset"), l.sideInset},
            {QStringLiteral("alignRight"), l.alignRight},
            {QStringLiteral("columnWidthLimit"), l.columnWidthLimit},
            {QStringLiteral("listWidth"), l.listWidth},
            {QStringLiteral("listHeight"), l.listHeight},
            {QStringLiteral("listScrolls"), l.listScrolls},
            {QStringLiteral("groupBand"), l.groupBand},
            {QStringLiteral("headerHeight"), l.headerHeight},
            {QStringLiteral("headerGap"), l.headerGap},
            {QStringLiteral("headerWidth"), l.headerWidth},
            {QStringLiteral("previewGap"), l.previewGap},
            {QStringLiteral("previewLimit"), l.previewLimit},
            {QStringLiteral("previewHeight"), l.previewHeight},
            {QStringLiteral("previewScrolls"), l.previewScrolls},
            {QStringLiteral("previewDx"), l.previewOffset.x()},
            {QStringLiteral("previewDy"), l.previewOffset.y()},
            {QStringLiteral("total"), l.total}};
}

QVariantMap KitRules::splitMenuEntries(const QVariantList &items) const
{
    QVariantList ordinary, destructive;
    int breaks = 0;
    const QString sectionKey = QStringLiteral("section");
    for (const QVariant &item : items) {
        QVariantMap entry = item.toMap();
        QVariantList &group = entry.value(QStringLiteral("destructive")).toBool() ? destructive : ordinary;
        const bool bandBefore =
            !group.isEmpty() && group.constLast().toMap().value(sectionKey) != entry.value(sectionKey);
        entry.insert(QStringLiteral("bandBefore"), bandBefore);
        breaks += bandBefore ? 1 : 0;
        group << entry;
    }
    return {{QStringLiteral("ordinary"), ordinary},
            {QStringLiteral("destructive"), destructive},
            {QStringLiteral("sectionBreaks"), breaks}};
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

double KitRules::scaffoldSideMargin(double windowWidth, bool sideMargin) const
{
    return formrules::scaffoldSideMargin(windowWidth, sideMargin);
}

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
    const int f = flag.isValid() && !flag.isNull() ? (flag.toBool() ? 1 : 0) : -1;
    return formrules::groupedRowShowsChevron(f, hasTap, hasTrailing, destructive);
}

QPointF KitRules::opticalIconOffset(const QString &icon) const
{
    return formrules::opticalIconOffset(icon);
}
QList<double> KitRules::groupDividerOffsets(QQuickItem *rows, double) const
{
    QList<double> out;
    if (!rows)
        return out;
    bool first = true;
    for (const QQuickItem *row : rows->childItems()) {
        if (!row->isVisible() || row->height() <= 0)
            continue;
        if (!first)
            out << row->y();
        first = false;
    }
    return out;
}

double KitRules::avatarStackWidth(int names, double size) const
{
    return formrules::avatarStackWidth(names, size);
}
QString KitRules::avatarOverflowLabel(int names) const
{
    return formrules::avatarOverflowLabel(names);
}
QString KitRules::avatarStackLabel(const QStringList &names) const
{
    return names.isEmpty() ? QStringLiteral("未指派") : names.join(QStringLiteral("、"));
}
int KitRules::optionGridRows(int options, int columns) const
{
    return formrules::optionGridRows(options, columns);
}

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
    t = std::clamp(t, 0.0, 1.0);
    if (name == QLatin1String("entrance"))
        return SpringCurve::entrance.transform(t);
    if (name == QLatin1String("snap"))
        return SpringCurve::snap.transform(t);
    if (name == QLatin1String("pop"))
        return SpringCurve::pop.transform(t);
    if (name == QLatin1String("easeInCubic"))
        return t * t * t;
    return curves::easeOutCubic.transform(t);
}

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
