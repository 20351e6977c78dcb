#pragma once
// Watches every fsync() this test program makes: the test binary's own fsync stands in for the C
// library's, tells the watcher which file or folder is being synced, then syncs it.
#include <QString>
#include <functional>

namespace SyncWatch {
// `watcher` gets the synced path and whether it is a folder; an empty function stops watching.
void Set(std::function<void(const QString& path, bool folder)> watcher);
}  // namespace SyncWatch
