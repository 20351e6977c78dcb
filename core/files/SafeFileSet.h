#pragma once
// Several new files that take their places in one folder together, or not at all (the pages of
// an HTML export). They are written into a scratch folder beside their targets, named and locked
// like SafeFile's temporaries, so that a process killed half-way leaves the old files as they
// were and its scratch folder is removed at the next save into that folder. Every write is
// checked, every file synced before it is renamed into place, then the folder is synced.
// The first file is the entry to the others (page 1 of an HTML export): it is moved last, so a
// process killed while the files are moved leaves the old entry in place. A name that is a
// symbolic link is followed under the same rule as SafeFile's (WriteTarget.h).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

class SafeFileSet {
public:
    // `firstTarget`: the first of the files; all of them go into its folder.
    explicit SafeFileSet(const QString& firstTarget);
    ~SafeFileSet();  // not committed: scratch folder removed, targets untouched
    SafeFileSet(const SafeFileSet&) = delete;
    SafeFileSet& operator=(const SafeFileSet&) = delete;

    bool Open();  // false: ErrorString() says why
    // Writes the whole new content of the file `name` (a plain name in the targets' folder).
    bool Add(const QString& name, QByteArrayView bytes);
    // Moves every file added into place and syncs the folder; false leaves what was not moved.
    bool Commit();
    void Discard();  // removes the temporary; the target stays as it was
    QString ErrorString() const { return error_; }
    // The target that the first failure was about (empty when it was about the set as a whole).
    QString FailedPath() const { return failedPath_; }

private:
    bool Fail(int error);
    bool Fail(const QString& reason);
    bool FailAt(const QByteArray& target, const QString& reason);

    struct Entry {
        QByteArray name;    // in the scratch folder
        QByteArray target;  // the file it replaces
    };

    QString folder_;
    QString firstName_;
    QByteArray scratch_;
    std::vector<Entry> entries_;
    QString error_;
    QString failedPath_;
    int lock_ = -1;
};
