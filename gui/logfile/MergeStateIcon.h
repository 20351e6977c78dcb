#pragma once
// The four state pictures of the merge window's file list, painted here so that they scale
// cleanly: added (a hollow grey ring), good (a green disc with a tick), differs (an amber
// triangle with "!"), faulty (a red disc with a cross).
#include <QIcon>

#include "core/logfile/LogFileMerge.h"

namespace MergeStateIcon {
QIcon For(MergeFileState state);
}  // namespace MergeStateIcon
