/*
 * Applies an application icon that matches the chosen accent and brightness, and reports which one
 * is current. A setAppIcon call is checked, reduced to an icon key, compared with the key applied
 * last, and only then turned into a picture, either a bundled resource or a tile drawn here. The
 * state kept between calls is that key and a flag telling whether anything was applied yet.
 */
#include "core/media/native/native_app_icon_channel.h"

#include "core/media/app_icon_service.h"
#include "core/media/media_types.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace orvane {

NativeAppIconChannel::NativeAppIconChannel(NativeAppIconOptions options) : m_options(std::move(options)) {}

QImage NativeAppIconChannel::drawIcon(quint32 hookRgb, bool dark, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The measures are shares of size, so the tile scales as a whole: at 256 the inset is 15.36,
    // the tile 225.28 wide and the disc radius 66.56.
    const qreal inset = size * 0.06;
    const QRectF tile(inset, inset, size - 2 * inset, size - 2 * inset);
    QPainterPath rounded;
    rounded.addRoundedRect(tile, size * 0.2, size * 0.2);
    painter.fillPath(rounded, dark ? QColor(0xFF1C1C22) : QColor(0xFFFFFFFF));
    const qreal r = size * 0.26;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(hookRgb | 0xFF000000u));
    painter.drawEllipse(tile.center(), r, r);
    painter.end();
    return image;
}

QCoro::Task<QVariant> NativeAppIconChannel::handle(QString method, QVariantMap args)
{
    if (method == QLatin1String("getStatus")) {
        // No home-screen icon to offer the user here: the window icon follows
        // the look through the frame's silent sync, so the appearance page
        // keeps its icon section hidden.
        co_return QVariantMap{
            {QStringLiteral("supported"), false},
            {QStringLiteral("silentAutoSync"), false},
            {QStringLiteral("currentIcon"), m_current},
        };
    }
    if (method != QLatin1String("setAppIcon"))
        notImplemented(AppIconService::channelName(), method);

    const auto accentId = variantString(args.value(QStringLiteral("accentId")));
    const auto hook = variantInteger(args.value(QStringLiteral("hookHex")));
    const QVariant isDark = args.value(QStringLiteral("isDark"));
    // hookHex must lie in 0 to 0xFFFFFF, which keeps the later cast to quint32 exact, and isDark
    // must be a real bool: a missing value or the number 1 is refused.
    if (!accentId || !hook || *hook < 0 || *hook > 0xFFFFFF || isDark.typeId() != QMetaType::Bool)
        throw PlatformException(QStringLiteral("BAD_ARGUMENT"));
    const bool dark = isDark.toBool();
    const QString key =
        AppIconService::iconKeyFor(AccentPreset::fromId(*accentId), dark ? Brightness::dark : Brightness::light);
    // The flag is needed because m_current starts with a name although nothing was set yet. The
    // key leaves hookHex out, so a call that changes only that colour is answered as unchanged.
    if (m_applied && key == m_current)
        co_return QVariantMap{{QStringLiteral("status"), QStringLiteral("unchanged")}};

    const QString bundled = QStringLiteral(":/orvane/app_icons/") + key + QStringLiteral(".png");
    const QIcon icon =
        QFile::exists(bundled) ? QIcon(bundled) : QIcon(QPixmap::fromImage(drawIcon(quint32(*hook), dark)));
    if (m_options.setIcon)
        m_options.setIcon(icon);
    else
        QGuiApplication::setWindowIcon(icon);
    // Stored after the icon is set, so a setter that throws leaves the old key and the next equal
    // request tries again.
    m_current = key;
    m_applied = true;
    co_return QVariantMap{{QStringLiteral("status"), QStringLiteral("applied")}};
}

std::shared_ptr<NativeAppIconChannel> registerNativeAppIconChannel(ChannelRegistry &registry,
                                                                   NativeAppIconOptions options)
{
    auto channel = std::make_shared<NativeAppIconChannel>(std::move(options));
    // The handler shares ownership, so the channel lives at least as long as the handler does.
    registry.setMethodHandler(AppIconService::channelName(), [channel](QString method, QVariantMap args) {
        return channel->handle(std::move(method), std::move(args));
    });
    return channel;
}

} // namespace orvane
