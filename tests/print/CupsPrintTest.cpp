// "Drucken" against a real print system: a private CUPS server with a PDF printer queue
// (cups-pdf), started here on a socket in a scratch folder and stopped afterwards. The printed
// file is read back by its text: the queue turns the job's PDF into PostScript with the Cairo
// renderer, whose fonts keep their character names, so cups-pdf's PDF stays searchable text (the
// default Ghostscript renderer turns our fonts into Type 3 glyphs without text). This program is
// its own so that the CUPS client library meets the private server first (it keeps the server it
// found on first use).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "core/app/ConfigFile.h"
#include "core/app/ProgramDir.h"
#include "core/app/Session.h"
#include "core/report/TableReport.h"
#include "gui/report/TDruckenForm.h"
#include "testlog/LogGenerator.h"
#include "tests/support/ReportTestSupport.h"

namespace {

const char* const Ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

class PrivateCups {
public:
    PrivateCups() {
        if (!QFile::exists(QStringLiteral("/usr/sbin/cupsd")) ||
            !QFile::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")) ||
            !QFile::exists(QString::fromLatin1(Ppd))) {
            whyNot_ = QStringLiteral("cupsd or cups-pdf not installed");
            return;
        }
        const QString s = dir_.path();
        for (const char* sub : {"conf", "root", "spool", "cache", "state", "tmp", "log"})
            QDir(s).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                     QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                     QFile::ExeGroup);
        socket_ = s + QStringLiteral("/cups.sock");
        const QByteArray conf = "Listen " + socket_.toUtf8() +
                                "\nLogLevel warn\nDefaultAuthType None\n"
                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                                "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                "  </Limit>\n</Policy>\n";
        const QByteArray S = s.toUtf8();
        const QByteArray files = "User lp\nGroup lp\nSystemGroup root\nServerRoot " + S +
                                 "/root\nRequestRoot " + S + "/spool\nCacheDir " + S +
                                 "/cache\nStateDir " + S + "/state\nTempDir " + S +
                                 "/tmp\nErrorLog " + S + "/log/error_log\nAccessLog " + S +
                                 "/log/access_log\nPageLog " + S +
                                 "/log/page_log\nServerBin /usr/lib/cups\n"
                                 "DataDir /usr/share/cups\nSandboxing Relaxed\n";
        TestSupport::WriteFile(s + QStringLiteral("/conf/cupsd.conf"), conf);
        TestSupport::WriteFile(s + QStringLiteral("/conf/cups-files.conf"), files);
        for (const char* owned : {"spool", "cache", "tmp"})
            QProcess::execute(QStringLiteral("chown"),
                              {QStringLiteral("lp"), s + u'/' + QLatin1String(owned)});
        cupsd_.start(
            QStringLiteral("/usr/sbin/cupsd"),
            {QStringLiteral("-f"), QStringLiteral("-c"), s + QStringLiteral("/conf/cupsd.conf"),
             QStringLiteral("-s"), s + QStringLiteral("/conf/cups-files.conf")});
        if (!cupsd_.waitForStarted()) {
            whyNot_ = QStringLiteral("cupsd did not start");
            return;
        }
        for (int i = 0; i < 100 && !QFile::exists(socket_); ++i) QThread::msleep(50);
        qputenv("CUPS_SERVER", socket_.toUtf8());
        queue_ = QStringLiteral("Orvane4Test%1").arg(QCoreApplication::applicationPid());
        const auto r = TestSupport::Run(
            QStringLiteral("lpadmin"),
            {QStringLiteral("-p"), queue_, QStringLiteral("-E"), QStringLiteral("-v"),
             QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), QString::fromLatin1(Ppd),
             QStringLiteral("-o"), QStringLiteral("pdftops-renderer-default=pdftocairo")});
        if (r.exitCode != 0) {
            whyNot_ = QStringLiteral("lpadmin failed: ") + QString::fromUtf8(r.err);
            return;
        }
        ok_ = true;
    }
    ~PrivateCups() {
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(5000)) cupsd_.kill();
        qunsetenv("CUPS_SERVER");
    }
    bool Ok() const { return ok_; }
    QString WhyNot() const { return whyNot_; }
    QString Queue() const { return queue_; }

private:
    QTemporaryDir dir_;
    QProcess cupsd_;
    QString socket_;
    QString queue_;
    QString whyNot_;
    bool ok_ = false;
};

// cups-pdf writes into ~/PDF of the user who printed, naming the file after the job's title;
// the printed file is the new one of our title that is complete (all its pages) and whose text
// holds this run's marker.
QString FindPrinted(const QDateTime& since, const QString& marker, qsizetype pages) {
    const QDir folder(QDir::homePath() + QStringLiteral("/PDF"));
    for (const QFileInfo& fi :
         folder.entryInfoList({QStringLiteral("Schattenwurfprotokoll*.pdf")}, QDir::Files)) {
        if (fi.lastModified() < since.addSecs(-2)) continue;
        if (ReportTest::PdfInfo(fi.filePath())
                .simplified()
                .contains(QStringLiteral("Pages: %1 ").arg(pages)) &&
            ReportTest::PdfText(fi.filePath()).contains(marker))
            return fi.filePath();
    }
    return {};
}

// The positions of the data lines of a printed log, in page order: a line that starts with a
// number followed by a date.
std::vector<qint64> PrintedPositions(const QString& text) {
    static const QRegularExpression line(
        QStringLiteral("^\\s*(\\d+)\\s+\\d\\d\\.\\d\\d\\.\\d{4}\\s"));
    std::vector<qint64> positions;
    for (const QString& l : text.split(u'\n')) {
        const auto m = line.match(l);
        if (m.hasMatch()) positions.push_back(m.captured(1).toLongLong());
    }
    return positions;
}

TEST(CupsPrint, FilteredLogPrintsItsRowsOnARealQueue) {
    PrivateCups cups;
    if (!cups.Ok()) GTEST_SKIP() << cups.WhyNot().toStdString();
    const QString marker = QStringLiteral("Drucktest %1").arg(QDateTime::currentMSecsSinceEpoch());
    ASSERT_TRUE(TestSupport::WriteFile(ConfigFile::PathIn(ProgramDir()),
                                       "[Druck]\r\nFirmenzeile=" + marker.toUtf8() + "\r\n"));

    Session session;
    LogGeneratorOptions options;
    options.Days = 30;  // two pages of turbine 2
    LogGenerator::FillDays(session.MemData(), options);
    // What the grid shows: the rows of turbine 2, filtered.
    std::vector<qsizetype> rows;
    for (qsizetype r = 0; r < session.MemData().RowCount(); ++r)
        if (session.MemData().Int(r, LogField::WEA) == 2) rows.push_back(r);
    ASSERT_GT(rows.size(), 3u);

    const QDateTime started = QDateTime::currentDateTime();
    TDruckenForm form(session, rows, QStringLiteral("[WEA] = 2"), nullptr);
    auto* printers = form.findChild<QComboBox*>(QStringLiteral("ComboBoxDrucker"));
    ASSERT_GE(printers->findText(cups.Queue()), 0);
    printers->setCurrentIndex(printers->findText(cups.Queue()));
    form.findChild<QLineEdit*>(QStringLiteral("EditKopien"))->clear();  // one copy
    form.show();
    form.BitBtnDruckenClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("EditKopien"))->text(),
              QStringLiteral("1"));

    const qsizetype pages = [&] {
        auto report = form.MakeReport();
        report->Paginate();
        return report->PageCount();
    }();
    EXPECT_GE(pages, 2);
    QString printed;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000 && (printed = FindPrinted(started, marker, pages)).isEmpty()) {
        QCoreApplication::processEvents();
        QThread::msleep(200);
    }
    ASSERT_FALSE(printed.isEmpty()) << "no printed file with our text in ~/PDF";
    // The printed pages hold the filter and exactly the filtered rows, in the grid's order.
    const QString text = ReportTest::PdfText(printed);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Filter:\\s+\\[WEA\\] = 2"))))
        << text.toStdString();
    std::vector<qint64> expected;
    for (qsizetype r : rows) expected.push_back(session.MemData().Position(r));
    EXPECT_EQ(PrintedPositions(text), expected) << text.toStdString();
    QFile::remove(printed);
}

}  // namespace
