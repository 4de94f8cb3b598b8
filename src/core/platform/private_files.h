#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <span>

namespace orvane {

// File-system primitives for the client's own files. Everything the client
// keeps is personal data: folders are created mode 700, files mode 600.

// Creates the folder and any missing parents, each new one mode 700; an
// existing folder given directly is also set to 700. Returns false and sets
// *error on failure.
bool ensurePrivateDir(const QString &path, QString *error = nullptr);

// Writes bytes to path + ".tmp" (mode 600), flushes it to disk, renames it
// over path in one step and syncs the folder, so a crash or a power cut leaves
// either the old or the new content.
// Creates the parent folder (mode 700) when missing.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Writes the parts, in order, to path + ".tmp" (mode 600), optionally syncs
// it to disk, and renames it over path; with sync, the folder is synced after
// the rename so that the new name survives a power cut. The temporary file is
// removed on failure. The folder must exist. Safe to call from a worker thread.
bool replaceFileViaTemp(const QString &path, std::initializer_list<QByteArrayView> parts, bool sync,
                        QString *error = nullptr);
// The same for a text kept in many pieces (written as they are, never joined).
bool replaceFileViaTemp(const QString &path, std::span<const QByteArrayView> parts, bool sync,
                        QString *error = nullptr);

// The same with sync, for a large file replaced often: the version it
// replaces is kept as path + ".spare" (mode 600), and the next write reuses
// that file's blocks for its temporary file (written over, then cut to
// size), so the file system neither allocates nor frees blocks at each write.
// A spare that is another name of the target is never written over. The
// folder must exist. Safe to call from a worker thread.
bool replaceFileReusingSpare(const QString &path, std::span<const QByteArrayView> parts, QString *error = nullptr);

// Sets an open file to mode 600 (an older file of that name may have had
// other permissions), writes the parts to it in order, retrying interrupted
// writes, and with sync flushes it to disk. Returns false at the first step
// that fails, leaving the reason in errno.
bool writePrivateFd(int fd, std::initializer_list<QByteArrayView> parts, bool sync);
bool writePrivateFd(int fd, std::span<const QByteArrayView> parts, bool sync);

// Sets owner-only permissions (0600 for files, 0700 for folders) on an existing path.
bool restrictToOwner(const QString &path, QString *error = nullptr);

} // namespace orvane
