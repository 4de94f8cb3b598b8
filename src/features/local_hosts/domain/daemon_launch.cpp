#include "features/local_hosts/domain/daemon_launch.h"

namespace orvane::localhosts {

std::optional<QString> DaemonEnvironment::value(const QString &name) const
{
    for (const QString &entry : m_entries) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq > 0 && QStringView(entry).first(eq) == name)
            return entry.mid(eq + 1);
    }
    return std::nullopt;
}

std::optional<QString> DaemonEnvironment::valueIgnoringCase(const QString &lowerName) const
{
    for (const QString &entry : m_entries) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq > 0 && entry.first(eq).toLower() == lowerName)
            return entry.mid(eq + 1);
    }
    return std::nullopt;
}

QString parentPath(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash > 0)
        return path.first(slash);
    return path.startsWith(u'/') ? QStringLiteral("/") : QString();
}

QString joinPath(const QStringList &parts)
{
    QStringList kept;
    bool first = true;
    for (QString part : parts) {
        if (part.isEmpty())
            continue;
        if (!first) {
            while (part.startsWith(u'/'))
                part.remove(0, 1);
        }
        while (part.size() > 1 && part.endsWith(u'/'))
            part.chop(1);
        first = false;
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(u'/');
}

namespace {

struct BundleFolders {
    QString executable; // the folder of the running program
    QString contents;   // its parent: a bundle's Contents folder
};

BundleFolders bundleFolders(const QString &executablePath)
{
    BundleFolders folders;
    folders.executable = parentPath(executablePath);
    folders.contents = parentPath(folders.executable);
    return folders;
}

// The trimmed value of an override variable when it names an existing file.
std::optional<QString> usableOverride(const std::optional<QString> &value, const FileExists &exists)
{
    if (!value)
        return std::nullopt;
    const QString trimmed = value->trimmed();
    if (trimmed.isEmpty() || !exists(trimmed))
        return std::nullopt;
    return trimmed;
}

std::optional<QString> firstExisting(const QStringList &candidates, const FileExists &exists)
{
    for (const QString &candidate : candidates) {
        if (exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<QString> entryScript(const QString &package, const std::optional<QString> &override,
                                   const QString &currentDirectory, const QString &executablePath,
                                   const FileExists &exists, WorkingFolderSearch workingFolder)
{
    if (auto chosen = usableOverride(override, exists))
        return chosen;
    const BundleFolders folders = bundleFolders(executablePath);
    const QStringList tail{package, QStringLiteral("dist"), QStringLiteral("index.js")};
    QStringList candidates;
    // An empty folder would leave a path relative to the current folder:
    // that is the working-folder search, allowed only below.
    if (!folders.contents.isEmpty())
        candidates.append(joinPath(QStringList{folders.contents, QStringLiteral("Resources")} + tail));
    if (!folders.executable.isEmpty())
        candidates.append(joinPath(QStringList{folders.executable} + tail));
    if (workingFolder == WorkingFolderSearch::Search) {
        candidates.append(joinPath(QStringList{currentDirectory, QStringLiteral("packages")} + tail));
        candidates.append(joinPath(
            QStringList{currentDirectory, QStringLiteral(".."), QStringLiteral(".."), QStringLiteral("packages")} +
            tail));
    }
    return firstExisting(candidates, exists);
}

} // namespace

QString resolveDesktopNodeBinary(const DaemonEnvironment &environment, const QString &executablePath,
                                 const FileExists &exists)
{
    if (auto chosen = usableOverride(environment.value(QStringLiteral("ORVANE_NODE_BIN")), exists))
        return *chosen;
    const BundleFolders folders = bundleFolders(executablePath);
    QStringList candidates;
    if (!folders.contents.isEmpty())
        candidates.append(joinPath(
            {folders.contents, QStringLiteral("Resources"), QStringLiteral("runtime"), QStringLiteral("node")}));
    if (!folders.executable.isEmpty())
        candidates.append(joinPath({folders.executable, QStringLiteral("runtime"), QStringLiteral("node")}));
    const QString home = environment.value(QStringLiteral("HOME")).value_or(QString()).trimmed();
    if (!home.isEmpty())
        candidates.append(home + QStringLiteral("/.local/bin/node"));
    candidates << QStringLiteral("/opt/homebrew/bin/node") << QStringLiteral("/usr/local/bin/node")
               << QStringLiteral("/usr/bin/node");
    return firstExisting(candidates, exists).value_or(QStringLiteral("node"));
}

std::optional<QString> resolveDesktopBridgeEntryScript(const QString &currentDirectory,
                                                       const DaemonEnvironment &environment,
                                                       const QString &executablePath, const FileExists &exists,
                                                       WorkingFolderSearch workingFolder)
{
    return entryScript(QStringLiteral("local-agent-bridge"),
                       environment.value(QStringLiteral("ORVANE_LOCAL_BRIDGE_ENTRY")), currentDirectory, executablePath,
                       exists, workingFolder);
}

std::optional<QString> resolveDesktopMcpEntryScript(const QString &currentDirectory,
                                                    const DaemonEnvironment &environment, const QString &executablePath,
                                                    const FileExists &exists, WorkingFolderSearch workingFolder)
{
    // A set ORVANE_MCP_ENTRY_PATH decides, even blank (then no override
    // applies); only an unset one lets ORVANE_MCP_ENTRY speak.
    std::optional<QString> override = environment.value(QStringLiteral("ORVANE_MCP_ENTRY_PATH"));
    if (!override)
        override = environment.value(QStringLiteral("ORVANE_MCP_ENTRY"));
    return entryScript(QStringLiteral("mcp-server"), override, currentDirectory, executablePath, exists, workingFolder);
}

QString buildDesktopDaemonPath(const DaemonEnvironment &environment, const QString &runtimePath,
                               const LinkResolver &resolveLinks)
{
    QStringList folders;
    const auto add = [&folders](const QString &folder) {
        const QString trimmed = folder.trimmed();
        if (!trimmed.isEmpty() && !folders.contains(trimmed))
            folders.append(trimmed);
    };
    if (runtimePath.contains(u'/')) {
        add(parentPath(runtimePath));
        try {
            const QString resolved = resolveLinks(runtimePath);
            if (resolved != runtimePath)
                add(parentPath(resolved));
        } catch (...) {
            // no resolved folder then
        }
    }
    const std::optional<QString> home = environment.value(QStringLiteral("HOME"));
    if (home && !home->trimmed().isEmpty()) {
        for (const char *tail :
             {"/.local/bin", "/.npm-global/bin", "/.pnpm-global/bin", "/.antigravity/antigravity/bin"})
            add(home->trimmed() + QLatin1String(tail));
    }
    for (const char *folder : {"/Applications/Antigravity.app/Contents/Resources/app/bin", "/opt/homebrew/bin",
                               "/usr/local/bin", "/usr/bin", "/bin"})
        add(QLatin1String(folder));
    if (const std::optional<QString> existing = environment.valueIgnoringCase(QStringLiteral("path"))) {
        for (const QString &entry : existing->split(u':'))
            add(entry);
    }
    return folders.join(u':');
}

} // namespace orvane::localhosts
