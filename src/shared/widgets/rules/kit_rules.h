#pragma once

#include "shared/widgets/rules/kit_entry.h"
#include "shared/widgets/rules/kit_frames.h"
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVariant>

#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace orvane {

// The kit's rules as QML reads them: `KitRules.badgeLabel(12, 9)`. Each one
// forwards to a plain function with its own unit tests.
class KitRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The on-screen keyboard's height (0 while hidden).
    Q_PROPERTY(double keyboardHeight READ keyboardHeight NOTIFY keyboardChanged)
    // Whether glass panels blur what lies behind them. They do not: Qt Quick
    // 6.4 has no blur effect of its own, and the software renderer the client
    // picks without a GPU draws no shader effects at all.
    Q_PROPERTY(bool backdropBlur READ backdropBlur CONSTANT FINAL)
    // Whether a password field tells assistive clients it is one. Not on
    // Linux: the accessibility bridge there drops the name of every node so
    // marked, and the field would be announced without its label.
    Q_PROPERTY(bool passwordEditAnnounced READ passwordEditAnnounced CONSTANT FINAL)

public:
    explicit KitRules(QObject *parent = nullptr);

    double keyboardHeight() const;
    bool backdropBlur() const { return false; }
    bool passwordEditAnnounced() const;

    // Dialogs
    Q_INVOKABLE orvane::DialogFrame dialogPlacement(bool compact, double windowWidth, double windowHeight,
                                                    double keyboard, double maxWidth) const;
    // Whether a prompt's text may be confirmed, and the text it then gives.
    Q_INVOKABLE bool textPromptAccepts(const QString &text, bool allowEmpty) const;
    Q_INVOKABLE QString textPromptValue(const QString &text, bool allowEmpty) const;
    // Hands a loaded body what its host gives it: each entry of `properties`,
    // and `name` = `value` when the body declares that property.
    Q_INVOKABLE void assignProperties(QObject *item, const QVariantMap &properties) const;
    Q_INVOKABLE void offerProperty(QObject *item, const QString &name, QObject *value) const;
    // A modal's answer as a demo shows it ("未决定" for a dismissal).
    Q_INVOKABLE QString answerLabel(const QVariant &value) const;

    // Menus
    Q_INVOKABLE orvane::AnchoredMenuFrame anchoredMenuLayout(double windowWidth, double windowHeight, double topInset,
                                                             double bottomInset, const QRectF &anchor, bool hasAnchor,
                                                             bool alignRight, int ordinary, int destructive,
                                                             bool hasHeader, bool hasPreview, int sectionBreaks = 0,
                                                             double headerNaturalWidth = 0) const;
    // A menu's ordinary or destructive entries in their order as typed
    // entries (kitEntry values), and how many bands part the entries'
    // sections in all (an entry whose `section` differs from the one before
    // it in its group starts a new one and gets `bandBefore`).
    Q_INVOKABLE QVariantList menuGroup(const QVariantList &items, bool destructive) const;
    Q_INVOKABLE int menuSectionBreaks(const QVariantList &items) const;
    // A caller's list of entry objects as typed entries (kitEntry values).
    Q_INVOKABLE QVariantList entries(const QVariantList &items) const;
    Q_INVOKABLE orvane::DialogOptions dialogOptions(const QVariant &options) const;
    Q_INVOKABLE int entryCount(const QVariantList &items) const { return int(items.size()); }
    // The entry at `index`, or an empty one (index -1) past the end.
    Q_INVOKABLE orvane::KitEntry entryAt(const QVariantList &items, int index) const;
    // Whether an entry with `value` is the chosen one (nothing is chosen
    // while `selected` is undefined).
    Q_INVOKABLE bool isChosen(const orvane::KitEntry &entry, const QVariant &selected) const;
    // A picker's options as typed entries, `isCurrent` on the one whose
    // value equals `current`.
    Q_INVOKABLE QVariantList pickerEntries(const QVariantList &options, const QVariant &current) const;
    Q_INVOKABLE QPointF popconfirmPlacement(double windowWidth, double windowHeight, const QRectF &anchor,
                                            double bubbleHeight) const;

    // Sheets
    Q_INVOKABLE double sheetPanelLimit(double windowHeight, double keyboard, double topInset, double factor) const;

    // Frames and form rows
    Q_INVOKABLE double glassFillOpacity(bool dark, bool highContrast, bool backdropBlurred) const;
    Q_INVOKABLE double scaffoldSideMargin(double windowWidth, bool sideMargin) const;
    // The scrim's stop `index` (of seven) over a top inset; 0 past the last.
    Q_INVOKABLE double statusBarScrimPosition(double topInset, int index) const;
    Q_INVOKABLE double statusBarScrimOpacity(double topInset, int index) const;
    Q_INVOKABLE QString badgeLabel(int count, int maxShown) const;
    Q_INVOKABLE double badgePadding(const QString &label) const;
    Q_INVOKABLE double badgeFontSize(double size) const;
    Q_INVOKABLE double groupedRowValueWidth(double available, bool hasTrailing) const;
    Q_INVOKABLE bool groupedRowShowsChevron(const QVariant &flag, bool hasTap, bool hasTrailing,
                                            bool destructive) const;
    Q_INVOKABLE QPointF opticalIconOffset(const QString &icon) const;
    // Where the dividers of a grouped section's rows go: the top of every
    // shown row (visible, not flat) after the first. `layoutHeight` is only
    // there so that a binding re-runs when the rows' layout changes.
    Q_INVOKABLE QVariantList groupDividerOffsets(QQuickItem *rows, double layoutHeight) const;
    // How many dividers there are, and the place of the one at `index` (0
    // past the end), typed for a Repeater of dividers.
    Q_INVOKABLE int groupDividerCount(QQuickItem *rows, double layoutHeight) const;
    Q_INVOKABLE double groupDividerOffset(QQuickItem *rows, double layoutHeight, int index) const;
    // Where the top of `item` is in `other`'s coordinates (0 without either).
    Q_INVOKABLE double topIn(QQuickItem *item, QQuickItem *other) const;
    // The width that wraps a text `textWidth` wide into as few lines as
    // `maxWidth` allows, all about as long (no glyph left alone on the last
    // line); `glyph` is the slack a wrap at a character boundary needs.
    Q_INVOKABLE double balancedTextWidth(double textWidth, double maxWidth, double glyph) const;
    Q_INVOKABLE double avatarStackWidth(int names, double size) const;
    Q_INVOKABLE QString avatarOverflowLabel(int names) const;
    // What a stack of avatars reads as: the names joined by "、", or "未指派".
    Q_INVOKABLE QString avatarStackLabel(const QVariantList &names) const;
    // The text at `index` of a list, "" past its end.
    Q_INVOKABLE QString textAt(const QVariantList &items, int index) const;
    Q_INVOKABLE int optionGridRows(int options, int columns) const;
    // The inline alert's tone: {role, icon} for info, warning, danger, success.
    // An inline alert's palette role ("warning", "danger", "success" or
    // "accent") and icon for its tone.
    Q_INVOKABLE QString inlineAlertRole(const QString &tone) const;
    Q_INVOKABLE QString inlineAlertIcon(const QString &tone) const;

    // A transition curve at t (0..1): "entrance", "snap", "pop" (the
    // springs) or "easeOutCubic", "easeInCubic".
    Q_INVOKABLE double curve(const QString &name, double t) const;

    // "selection", "light" or "medium".
    Q_INVOKABLE void haptic(const QString &kind) const;

signals:
    void keyboardChanged();
};

} // namespace orvane
