// What a typical run of the client's writers leaves under HOME: every folder
// owner-only (700), every file too (600), whatever the process's umask.
#include "app/single_instance.h"
#include "core/storage/app_paths.h"
#include "core/storage/ui_prefs.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/attachments/data/attachment_cache.h"
#include "shared/widgets/tour/orvane_tour.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDirIterator>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvane;
using namespace orvane::test;

TEST(PrivateModesTest, EveryFileAndFolderTheWritersLeaveIsOwnerOnly)
{
    const mode_t previous = ::umask(022); // the usual default: 644 files, 755 folders
    {
        TempHome home;
        ASSERT_TRUE(AppPaths::ensureAppSupportDirectory());
        SingleInstance instance(home.appDir());
        ASSERT_EQ(instance.acquire(), SingleInstance::Outcome::First);
        TourRecord::record(QStringLiteral("v19-core-tour"));
        runUntil(UiPrefs::writeThemeMode(ThemeMode::dark));
        UiPrefs::flush();

        AttachmentRepository repo(nullptr, nullptr, AppConfig::parse("https://api.example.cn/api/v1"),
                                  QStringLiteral("u1"));
        const QString work = repo.workDirectory();
        const QString digest(64, QLatin1Char('a'));
        writeFile(repo.cacheDirectory() + QLatin1Char('/') + digest, "x");
        ::chmod(QFile::encodeName(repo.cacheDirectory() + QLatin1Char('/') + digest).constData(), 0600);
        recordCachedFile(repo.cacheDirectory(), {digest, AttachmentVariant::original, "a", "text/plain", "FILE", "s"},
                         Instant(std::chrono::seconds(1770000000)));

        EXPECT_EQ(fileMode(work), 0700);
        EXPECT_EQ(fileMode(home.appDir() + QStringLiteral("/client.lock")), 0600);
        EXPECT_EQ(fileMode(home.appDir() + QStringLiteral("/tours.json")), 0600);
        int seen = 0;
        QDirIterator it(home.appDir(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            if (info.isSymLink())
                continue;
            ++seen;
            EXPECT_EQ(fileMode(path), info.isDir() ? 0700 : 0600) << path.toStdString();
        }
        EXPECT_GE(seen, 6);
    }
    ::umask(previous);
}
