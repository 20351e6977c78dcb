/*
 * Walks a path link by link until it reaches something that is not a symbolic link, and returns
 * that as the file to replace. Before a link is read, its owner is checked against the mode and
 * owner of the folder that holds it. An empty path, a refused link, a failed read or too long a
 * chain leaves ok false and puts a message in error.
 */
#include "core/files/WriteTarget.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "core/files/PosixFile.h"

namespace {
// As many links as the kernel follows in one path before it gives up with ELOOP.
constexpr int MaxLinks = 40;

// "/tmp/x" gives "/tmp". For "/x" the slash is at 0 and left(0) would be empty, so the root is
// returned.
QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}
}  // namespace

bool MayFollowLink(uid_t linkOwner, mode_t folderMode, uid_t folderOwner, uid_t caller) {
    // Both bits are needed: mode 1777 counts as shared, 0777 without the sticky bit does not.
    const bool shared = (folderMode & S_ISVTX) && (folderMode & S_IWOTH);
    return !shared || linkOwner == caller || linkOwner == folderOwner;
}

WriteTarget ResolveWriteTarget(const QString& path) {
    WriteTarget result;
    if (path.isEmpty()) {
        result.error = PosixFile::ErrorText(ENOENT);
        return result;
    }
    QByteArray current = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    for (int followed = 0;; ++followed) {
        const PosixFile::Status status = PosixFile::StatusOf(current, false);
        if (!status.symlink) {
            result.ok = true;
            result.path = current;
            return result;
        }
        // Checked only after a link was found: 40 links may be followed, and a 41st fails.
        if (followed == MaxLinks) {
            result.error = PosixFile::ErrorText(ELOOP);
            return result;
        }
        const QByteArray folder = FolderOf(current);
        const PosixFile::Status holder = PosixFile::StatusOf(folder, true);
        if (!MayFollowLink(status.owner, holder.mode, holder.owner, PosixFile::CallerId())) {
            result.error = QStringLiteral(
                               "%1 is a symbolic link of another user in a shared folder; it is "
                               "not followed")
                               .arg(QFile::decodeName(current));
            return result;
        }
        QByteArray next;
        if (!PosixFile::ReadLink(current, next)) {
            // errno must be read before any other call can change it.
            result.error = PosixFile::ErrorText(errno);
            return result;
        }
        // A relative target counts from the link's own folder: "../c" in "/a/b" becomes
        // "/a/b/../c", then "/a/c".
        if (!next.startsWith('/')) next = folder + '/' + next;
        current = QFile::encodeName(QDir::cleanPath(QFile::decodeName(next)));
    }
}
