#include "features/local_hosts/domain/daemon_launch.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace orvane::localhosts;

namespace {

FileExists existing(QStringList files)
{
    return [files = QSet<QString>(files.begin(), files.end())](const QString &path) { return files.contains(path); };
}

const QString kBundleExe = QStringLiteral("/Applications/App.app/Contents/MacOS/App");
const QString kLinuxExe = QStringLiteral("/opt/orvane/bin/orvane-client");

} // namespace

TEST(DaemonLaunchPaths, ParentAndJoinFollowTheirRules)
{
    const struct {
        QString path, parent;
    } parents[] = {
        {"/", "/"},   {"/usr//", "/"}, {"node", ""}, {"/a/b/", "/a"}, {"/usr/bin/node", "/usr/bin"},
        {"a/b", "a"}, {"", ""},
    };
    for (const auto &c : parents)
        EXPECT_EQ(parentPath(c.path), c.parent) << c.path.toStdString();

    EXPECT_EQ(joinPath({"/root/", "/Resources", "runtime/"}), "/root/Resources/runtime");
    EXPECT_EQ(joinPath({"", "a", "", "//b//", "/"}), "a/b");
    EXPECT_EQ(joinPath({"cwd", "..", "..", "packages"}), "cwd/../../packages");
}

TEST(DaemonLaunchNode, OverrideThenBundleThenUserThenSystemThenBareName)
{
    const struct {
        const char *name;
        QStringList env;
        QString exe;
        QStringList files;
        QString expected;
    } cases[] = {
        {"override wins", {"ORVANE_NODE_BIN= /x/node "}, kBundleExe, {"/x/node", "/usr/bin/node"}, "/x/node"},
        {"missing override ignored", {"ORVANE_NODE_BIN=/gone/node"}, kBundleExe, {"/usr/bin/node"}, "/usr/bin/node"},
        {"bundle resources first",
         {},
         kBundleExe,
         {"/Applications/App.app/Contents/Resources/runtime/node", "/Applications/App.app/Contents/MacOS/runtime/node"},
         "/Applications/App.app/Contents/Resources/runtime/node"},
        {"then beside the program",
         {},
         kBundleExe,
         {"/Applications/App.app/Contents/MacOS/runtime/node"},
         "/Applications/App.app/Contents/MacOS/runtime/node"},
        {"the user's own",
         {"HOME= /home/u "},
         kLinuxExe,
         {"/home/u/.local/bin/node", "/usr/bin/node"},
         "/home/u/.local/bin/node"},
        {"blank HOME skipped",
         {"HOME=  "},
         kLinuxExe,
         {"/.local/bin/node", "/usr/local/bin/node"},
         "/usr/local/bin/node"},
        {"nothing found", {"ORVANE_NODE_BIN=/gone"}, kLinuxExe, {}, "node"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(resolveDesktopNodeBinary(DaemonEnvironment(c.env), c.exe, existing(c.files)), c.expected) << c.name;
}

TEST(DaemonLaunchScripts, BridgeAndMcpSearchTheWorkingFolderOnlyWhenAsked)
{
    const QString cwd = QStringLiteral("/work/app");
    const QString devBridge = QStringLiteral("/work/app/packages/local-agent-bridge/dist/index.js");
    const QString upBridge = QStringLiteral("/work/app/../../packages/local-agent-bridge/dist/index.js");
    const QString bundled = QStringLiteral("/Applications/App.app/Contents/Resources/local-agent-bridge/dist/index.js");

    const auto bridge = [&](QStringList env, QStringList files, WorkingFolderSearch search) {
        return resolveDesktopBridgeEntryScript(cwd, DaemonEnvironment(env), kBundleExe, existing(files), search);
    };
    EXPECT_EQ(bridge({}, {bundled, devBridge}, WorkingFolderSearch::Search), bundled);
    EXPECT_EQ(bridge({}, {devBridge}, WorkingFolderSearch::Search), devBridge);
    EXPECT_EQ(bridge({}, {upBridge}, WorkingFolderSearch::Search), upBridge);
    // An installed client never runs a script some folder it was started in holds.
    EXPECT_EQ(bridge({}, {devBridge, upBridge}, WorkingFolderSearch::Skip), std::nullopt);
    EXPECT_EQ(bridge({"ORVANE_LOCAL_BRIDGE_ENTRY=/b/index.js"}, {"/b/index.js", bundled}, WorkingFolderSearch::Skip),
              "/b/index.js");
    EXPECT_EQ(bridge({"ORVANE_LOCAL_BRIDGE_ENTRY=/gone.js"}, {}, WorkingFolderSearch::Search), std::nullopt);

    // A program without a folder leaves no relative candidate behind either.
    EXPECT_EQ(resolveDesktopBridgeEntryScript(cwd, {}, QStringLiteral("orvane"),
                                              existing({"local-agent-bridge/dist/index.js"}),
                                              WorkingFolderSearch::Skip),
              std::nullopt);

    const QString devMcp = QStringLiteral("/work/app/packages/mcp-server/dist/index.js");
    const auto mcp = [&](QStringList env, QStringList files) {
        return resolveDesktopMcpEntryScript(cwd, DaemonEnvironment(env), kBundleExe, existing(files),
                                            WorkingFolderSearch::Search);
    };
    EXPECT_EQ(mcp({"ORVANE_MCP_ENTRY=/m.js"}, {"/m.js", devMcp}), "/m.js");
    EXPECT_EQ(mcp({"ORVANE_MCP_ENTRY_PATH=/p.js", "ORVANE_MCP_ENTRY=/m.js"}, {"/p.js", "/m.js"}), "/p.js");
    // A blank ORVANE_MCP_ENTRY_PATH still decides: no override, the candidates are searched.
    EXPECT_EQ(mcp({"ORVANE_MCP_ENTRY_PATH=  ", "ORVANE_MCP_ENTRY=/m.js"}, {"/m.js", devMcp}), devMcp);
    EXPECT_EQ(mcp({}, {}), std::nullopt);
}

TEST(DaemonLaunchPath, RuntimeFoldersUserFoldersSystemThenExistingEachOnce)
{
    const auto links = [](const QString &path) {
        if (path == "/opt/homebrew/bin/node")
            return QStringLiteral("/opt/homebrew/Cellar/node/22/bin/node");
        if (path == "/broken/node")
            throw std::runtime_error("loop");
        return path;
    };
    const QString path =
        buildDesktopDaemonPath(DaemonEnvironment({"HOME=/home/u", "Path= /usr/bin :: /custom", "PATH=/ignored"}),
                               "/opt/homebrew/bin/node", links);
    EXPECT_EQ(path, "/opt/homebrew/bin:/opt/homebrew/Cellar/node/22/bin:/home/u/.local/bin:/home/u/.npm-global/bin:"
                    "/home/u/.pnpm-global/bin:/home/u/.antigravity/antigravity/bin:"
                    "/Applications/Antigravity.app/Contents/Resources/app/bin:/usr/local/bin:/usr/bin:/bin:/custom");

    // A bare name adds no folder; a failing link resolver only skips the resolved folder; no HOME, no user folders.
    EXPECT_EQ(
        buildDesktopDaemonPath(DaemonEnvironment({"PATH=/x"}), "node", links),
        "/Applications/Antigravity.app/Contents/Resources/app/bin:/opt/homebrew/bin:/usr/local/bin:/usr/bin:/bin:/x");
    EXPECT_TRUE(buildDesktopDaemonPath({}, "/broken/node", links).startsWith("/broken:/Applications/"));
}
