#include "core/storage/app_paths.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

TEST(AppPathsTest, SafeUserId)
{
    EXPECT_EQ(AppPaths::safeUserId("u-1.A_z9"), "u-1.A_z9");
    EXPECT_EQ(AppPaths::safeUserId("a/b:c"), "a_b_c");
    EXPECT_EQ(AppPaths::safeUserId("../x"), ".._x");
    EXPECT_EQ(AppPaths::safeUserId("用户 1"), "___1");
    EXPECT_EQ(AppPaths::safeUserId("..."), "...");
    EXPECT_EQ(AppPaths::safeUserId("._"), "._");
}

TEST_F(TempHomeTest, SafeUserIdIsNeverAPathStep)
{
    for (const QString &id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        const QString safe = AppPaths::safeUserId(id);
        EXPECT_EQ(safe, QLatin1Char('%') + id);
        // The folder named after it is a new folder inside its parent.
        const QString dir = AppPaths::localHostUserDirectory(id);
        EXPECT_EQ(QFileInfo(dir).dir().absolutePath(), QDir(AppPaths::localHostRootDirectory()).absolutePath());
        EXPECT_NE(QDir::cleanPath(dir), QDir::cleanPath(AppPaths::localHostRootDirectory()));
        EXPECT_NE(QDir::cleanPath(dir), QDir::cleanPath(AppPaths::appSupportDirectory()));
    }
    // Distinct from every id that was already safe: those never hold "%".
    EXPECT_NE(AppPaths::safeUserId(".."), AppPaths::safeUserId("%.."));
}

TEST_F(TempHomeTest, PathsAreUnderTheApplicationFolder)
{
    EXPECT_EQ(AppPaths::appSupportDirectory(), home.appDir());
    EXPECT_EQ(AppPaths::logFilePath(), home.appDir() + "/logs/client.log");
    EXPECT_EQ(AppPaths::sessionFilePath(), home.appDir() + "/session.json");
    EXPECT_EQ(AppPaths::offlineCacheDirectory(), home.appDir() + "/offline_cache.json.d");
    EXPECT_EQ(AppPaths::localHostUserDirectory("a/b"), home.appDir() + "/local_host/a_b");
    ASSERT_TRUE(AppPaths::ensureAppSupportDirectory());
    EXPECT_EQ(fileMode(home.appDir()), 0700);
}

TEST(AppPathsNoHome, HomeDirectoryFailsWithStateError)
{
    const QByteArray saved = qgetenv("HOME");
    qputenv("HOME", "");
    try {
        AppPaths::homeDirectory();
        ADD_FAILURE() << "no failure";
    } catch (const StateError &e) {
        EXPECT_EQ(e.message(), "无法确定用户主目录：HOME 环境变量为空");
    }
    EXPECT_FALSE(AppPaths::ensureAppSupportDirectory());
    qputenv("HOME", saved);
}
