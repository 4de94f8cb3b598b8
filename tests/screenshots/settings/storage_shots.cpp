#include "storage_shots.h"

#include "features/attachments/api/attachment_repository.h"
#include "features/settings/api/settings_face.h"
#include "features/settings/application/cache_stocking_settings.h"
#include "features/settings/application/cloud_files_route.h"
#include "shared/design/motion/ambient_motion.h"
#include "support/fake_service/fake_storage.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::screenshots::storageshots {

namespace {

void fillCache(test::PageHarness &page)
{
    const QString dir = page.container().read(attachmentRepositoryProvider)->cacheDirectory();
    QDir().mkpath(dir);
    const struct {
        char digit;
        int kb;
        const char *name;
        const char *mime;
        const char *kind;
        bool thumb;
    } files[] = {
        {'1', 820, "看板截图.png", "image/png", "IMAGE", false},
        {'2', 1460, "现场照片.jpg", "image/jpeg", "IMAGE", false},
        {'3', 96, "语音 0:12.m4a", "audio/mp4", "VOICE", false},
        {'4', 54, "语音 0:07.m4a", "audio/mp4", "VOICE", false},
        {'5', 5120, "演示录屏.mp4", "video/mp4", "FILE", false},
        {'6', 310, "需求说明.pdf", "application/pdf", "FILE", false},
        {'7', 24, "", "image/jpeg", "IMAGE", true},
        {'8', 18, "", "image/jpeg", "IMAGE", true},
    };
    QJsonObject index;
    for (const auto &f : files) {
        const QString name = QString(64, QLatin1Char(f.digit)) + (f.thumb ? QStringLiteral(".thumb") : QString());
        QFile out(dir + QLatin1Char('/') + name);
        if (!out.open(QIODevice::WriteOnly))
            continue;
        out.write(QByteArray(f.kb * 1024, 'x'));
        out.close();
        QJsonObject entry{{"mimeType", f.mime},
                          {"mediaKind", f.kind},
                          {"byteSize", f.kb * 1024},
                          {"savedAt", "2026-12-20T08:00:00Z"}};
        if (*f.name)
            entry.insert(QStringLiteral("fileName"), QString::fromUtf8(f.name));
        index.insert(name, entry);
    }
    QFile i(dir + QStringLiteral("/cache_index.json"));
    if (i.open(QIODevice::WriteOnly))
        i.write(QJsonDocument(index).toJson());
}

} // namespace

void prepare(test::PageHarness &page)
{
    settings::registerSettingsProviders(page.container().registry());
    test::FakeAccount *me = page.signInWithDemo();
    if (!me)
        return;
    test::seedDemoStorage(page.service(), me->id);
    fillCache(page);
}

namespace {

// For one shot: motion off, so that the chart shows its levels at once and
// without sway (the same picture on every run); the gate comes back when the
// shot's window goes.
class StillChartShot : public QObject {
public:
    explicit StillChartShot(QObject *window) : QObject(window), m_motion(AmbientMotion::platformDisablesAnimations())
    {
        AmbientMotion::setPlatformDisablesAnimations(true);
    }
    ~StillChartShot() override { AmbientMotion::setPlatformDisablesAnimations(m_motion); }

private:
    bool m_motion;
};

void prepareChart(test::PageHarness &page, settings::StockingChartStyle style)
{
    new StillChartShot(&page.window());
    settings::CacheStockingSettings chart;
    chart.enabled = true;
    chart.skinStyle = style;
    chart.stockingColor = style == settings::StockingChartStyle::porcelain ? settings::StockingColorPreset::black
                                                                           : settings::StockingColorPreset::glossyNude;
    chart.plumpness = 0.35;
    settings::cacheStockingSettingsProvider.overrideIn(page.container(), [chart] {
        return std::make_unique<settings::CacheStockingSettingsController>(chart, false);
    });
    prepare(page);
}

} // namespace

void prepareChartPorcelain(test::PageHarness &page)
{
    prepareChart(page, settings::StockingChartStyle::porcelain);
}

void prepareChartSunlit(test::PageHarness &page)
{
    prepareChart(page, settings::StockingChartStyle::sunlit);
}

QVariantMap allFiles(test::PageHarness &page)
{
    try {
        const settings::CloudStorageOverview overview =
            test::runUntil(page.container().read(settings::cloudStorageRepositoryProvider)->getOverview());
        return {{QStringLiteral("route"), QVariant::fromValue(settings::allCloudFilesRoute(overview.breakdown))}};
    } catch (...) {
        return {};
    }
}

} // namespace orvane::screenshots::storageshots
