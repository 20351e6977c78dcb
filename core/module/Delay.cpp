/*
 * Sleeps in slices of at most 20 ms, asking for a stop before each and once more at the end.
 */
#include "core/module/Delay.h"

#include <QElapsedTimer>
#include <QThread>

bool Delay(int ms, const std::function<bool()>& stopRequested) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (stopRequested && stopRequested()) return false;
        QThread::msleep(std::min<qint64>(20, ms - timer.elapsed()));
    }
    return !(stopRequested && stopRequested());
}
