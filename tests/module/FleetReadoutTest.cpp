// FleetReadout at a port where nothing listens: each module ends at once, so the order of its
// signals and the hand-over of its results show.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTcpServer>
#include <QThread>
#include <atomic>
#include <map>

#include "core/module/FleetReadout.h"
#include "core/module/LinkFailureReason.h"

namespace {

// Drives whole fleets whose modules all refuse the connection, so what is left to see is how the
// workers are scheduled and their results passed on. The module list repeats one local port that
// was free a moment before. Run returns when the fleet is through, whereas Start returns at once
// and needs an event loop on the calling thread to deliver the results.
QList<TIPAdressen> DeadModules(int count) {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString port = QString::number(probe.serverPort());
    probe.close();
    return QList<TIPAdressen>(count, {"127.000.000.001", port, "x"});
}

FleetOptions Options(int parallel) {
    FleetOptions options;
    options.From = QDate(2021, 1, 1);
    options.To = QDate(2021, 1, 2);
    options.OutDir = QDir::tempPath();
    options.Parallel = parallel;
    options.TimeOutTCP = 1;
    return options;
}

TEST(FleetReadout, EveryModuleStartsBeforeItEndsAndEndsOnce) {
    const int count = 3000;
    FleetReadout fleet(DeadModules(count), Options(16));
    // Each module gathers one letter per signal, so SF is the only right history; a missing,
    // doubled or reversed signal would add another key to the map.
    std::vector<QString> events(static_cast<size_t>(count), QString());
    QObject::connect(&fleet, &FleetReadout::ModuleStarted,
                     [&](int index) { events[size_t(index)] += u'S'; });
    QObject::connect(&fleet, &FleetReadout::ModuleFinished,
                     [&](int index, const FleetModuleReport& report) {
                         events[size_t(index)] += u'F';
                         EXPECT_EQ(report.Result, ReadoutResult::ConnectionLost);
                         EXPECT_TRUE(NeverConnected(report.Failure)) << int(report.Failure);
                     });
    fleet.Run();
    std::map<QString, int> kinds;
    for (const QString& e : events) ++kinds[e];
    EXPECT_EQ(kinds, (std::map<QString, int>{{"SF", count}}));
    EXPECT_EQ(fleet.SucceededCount(), 0);
}

TEST(FleetReadout, WorkersWaitWhileTheirResultsAreNotTaken) {
    const int parallel = 8;
    // Five times the queue's bound, so the workers cannot get through the list unless results are
    // taken.
    FleetReadout fleet(DeadModules(5 * FleetReadout::MaxPending), Options(parallel));
    std::atomic<int> started{0};
    std::atomic<int> priority{-1};
    // Counts on the worker itself; a queued call would wait for the event loop that starts only
    // later.
    QObject::connect(
        &fleet, &FleetReadout::ModuleStarted, &fleet,
        [&](int) {
            ++started;
            priority = int(QThread::currentThread()->priority());
        },
        Qt::DirectConnection);
    int finished = 0;
    QObject::connect(&fleet, &FleetReadout::ModuleFinished, [&] { ++finished; });
    fleet.Start();
    // No event loop runs here, so nothing is taken: the workers must stop at the queue's bound.
    QThread::msleep(1500);
    // MaxPending results may wait, and each of the 8 workers may have begun one more module.
    EXPECT_LE(started.load(), FleetReadout::MaxPending + parallel);
    EXPECT_EQ(priority.load(), int(QThread::LowestPriority));
    // The loop takes the waiting results, which lets the held workers go on to the end.
    QEventLoop loop;
    QObject::connect(&fleet, &FleetReadout::Finished, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(finished, 5 * FleetReadout::MaxPending);
}

}  // namespace
