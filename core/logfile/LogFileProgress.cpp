/*
 * Widens the reporting step as files grow: 1000 gives 1, 1001 gives 10.
 */
#include "core/logfile/LogFileProgress.h"

qint64 LogFileProgressStep(qint64 announced) {
    if (announced > 100000) return 1000;
    if (announced > 10000) return 100;
    if (announced > 1000) return 10;
    return 1;
}
