#include "settings/cache_shots.h"

#include "core/platform/platform_channels.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/attachments/data/attachment_cache.h"
#include "features/settings/api/settings_face.h"
#include "support/page/page_harness.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace orvane::screenshots {

namespace {

QByteArray picture(int w, int h, int hue)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient ground(0, 0, w, h);
    ground.setColorAt(0, QColor::fromHsv(hue, 120, 235));
    ground.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 200, 150));
    painter.fillRect(image.rect(), ground);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 110));
    painter.drawEllipse(QPointF(w * 0.7, h * 0.35), w * 0.18, w * 0.18);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawRect(QRectF(0, h * 0.72, w, h * 0.28));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString put(const QString &dir, const QByteArray &bytes, const QString &fileName, const QString &mime,
            const QString &kind, Instant savedAt)
{
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    QFile file(dir + QLatin1Char('/') + sha);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    file.close();
    recordCachedFile(dir, {sha, AttachmentVariant::original, fileName, mime, kind, QStringLiteral("orv-demo")},
                     savedAt);
    return sha;
}

// The host's voice calls, answered as a player that started.
QCoro::Task<QVariant> answerVoice(QString, QVariantMap)
{
    co_return QVariant();
}

QString newestClip;

} // namespace

void prepareCachePages(test::PageHarness &page)
{
    settings::registerSettingsProviders(page.container().registry());
    page.signIn();
    const QString dir = page.container().read(attachmentRepositoryProvider)->cacheDirectory();
    QDir().mkpath(dir);
    Instant at = Instant(std::chrono::seconds(1767000000));
    const auto next = [&at] { return at += std::chrono::hours(7); };
    const int sizes[][2] = {{640, 480}, {360, 640}, {800, 800}, {640, 400}, {480, 640}, {720, 480}};
    for (int i = 0; i < 11; ++i) {
        const int *s = sizes[i % 6];
        put(dir, picture(s[0], s[1], (i * 37) % 360), QStringLiteral("现场照片-%1.png").arg(i + 1),
            QStringLiteral("image/png"), QStringLiteral("IMAGE"), next());
    }
    put(dir, QByteArray("not a picture at all"), QStringLiteral("损坏的图片.png"), QStringLiteral("image/png"),
        QStringLiteral("IMAGE"), next());
    for (int i = 0; i < 3; ++i) {
        newestClip = put(dir, QByteArray(2400 + 900 * i, char('a' + i)), QStringLiteral("语音-%1.wav").arg(i + 1),
                         QStringLiteral("audio/wav"), QStringLiteral("FILE"), next());
    }
    ChannelRegistry::instance().setMethodHandler(QStringLiteral("orvane/media"), answerVoice);
}

QVariantMap cacheImagePageProperties(test::PageHarness &)
{
    return {{QStringLiteral("category"), QStringLiteral("image")}};
}

QVariantMap cacheVoicePageProperties(test::PageHarness &)
{
    return {{QStringLiteral("category"), QStringLiteral("voice")}, {QStringLiteral("playing"), newestClip}};
}

} // namespace orvane::screenshots
