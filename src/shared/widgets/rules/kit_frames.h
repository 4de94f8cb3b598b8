/*
 * Value types that carry finished layout figures and dialog options to QML as plain members.
 * KitRules fills the two frames from the layout calculators' results, and DialogOptions::read
 * builds the options from a caller's object. No type here signals changes, so a view gets new
 * figures by being handed a new value.
 */
#pragma once

#include <QString>
#include <QVariant>
#include <QtCore/qobjectdefs.h>
#include <QtQml/qqmlregistration.h>

class QQmlComponent;

namespace orvane {

// Where an anchored menu's parts go, as its view binds to them.
class AnchoredMenuFrame {
    // Filled field by field in KitRules::anchoredMenuLayout. A field added here needs its
    // Q_PROPERTY to be visible in QML and its own copy line there, or it keeps its default.
    Q_GADGET
    QML_VALUE_TYPE(anchoredMenuFrame)
    Q_PROPERTY(double top MEMBER top FINAL)
    Q_PROPERTY(double sideInset MEMBER sideInset FINAL)
    Q_PROPERTY(bool alignRight MEMBER alignRight FINAL)
    Q_PROPERTY(double columnWidthLimit MEMBER columnWidthLimit FINAL)
    Q_PROPERTY(double listWidth MEMBER listWidth FINAL)
    Q_PROPERTY(double listHeight MEMBER listHeight FINAL)
    Q_PROPERTY(bool listScrolls MEMBER listScrolls FINAL)
    Q_PROPERTY(bool groupBand MEMBER groupBand FINAL)
    Q_PROPERTY(double headerHeight MEMBER headerHeight FINAL)
    Q_PROPERTY(double headerGap MEMBER headerGap FINAL)
    Q_PROPERTY(double headerWidth MEMBER headerWidth FINAL)
    Q_PROPERTY(double headerX MEMBER headerX FINAL)
    Q_PROPERTY(double previewGap MEMBER previewGap FINAL)
    Q_PROPERTY(double previewLimit MEMBER previewLimit FINAL)
    Q_PROPERTY(double previewHeight MEMBER previewHeight FINAL)
    Q_PROPERTY(bool previewScrolls MEMBER previewScrolls FINAL)
    Q_PROPERTY(double previewDx MEMBER previewDx FINAL)
    Q_PROPERTY(double previewDy MEMBER previewDy FINAL)
    Q_PROPERTY(double total MEMBER total FINAL)

public:
    double top = 0;
    double sideInset = 0;
    bool alignRight = false;
    double columnWidthLimit = 0;
    double listWidth = 0;
    double listHeight = 0;
    bool listScrolls = false;
    bool groupBand = false;
    double headerHeight = 0;
    double headerGap = 0;
    double headerWidth = 0;
    double headerX = 0;
    double previewGap = 0;
    double previewLimit = 0;
    double previewHeight = 0;
    bool previewScrolls = false;
    // The two halves of the layout's single previewOffset point: its x here, its y in previewDy.
    double previewDx = 0;
    double previewDy = 0;
    double total = 0;

    // Compares each field, doubles exactly, so frames that differ by a fraction of a pixel are
    // unequal.
    bool operator==(const AnchoredMenuFrame &) const = default;
};

// A dialog card's limits in its window.
class DialogFrame {
    // Copied from a DialogPlacement by KitRules::dialogPlacement; the zeros below are only the
    // state before that.
    Q_GADGET
    QML_VALUE_TYPE(dialogFrame)
    Q_PROPERTY(bool compact MEMBER compact FINAL)
    Q_PROPERTY(double margin MEMBER margin FINAL)
    Q_PROPERTY(double maxWidth MEMBER maxWidth FINAL)
    Q_PROPERTY(double maxHeight MEMBER maxHeight FINAL)

public:
    bool compact = false;
    double margin = 0;
    double maxWidth = 0;
    double maxHeight = 0;

    bool operator==(const DialogFrame &) const = default;
};

// What a caller asks of a dialog (its JavaScript options object), read once:
// the texts, the card's width limit (460 unless given), whether the barrier
// dismisses (unless given false), the content and actions components with
// the content's properties, and the buttons, last first, as typed entries.
class DialogOptions {
    // Starts with the defaults a dialog has when its caller gives no options; read() overwrites
    // them, keeping the default width when none is given.
    Q_GADGET
    QML_VALUE_TYPE(dialogOptions)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(QString message MEMBER message FINAL)
    Q_PROPERTY(double maxWidth MEMBER maxWidth FINAL)
    Q_PROPERTY(bool barrierDismissible MEMBER barrierDismissible FINAL)
    Q_PROPERTY(QQmlComponent *content MEMBER content FINAL)
    Q_PROPERTY(QQmlComponent *actions MEMBER actions FINAL)
    Q_PROPERTY(QVariantMap contentProperties MEMBER contentProperties FINAL)
    Q_PROPERTY(QVariantList buttons MEMBER buttons FINAL)
    Q_PROPERTY(int buttonCount MEMBER buttonCount FINAL)

public:
    QString title;
    QString subtitle;
    QString message;
    double maxWidth = 460;
    bool barrierDismissible = true;
    // Borrowed from the caller's object: nothing here owns the components or clears these pointers
    // when one is destroyed, so they are valid only as long as the components live. Either may be
    // null.
    QQmlComponent *content = nullptr;
    QQmlComponent *actions = nullptr;
    QVariantMap contentProperties;
    // Each element is a QVariant holding a KitEntry, whose `index` counts from the front of the
    // caller's list although this list runs from its back.
    QVariantList buttons;
    // Kept equal to buttons.size() by read(); code that changes `buttons` afterwards must update
    // it too.
    int buttonCount = 0;

    static DialogOptions read(const QVariant &options);
    // Components compare by address, so two separate components with the same content make the
    // options unequal.
    bool operator==(const DialogOptions &) const = default;
};

} // namespace orvane
