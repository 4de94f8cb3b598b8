#pragma once

// Where the host daemon comes from and what it runs under: the Node runtime,
// the bridge and MCP entry scripts, and the search path the daemon and its
// engines look up command-line tools in. Pure functions over the
// environment, the paths they start from and an existence test, so that
// every layout can be checked without a file system.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace orvane::localhosts {

// An environment as the process received it: "NAME=value" entries in their
// order, so that "the first variable named path in any case" means what it
// says.
class DaemonEnvironment {
public:
    DaemonEnvironment() = default;
    explicit DaemonEnvironment(QStringList entries) : m_entries(std::move(entries)) {}

    // The value of the first entry named exactly `name`; nothing when unset.
    std::optional<QString> value(const QString &name) const;
    // The value of the first entry whose name, lower-cased, is `lowerName`.
    std::optional<QString> valueIgnoringCase(const QString &lowerName) const;
    const QStringList &entries() const { return m_entries; }

private:
    QStringList m_entries;
};

using FileExists = std::function<bool(const QString &path)>;
// Resolves symbolic links of an existing file; may throw, which counts as no
// answer.
using LinkResolver = std::function<QString(const QString &path)>;

// Whether the fallbacks below the current folder are searched: a development
// checkout keeps its scripts there, an installed client must not run
// whatever script a folder it was started from holds.
enum class WorkingFolderSearch { Skip, Search };

// "/"-separated paths: the folder holding `path` ("/" for a path at the
// root, empty for a bare name), and parts joined with single separators.
QString parentPath(QString path);
QString joinPath(const QStringList &parts);

// The runtime to execute; "node" (found through the system's search path)
// when nothing else is there.
QString resolveDesktopNodeBinary(const DaemonEnvironment &environment, const QString &executablePath,
                                 const FileExists &exists);

std::optional<QString> resolveDesktopBridgeEntryScript(const QString &currentDirectory,
                                                       const DaemonEnvironment &environment,
                                                       const QString &executablePath, const FileExists &exists,
                                                       WorkingFolderSearch workingFolder);

std::optional<QString> resolveDesktopMcpEntryScript(const QString &currentDirectory,
                                                    const DaemonEnvironment &environment, const QString &executablePath,
                                                    const FileExists &exists, WorkingFolderSearch workingFolder);

// The PATH value for the daemon: the runtime's folders, the user's tool
// folders, the usual system folders, then the existing search path, each
// once in its first place.
QString buildDesktopDaemonPath(const DaemonEnvironment &environment, const QString &runtimePath,
                               const LinkResolver &resolveLinks);

} // namespace orvane::localhosts
