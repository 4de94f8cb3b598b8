#include "core/storage/app_paths.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

TEST(AppPathsTest, SafeUserIdGivesEveryIdItsOwnName)
{
    struct Case {
        QString id;
        const char *safe;
    };
    const Case cases[] = {
        {QStringLiteral("u-1.A_z9"), "u-1.A_z9"},
        {QStringLiteral("a/b"), "a%2Fb"},
        {QStringLiteral("a:b"), "a%3Ab"},
        {QStringLiteral("a_b"), "a_b"},
        {QStringLiteral("a%2Fb"), "a%252Fb"},
        {QStringLiteral("../x"), "..%2Fx"},
        {QStringLiteral("用户 1"), "%u7528%u6237%201"},
        {QStringLiteral("..."), "..."},
        {QStringLiteral("._"), "._"},
    };
    QSet<QString> names;
    for (const Case &c : cases) {
        EXPECT_EQ(AppPaths::safeUserId(c.id), QLatin1String(c.safe)) << c.id.toStdString();
        names.insert(AppPaths::safeUserId(c.id));
    }
    EXPECT_EQ(names.size(), qsizetype(std::size(cases))) << "two ids share a name";
    // The earlier names, which are still found.
    EXPECT_EQ(AppPaths::legacySafeUserId(QStringLiteral("a/b:c")), "a_b_c");
    EXPECT_EQ(AppPaths::legacySafeUserId(QStringLiteral("用户 1")), "___1");
}

// What an earlier version kept under the shared name is taken over by the
// user's own name on first use; a user whose name did not change keeps its
// folder, and one that already has its own name ignores the earlier one.
TEST_F(TempHomeTest, EarlierUserNamesAreTakenOverOnFirstUse)
{
    const QString root = AppPaths::localHostRootDirectory();
    writeFile(root + QStringLiteral("/a_b/state"), "of a/b");
    const QString dir = AppPaths::localHostUserDirectory(QStringLiteral("a/b"));
    EXPECT_EQ(dir, root + QStringLiteral("/a%2Fb"));
    EXPECT_EQ(readFile(dir + QStringLiteral("/state")), "of a/b");
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/a_b")));
    // The next user whose earlier name was the same starts anew.
    EXPECT_FALSE(QFileInfo::exists(AppPaths::localHostUserDirectory(QStringLiteral("a:b"))));
    EXPECT_EQ(readFile(AppPaths::localHostUserDirectory(QStringLiteral("a/b")) + QStringLiteral("/state")), "of a/b");

    writeFile(root + QStringLiteral("/x_y/state"), "earlier");
    writeFile(root + QStringLiteral("/x%3Ay/state"), "current");
    EXPECT_EQ(readFile(AppPaths::localHostUserDirectory(QStringLiteral("x:y")) + QStringLiteral("/state")), "current");
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/x_y/state")));

    // A file, as a user's drafts are kept.
    writeFile(root + QStringLiteral("/m_n.json"), "{}");
    EXPECT_EQ(AppPaths::userScopedPath(root + QLatin1Char('/'), QStringLiteral("m n"), QStringLiteral(".json")),
              root + QStringLiteral("/m%20n.json"));
    EXPECT_EQ(readFile(root + QStringLiteral("/m%20n.json")), "{}");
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
    EXPECT_EQ(AppPaths::localHostUserDirectory("a/b"), home.appDir() + "/local_host/a%2Fb");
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
