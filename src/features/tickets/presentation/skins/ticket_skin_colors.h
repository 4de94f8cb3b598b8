#pragma once

// A skin's colours, radii, type and holder name for QML: one value per era
// and brightness, read by the scene, the wallet and its detail layer.

#include "features/tickets/application/ticket_style.h"

#include <QColor>
#include <QObject>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::tickets {

class TicketSkinColors {
    Q_GADGET
    QML_VALUE_TYPE(ticketSkinColors)
    Q_PROPERTY(QColor background MEMBER background FINAL)
    Q_PROPERTY(QColor onBackground MEMBER onBackground FINAL)
    Q_PROPERTY(QColor onBackgroundMuted MEMBER onBackgroundMuted FINAL)
    Q_PROPERTY(QColor button MEMBER button FINAL)
    Q_PROPERTY(QColor onButton MEMBER onButton FINAL)
    Q_PROPERTY(double buttonRadius MEMBER buttonRadius FINAL)
    Q_PROPERTY(QColor holder MEMBER holder FINAL)
    Q_PROPERTY(QColor onHolder MEMBER onHolder FINAL)
    Q_PROPERTY(QColor holderChip MEMBER holderChip FINAL)
    Q_PROPERTY(double holderRadius MEMBER holderRadius FINAL)
    Q_PROPERTY(QColor slotShadow MEMBER slotShadow FINAL)
    // The slot shadow's colour fully transparent (the end of its gradient).
    Q_PROPERTY(QColor slotShadowClear MEMBER slotShadowClear FINAL)
    // The first family of the skin's text.
    Q_PROPERTY(QString fontFamily MEMBER fontFamily FINAL)
    Q_PROPERTY(QString holderName MEMBER holderName FINAL)
    Q_PROPERTY(bool isDark MEMBER isDark FINAL)

public:
    QColor background, onBackground, onBackgroundMuted, button, onButton, holder, onHolder, holderChip, slotShadow,
        slotShadowClear;
    double buttonRadius = 0;
    double holderRadius = 0;
    QString fontFamily, holderName;
    bool isDark = false;

    bool operator==(const TicketSkinColors &) const = default;
};

// The skins for QML.
class TicketSkins : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE orvane::tickets::TicketSkinColors colors(orvane::tickets::TicketEra era, bool dark) const;
    // The pixel size of a cached layer of `width` × `height` drawn at `factor`.
    Q_INVOKABLE QSize layerSize(double width, double height, double factor) const;
};

} // namespace orvane::tickets
