#pragma once

#include "shared/design/painted/painted_picture_item.h"
#include "shared/widgets/avatar/avatar_spec.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace orvane {

// The avatar core: the image of an "image:" spec (from a local file, the
// cache, or downloaded by the cache) cropped into a circle, or the AvatarSpec's
// fallback drawing with the name's initial or a geometric icon.
class UserAvatarCore : public orvane::PaintedPictureItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString spec READ spec WRITE setSpec NOTIFY specChanged)
    Q_PROPERTY(QColor outlineColor READ outlineColor WRITE setOutlineColor NOTIFY outlineColorChanged)
    Q_PROPERTY(QString localFile READ localFile WRITE setLocalFile NOTIFY localFileChanged)
    // Draws the space look: the accent (highlight) or textSecondary circle with the initial.
    Q_PROPERTY(bool spaceStyle READ spaceStyle WRITE setSpaceStyle NOTIFY spaceStyleChanged)
    Q_PROPERTY(QColor spaceFill READ spaceFill WRITE setSpaceFill NOTIFY spaceFillChanged)
    Q_PROPERTY(bool showsImage READ showsImage NOTIFY imageChanged)
    Q_PROPERTY(QString initial READ initial NOTIFY nameChanged)

public:
    explicit UserAvatarCore(QQuickItem *parent = nullptr);
    ~UserAvatarCore() override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString spec() const { return m_spec; }
    void setSpec(const QString &spec);
    QColor outlineColor() const { return m_outline; }
    void setOutlineColor(const QColor &color);
    QString localFile() const { return m_localFile; }
    void setLocalFile(const QString &path);
    bool spaceStyle() const { return m_spaceStyle; }
    void setSpaceStyle(bool on);
    QColor spaceFill() const { return m_spaceFill; }
    void setSpaceFill(const QColor &c);
    bool showsImage() const { return !m_image.isNull(); }
    QString initial() const { return AvatarSpec::initialOf(m_name); }

    // Draws the fallback of a spec into a square of `side` (also for benchmarks).
    static void paintFallback(QPainter *painter, double side, const QString &name, const std::optional<QString> &spec,
                              const QColor &outline);
    void paint(QPainter *painter) override;

signals:
    void nameChanged();
    void specChanged();
    void outlineColorChanged();
    void localFileChanged();
    void spaceStyleChanged();
    void spaceFillChanged();
    void imageChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    std::optional<QString> specValue() const;
    void resolveImage();
    void showFile(const QString &path);

    QString m_name;
    QString m_spec;
    QColor m_outline;
    QString m_localFile;
    bool m_spaceStyle = false;
    QColor m_spaceFill;
    QImage m_image;
    QString m_imagePath;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    quint64 m_request = 0;
};

// Avatar rules for QML: AvatarKit.isImage(spec), AvatarKit.initialOf(name), AvatarKit.presets.
class AvatarKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList presets READ presets CONSTANT)

public:
    explicit AvatarKit(QObject *parent = nullptr) : QObject(parent) {}
    QStringList presets() const { return AvatarSpec::presets(); }
    Q_INVOKABLE static bool isImage(const QString &spec) { return AvatarSpec::isImage(spec); }
    Q_INVOKABLE static QString initialOf(const QString &name) { return AvatarSpec::initialOf(name); }
};

} // namespace orvane
