#pragma once
// The local files of a drag and drop, in the order the file manager gives them.
#include <QStringList>

class QMimeData;

QStringList DroppedFiles(const QMimeData* data);
