#pragma once

// 不要点, the fun lab: the storage chart's switch and looks (skin style,
// plumpness, stocking colour) and the ticket style's switch, era, sound and
// vibration, each written at once through the controller that owns it; the
// sticker editor's row while someone is signed in; and the reset of both.

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::settings {

// One segment of the page's segmented trays: a skin style or a ticket era.
class FunSegmentRow {
    Q_GADGET
    QML_VALUE_TYPE(funSegmentRow)
    // The style's or era's stored id, which the page hands back on a tap.
    Q_PROPERTY(QString id MEMBER id FINAL)
    // The identity key ("fun-lab-skin-<id>"), empty for the eras.
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    // What a screen reader announces ("票根时代 中世纪"); the label when it has no other.
    Q_PROPERTY(QString accessibleName MEMBER accessibleName FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)
    // A skin swatch before the label (the skin styles only).
    Q_PROPERTY(bool hasSwatch MEMBER hasSwatch FINAL)
    Q_PROPERTY(QColor swatch MEMBER swatch FINAL)

public:
    QString id, key, label, accessibleName;
    bool selected = false;
    bool hasSwatch = false;
    QColor swatch;
    bool operator==(const FunSegmentRow &) const = default;
};

// One stocking colour of the swatch grid.
class FunStockingSwatchRow {
    Q_GADGET
    QML_VALUE_TYPE(funStockingSwatchRow)
    Q_PROPERTY(QString id MEMBER id FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(QColor color MEMBER color FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)
    // A pale swatch (white, glossy nude): ringed in the accent, checked in
    // the primary text colour, always outlined.
    Q_PROPERTY(bool lightSwatch MEMBER lightSwatch FINAL)
    // Outlined on a dark palette: the pale swatches and the opaque black.
    Q_PROPERTY(bool outlinedWhenDark MEMBER outlinedWhenDark FINAL)
    // "丝袜款式 <label>".
    Q_PROPERTY(QString accessibleName MEMBER accessibleName FINAL)

public:
    QString id, label;
    QColor color;
    bool selected = false;
    bool lightSwatch = false;
    bool outlinedWhenDark = false;
    QString accessibleName;
    bool operator==(const FunStockingSwatchRow &) const = default;
};

class FunLabController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through FunLabHandle")
    // 缓存分布图
    Q_PROPERTY(bool chartEnabled READ chartEnabled NOTIFY chartChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *skinStyles READ skinStyles CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *stockingColors READ stockingColors CONSTANT FINAL)
    // The slider's value (plumpness × 100, within 0 … 100) and its text ("33%").
    Q_PROPERTY(double plumpnessValue READ plumpnessValue NOTIFY plumpnessChanged FINAL)
    Q_PROPERTY(QString plumpnessText READ plumpnessText NOTIFY plumpnessChanged FINAL)
    // 票根风格
    Q_PROPERTY(bool ticketEnabled READ ticketEnabled NOTIFY ticketChanged FINAL)
    Q_PROPERTY(bool ticketSound READ ticketSound NOTIFY ticketChanged FINAL)
    Q_PROPERTY(bool ticketHaptics READ ticketHaptics NOTIFY ticketChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *eras READ eras CONSTANT FINAL)
    // 镭射贴纸: only while a signed-in user's profile is known.
    Q_PROPERTY(bool stickerRowVisible READ stickerRowVisible NOTIFY profileChanged FINAL)

public:
    FunLabController();
    quint64 build(Ref &ref) override;

    ListModelBase *skinStyles() { return &m_skinStyles; }
    ListModelBase *stockingColors() { return &m_stockingColors; }
    ListModelBase *eras() { return &m_eras; }
    const KeyedListModel<FunSegmentRow> &skinStyleRows() const { return m_skinStyles; }
    const KeyedListModel<FunStockingSwatchRow> &stockingColorRows() const { return m_stockingColors; }
    const KeyedListModel<FunSegmentRow> &eraRows() const { return m_eras; }

    bool chartEnabled() const { return m_chartEnabled; }
    // The slider's plumpness, 0 … 1: the stored one as the page opened, then
    // what the slider and the reset made it.
    double plumpness() const { return m_plumpness; }
    double plumpnessValue() const;
    QString plumpnessText() const;
    bool ticketEnabled() const { return m_ticketEnabled; }
    bool ticketSound() const { return m_ticketSound; }
    bool ticketHaptics() const { return m_ticketHaptics; }
    bool stickerRowVisible() const { return m_signedIn; }

    // round(plumpness × 100) followed by "%".
    static QString percentText(double plumpness);

    // Each of these gives a selection click first.
    Q_INVOKABLE void setChartEnabled(bool enabled);
    Q_INVOKABLE void chooseSkinStyle(const QString &id);
    Q_INVOKABLE void chooseStockingColor(const QString &id);
    Q_INVOKABLE void setTicketEnabled(bool enabled);
    Q_INVOKABLE void chooseEra(const QString &id);
    // 恢复默认: the chart and the ticket style back to their defaults, the slider to 20%.
    Q_INVOKABLE void reset();

    // Without a click: the two ticket feedback switches.
    Q_INVOKABLE void setTicketSound(bool sound);
    Q_INVOKABLE void setTicketHaptics(bool haptics);
    // The slider while it is dragged (the shown value, 0 … 100): the page
    // only; its release stores the plumpness, the one write of a drag.
    Q_INVOKABLE void dragPlumpness(double value);
    Q_INVOKABLE void commitPlumpness();

signals:
    void chartChanged();
    void plumpnessChanged();
    void ticketChanged();
    void profileChanged();

private:
    void followChart();
    void followTicket();
    void setSignedIn(bool signedIn);

    KeyedListModel<FunSegmentRow> m_skinStyles;
    KeyedListModel<FunStockingSwatchRow> m_stockingColors;
    KeyedListModel<FunSegmentRow> m_eras;

    bool m_chartEnabled = false;
    double m_plumpness = 0.2;
    bool m_ticketEnabled = false;
    bool m_ticketSound = true;
    bool m_ticketHaptics = true;
    bool m_signedIn = false;
};

inline const NotifierProvider<FunLabController> funLabProvider{QStringLiteral("funLab"), AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(FunLabHandle, orvane::settings::FunLabController, funLabProvider)

} // namespace orvane::settings
