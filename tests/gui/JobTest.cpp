// The windows' job host: the worker's priority, the pause before the work, the quiet start,
// progress and the end handed to the window's thread, and stopping with and without events.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <atomic>

#include <sched.h>

#include "core/files/ParallelRun.h"
#include "gui/widgets/Job.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

// Polls the job's stop request as a long job does between its steps.
void WorkUntilStopped(Job& job, std::atomic<bool>& began) {
    began = true;
    while (!job.Stop().IsRequested()) QThread::msleep(5);
}

}  // namespace

// Workers run at the lowest normal priority, never in Linux's idle class, which starves them
// beside any busy process; the threads a job starts for its pieces take the same class.
TEST(Job, WorkersRunAtTheLowestNormalPriority) {
    std::atomic<int> workerPolicy{-1};
    std::atomic<int> piecePolicy{-1};
    QThread::Priority priority = QThread::InheritPriority;
    Job job;
    job.Start([&] {
        workerPolicy = sched_getscheduler(0);
        priority = QThread::currentThread()->priority();
        RunParallel(2, [&](int piece) {
            if (piece == 1) piecePolicy = sched_getscheduler(0);
        });
    });
    job.Wait();
    EXPECT_EQ(priority, QThread::LowestPriority);
    EXPECT_EQ(workerPolicy.load(), SCHED_OTHER);
    EXPECT_EQ(piecePolicy.load(), SCHED_OTHER);
}

TEST(Job, DelayPausesBeforeTheWorkAndAStopDuringItSkipsTheWork) {
    Job job;
    job.SetDelay(200);
    int finished = 0;
    QObject::connect(&job, &Job::Finished, [&] { ++finished; });

    QElapsedTimer clock;
    std::atomic<qint64> began{-1};
    clock.start();
    job.Start([&] { began = clock.elapsed(); });
    job.Wait();
    EXPECT_GE(began.load(), 200);
    ASSERT_TRUE(GuiTest::WaitUntil([&] { return finished == 1; }, 5000));

    // Stopped while it waits: the work never runs, the end is still told once.
    job.SetDelay(5000);
    std::atomic<bool> ran{false};
    clock.restart();
    job.Start([&] { ran = true; });
    QTimer::singleShot(50, [&] { job.Stop().Request(); });
    job.Wait();
    EXPECT_FALSE(ran.load());
    EXPECT_LT(clock.elapsed(), 2000);
    ASSERT_TRUE(GuiTest::WaitUntil([&] { return finished == 2; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 2);
}

TEST(Job, QuietStartShowsOnlyWhenTheWorkTakesLonger) {
    struct Case {
        int workMs;
        bool shown;
    };
    for (const Case c : {Case{0, false}, Case{400, true}}) {
        SCOPED_TRACE(c.workMs);
        Job job;
        std::atomic<bool> done{false};
        bool shown = false;
        job.Start([&] {
            QThread::msleep(c.workMs);
            done = true;
        });
        job.ShowAfter(150, [&] {
            shown = true;
            EXPECT_FALSE(done.load());
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(done.load());  // ShowAfter returns once the work has ended
        EXPECT_FALSE(job.Running());
    }
}

TEST(Job, ProgressAndTheEndReachTheHostsThreadInOrderAndTheEndOnce) {
    Job job;
    std::vector<qint64> reported;
    std::vector<bool> onHostThread;
    int finished = 0;
    qsizetype reportedAtEnd = -1;
    QObject::connect(&job, &Job::ProgressReported, [&](const Progress& p) {
        reported.push_back(p.rowsDone);
        onHostThread.push_back(QThread::currentThread() == job.thread());
    });
    QObject::connect(&job, &Job::Finished, [&] {
        ++finished;
        reportedAtEnd = qsizetype(reported.size());
    });
    job.Start([&] {
        for (int i = 1; i <= 3; ++i) {
            Progress p;
            p.rowsDone = i;
            job.Report(p);
        }
    });
    job.Wait();
    ASSERT_TRUE(GuiTest::WaitUntil([&] { return finished > 0; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(reported, (std::vector<qint64>{1, 2, 3}));
    EXPECT_EQ(onHostThread, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(reportedAtEnd, 3);  // every report is shown before the end
    EXPECT_EQ(finished, 1);

    // A report from the host's own thread is queued as well, never handled inside Report().
    Progress p;
    p.rowsDone = 4;
    job.Report(p);
    EXPECT_EQ(reported.size(), 3u);
    QCoreApplication::processEvents();
    EXPECT_EQ(reported.back(), 4);
}

TEST(Job, StopAndWaitHandlesEventsWhileTheWorkEnds) {
    Job job;
    std::atomic<bool> began{false};
    job.Start([&] { WorkUntilStopped(job, began); });
    ASSERT_TRUE(GuiTest::WaitUntil([&] { return began.load(); }, 5000));
    // A timer of the host's thread fires while the window waits; the work stops within a poll.
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    job.StopAndWait(StopRequest::Kind::Abort);
    EXPECT_TRUE(timerRan);
    EXPECT_FALSE(job.Running());
    EXPECT_EQ(job.Stop().Requested(), StopRequest::Kind::Abort);

    // A new run starts with a fresh request.
    began = false;
    job.Start([&] { WorkUntilStopped(job, began); });
    ASSERT_TRUE(GuiTest::WaitUntil([&] { return began.load(); }, 5000));
    EXPECT_FALSE(job.Stop().IsRequested());
    EXPECT_TRUE(job.Running());
}

TEST(Job, StopBlockingAndTheDestructorWaitForTheWorkWithoutEvents) {
    std::atomic<bool> ended{false};
    bool timerRan = false;
    {
        Job job;
        std::atomic<bool> began{false};
        job.Start([&] {
            WorkUntilStopped(job, began);
            QThread::msleep(50);
            ended = true;
        });
        ASSERT_TRUE(GuiTest::WaitUntil([&] { return began.load(); }, 5000));
        QTimer::singleShot(0, [&] { timerRan = true; });
        job.StopBlocking();
        EXPECT_TRUE(ended.load());
        EXPECT_FALSE(timerRan);

        ended = false;
        began = false;
        job.Start([&] {
            WorkUntilStopped(job, began);
            QThread::msleep(50);
            ended = true;
        });
        ASSERT_TRUE(GuiTest::WaitUntil([&] { return began.load(); }, 5000));
        timerRan = false;
        QTimer::singleShot(0, [&] { timerRan = true; });
    }  // the destructor stops the second run and waits for it
    EXPECT_TRUE(ended.load());
    EXPECT_FALSE(timerRan);
    QCoreApplication::processEvents();
}
