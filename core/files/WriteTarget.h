#pragma once
// The file that a write to a path replaces. A path that is a symbolic link stays a link: the end
// of its chain is replaced. A link is followed only as the kernel's protected_symlinks would
// follow it: outside a sticky world-writable folder (such as /tmp), or when the link belongs to
// the writer or to the folder's owner. Another user's link planted in a shared folder could
// otherwise make us replace a file of theirs choosing.
#include <sys/types.h>
#include <QByteArray>
#include <QString>

struct WriteTarget {
    bool ok = false;
    QByteArray path;  // absolute, the file to replace (it may not exist yet)
    QString error;    // why not, for messages
};

WriteTarget ResolveWriteTarget(const QString& path);

// The rule for one link: `folderMode` and `folderOwner` of the folder that holds it.
bool MayFollowLink(uid_t linkOwner, mode_t folderMode, uid_t folderOwner, uid_t caller);
