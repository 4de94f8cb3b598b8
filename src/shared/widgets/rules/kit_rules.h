#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The kit's rules as QML reads them: `KitRules.badgeLabel(12, 9)`. Each one
// forwards to a plain function with its own unit tests.
class KitRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The on-screen keyboard's height (0 while hidden).
    Q_PROPERTY(double keyboardHeight READ keyboardHeight NOTIFY keyboardChanged)

public:
    explicit KitRules(QObject *parent = nullptr);

    double keyboardHeight() const;

    // Dialogs
    Q_INVOKABLE QVariantMap dialogPlacement(bool compact, double windowWidth, double windowHeight, double keyboard,
                                            double maxWidth) const;
    Q_INVOKABLE QVariant textPromptResult(const QString &text, bool allowEmpty) const;

    // Menus
    Q_INVOKABLE QVariantMap anchoredMenuLayout(double windowWidth, double windowHeight, double topInset,
                                               double bottomInset, const QRectF &anchor, bool hasAnchor,
                                               bool alignRight, int ordinary, int destructive, bool hasHeader,
                                               bool hasPreview, int sectionBreaks = 0) const;
    // The entries with the ordinary ones first, each group in its order, and
    // sectionBreaks: how many bands part the entries' sections (an entry
    // whose `section` differs from the one before it in its group starts a
    // new one and gets `bandBefore`).
    Q_INVOKABLE QVariantMap splitMenuEntries(const QVariantList &items) const;
    Q_INVOKABLE QVariantMap popconfirmPlacement(double windowWidth, double windowHeight, const QRectF &anchor,
                                                double bubbleHeight) const;

    // Sheets
    Q_INVOKABLE double sheetPanelLimit(double windowHeight, double keyboard, double topInset, double factor) const;

    // Frames and form rows
    Q_INVOKABLE double scaffoldSideMargin(double windowWidth, bool sideMargin) const;
    Q_INVOKABLE QVariantList statusBarScrimStops(double topInset) const;
    Q_INVOKABLE QString badgeLabel(int count, int maxShown) const;
    Q_INVOKABLE double badgePadding(const QString &label) const;
    Q_INVOKABLE double badgeFontSize(double size) const;
    Q_INVOKABLE double groupedRowValueWidth(double available, bool hasTrailing) const;
    Q_INVOKABLE bool groupedRowShowsChevron(const QVariant &flag, bool hasTap, bool hasTrailing,
                                            bool destructive) const;
    Q_INVOKABLE QPointF opticalIconOffset(const QString &icon) const;
    Q_INVOKABLE double avatarStackWidth(int names, double size) const;
    Q_INVOKABLE QString avatarOverflowLabel(int names) const;
    Q_INVOKABLE int optionGridRows(int options, int columns) const;
    // The inline alert's tone: {role, icon} for info, warning, danger, success.
    Q_INVOKABLE QVariantMap inlineAlertTone(const QString &tone) const;

    // A transition curve at t (0..1): "entrance", "snap", "pop" (the
    // springs) or "easeOutCubic", "easeInCubic".
    Q_INVOKABLE double curve(const QString &name, double t) const;

    // "selection", "light" or "medium".
    Q_INVOKABLE void haptic(const QString &kind) const;

signals:
    void keyboardChanged();
};

} // namespace orvane
