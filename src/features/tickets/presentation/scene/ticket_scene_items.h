#pragma once

// The ticket scene's C++ items: the card showing the scene's ticket, and the
// colours of the scene's era at the theme's brightness.

#include "features/tickets/application/scene/ticket_scene_controller.h"
#include "features/tickets/presentation/paper/ticket_paper.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QtQml/qqmlregistration.h>
#include <cmath>

namespace orvane::tickets {

// A TicketCard drawing the ticket of its scene.
class TicketSceneCardItem : public orvane::tickets::TicketCardItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TicketSceneCard)
    Q_PROPERTY(orvane::tickets::TicketSceneController *scene READ scene WRITE setScene NOTIFY sceneChanged FINAL)

public:
    explicit TicketSceneCardItem(QQuickItem *parent = nullptr);
    TicketSceneController *scene() const { return m_scene; }
    void setScene(TicketSceneController *scene);

signals:
    void sceneChanged();

private:
    QPointer<TicketSceneController> m_scene;
};

// The colours and type of the scene of one era at one brightness.
class TicketSceneLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::tickets::TicketEra era READ era WRITE setEra NOTIFY lookChanged FINAL)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor background READ background NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor onBackground READ onBackground NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor onBackgroundMuted READ onBackgroundMuted NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor slotShadow READ slotShadow NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor slotShadowClear READ slotShadowClear NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor holder READ holder NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor onHolder READ onHolder NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor holderChip READ holderChip NOTIFY lookChanged FINAL)
    Q_PROPERTY(double holderRadius READ holderRadius NOTIFY lookChanged FINAL)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY lookChanged FINAL)

public:
    explicit TicketSceneLook(QObject *parent = nullptr) : QObject(parent) {}
    TicketEra era() const { return m_era; }
    bool dark() const { return m_dark; }
    void setEra(TicketEra era);
    void setDark(bool dark);
    const TicketSkin &skin() const { return TicketSkin::of(m_era, m_dark); }
    QColor background() const { return QColor::fromRgba(skin().background); }
    QColor onBackground() const { return QColor::fromRgba(skin().onBackground); }
    QColor onBackgroundMuted() const { return QColor::fromRgba(skin().onBackgroundMuted); }
    QColor slotShadow() const { return QColor::fromRgba(skin().slotShadow); }
    QColor slotShadowClear() const;
    QColor holder() const { return QColor::fromRgba(skin().holder); }
    QColor onHolder() const { return QColor::fromRgba(skin().onHolder); }
    QColor holderChip() const { return QColor::fromRgba(skin().holderChip); }
    double holderRadius() const { return skin().holderRadius; }
    QString fontFamily() const;
    // The pixel size of a cached layer of `width` × `height` drawn at `factor`.
    Q_INVOKABLE QSize layerSize(double width, double height, double factor) const
    {
        return QSize(int(std::ceil(width * factor)), int(std::ceil(height * factor)));
    }

signals:
    void lookChanged();

private:
    TicketEra m_era = TicketEra::modern;
    bool m_dark = false;
};

} // namespace orvane::tickets
