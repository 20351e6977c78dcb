/*
 * Runs the operating log readout over TCP against a simulator process on the local host. ReadOplog
 * sets the options, lets Run fill the entries and module details, and returns them with the result
 * in an Outcome. The tests compare this with the simulator's own log, where "<<" marks what it
 * received. They assert that the simulator has started before ReadOplog asks for its port.
 */
#include <gtest/gtest.h>

#include "core/module/OperatingEventCatalogue.h"
#include "core/module/OperatingLogReadout.h"
#include "tests/support/SimProcess.h"

namespace {

struct Outcome {
    ReadoutResult result;
    QList<TBetriebsprotokoll> entries;
    OperatingLogModuleDetails details;
    // Stays -1 if EntryCountChanged is never emitted.
    int lastCount = -1;
};

Outcome ReadOplog(const SimProcess& sim, const QDate& from, const QDate& to) {
    ReadoutOptions o;
    o.Settings.KomAktiv = QStringLiteral("tcp");
    o.Settings.IP = QStringLiteral("127.0.0.1");
    o.Settings.Port = QString::number(sim.Port());
    o.Settings.TimeOutTCP = 2;
    o.From = from;
    o.To = to;
    Outcome out;
    OperatingLogReadout readout(o, out.entries, out.details);
    // Must be connected before Run, or the counts emitted during the readout would be missed.
    QObject::connect(&readout, &OperatingLogReadout::EntryCountChanged,
                     [&](int count) { out.lastCount = count; });
    out.result = readout.Run();
    return out;
}

TEST(OperatingLogReadoutTest, EntriesOfTheRangeInOrder) {
    SimProcess sim =
        SimProcess::Tcp({"--generate", "20", "--oplog-per-day", "6", "--oplog-block", "7"});
    ASSERT_TRUE(sim.Started());
    const Outcome run = ReadOplog(sim, QDate(2021, 1, 3), QDate(2021, 1, 12));
    ASSERT_EQ(run.result, ReadoutResult::Finished);
    EXPECT_EQ(run.details.ModuleName, QStringLiteral("ZM 0815"));
    EXPECT_EQ(run.details.FirmwareVersion, QStringLiteral("3.0.0.17"));
    EXPECT_EQ(run.details.ProgramVersion, QStringLiteral("4.1.5.11"));
    ASSERT_GT(run.entries.size(), 10);
    EXPECT_EQ(run.lastCount, run.entries.size());
    const QString log = sim.Log(QStringLiteral("client gone"));
    // The range is sent as yymmdd, so 3 January 2021 becomes 210103.
    EXPECT_TRUE(log.contains(QStringLiteral("<< 3#210103#210112#$")));
    EXPECT_TRUE(log.contains(QStringLiteral("-- %1 records in the range").arg(run.entries.size())));
    QString previous;
    for (const TBetriebsprotokoll& e : run.entries) {
        const QDate date = QDate::fromString(e.Datum, QStringLiteral("dd.MM.yyyy"));
        ASSERT_TRUE(date >= QDate(2021, 1, 3) && date <= QDate(2021, 1, 12))
            << e.Datum.toStdString();
        ASSERT_EQ(e.Uhrzeit.size(), 8);
        // An ISO date followed by a time of fixed width sorts as text in order of time, which
        // "dd.MM.yyyy" would not. Equal keys pass, since two events may share a second.
        const QString key = date.toString(Qt::ISODate) + e.Uhrzeit;
        EXPECT_LE(previous, key);
        previous = key;
        EXPECT_TRUE(OperatingEventCatalogue::Codes().contains(e.Ereignis.toInt()));
    }
}

TEST(OperatingLogReadoutTest, RepliesWithoutDataEndWithTheAbort) {
    struct Case {
        int replies;
        ReadoutResult result;
        bool abort;
    };
    // Each reply without data leads to one more "100#" request, so their number in the log equals
    // c.replies. After four the readout still finishes; the fifth ends it with ConnectionLost and
    // an abort to the simulator.
    for (const Case& c :
         {Case{4, ReadoutResult::Finished, false}, Case{5, ReadoutResult::ConnectionLost, true}}) {
        SimProcess sim = SimProcess::Tcp({"--generate", "5", "--reply-code", "2",
                                          "--reply-code-count", QString::number(c.replies)});
        ASSERT_TRUE(sim.Started());
        const Outcome run = ReadOplog(sim, QDate(2021, 1, 1), QDate(2021, 1, 5));
        EXPECT_EQ(run.result, c.result) << c.replies;
        const QString log = sim.Log(QStringLiteral("client gone"));
        EXPECT_EQ(log.count(QStringLiteral("<< 100#$180")), c.replies);
        EXPECT_EQ(log.contains(QStringLiteral("abort received")), c.abort);
    }
}

}  // namespace
