#include "sim/SimOptions.h"

#include "core/app/Formats.h"

QString SimUsage() {
    return QStringLiteral(
        "usage: swm-sim (--tcp [HOST:]PORT | --pty [LINK]) [options]\n"
        "A simulated shadow-flicker module for training, demonstrations and tests.\n"
        "\n"
        "Links:\n"
        "  --tcp [HOST:]PORT      serve the TCP dialogue (loopback by default; port 0 picks a\n"
        "                         free port); the first line on stdout is \"PORT <n>\"\n"
        "  --pty [LINK]           serve the serial dialogue on a pseudo-terminal; the first\n"
        "                         line on stdout is \"PTY <device>\"; LINK becomes a link to it\n"
        "The log:\n"
        "  --generate DAYS        generated log of DAYS days (default 30)\n"
        "  --records N            generated log of exactly N records (instead of --generate)\n"
        "  --start DD.MM.YYYY     first day of the generated log (default 01.01.2021)\n"
        "  --seed N, --turbines N, --receptors N\n"
        "  --testdata FILE        serve the records of a test-data file (its header line gives\n"
        "                         the identity)\n"
        "  --oplog-per-day N      operating-log entries per day (default 5)\n"
        "Identity:\n"
        "  --name TEXT --location TEXT --firmware VERSION\n"
        "  --protocol TEXT        protocol field (default 1.5); --no-protocol omits it\n"
        "  --level N              record layout when the identity gives none\n"
        "  --block N              records per block (default 50); --oplog-block N (20)\n"
        "Faults:\n"
        "  --bad-checksum-every N     every n-th block first goes out with a wrong checksum\n"
        "  --garbage-lines N          N invalid lines before every reply to the log request\n"
        "  --reply-code C --reply-code-count N   the first N replies carry code C\n"
        "  --silence-after N          no more replies after N blocks\n"
        "  --disconnect-after N       half a block after N blocks, then the link is closed\n"
        "  --half-line-after N        half a block after N blocks, then silence\n"
        "  --long-line-after N        an over-long line after N blocks\n"
        "  --bad-fields-every N       every n-th record has letters and signs in its numbers\n"
        "  --extra-fields N           N fields after the last whole record of every block\n"
        "  --empty-blocks N           the first N data blocks hold no record\n"
        "  --identify-code C          identification answered with code C\n"
        "  --identify-bad-checksum N  the first N identification answers have a wrong checksum\n"
        "  --identify-silent          identification is never answered\n"
        "  --endless                  the log never ends: after its last block it starts over\n"
        "  --serial-bad-checksum-day DD.MM.YYYY   first answer for that day has a wrong checksum\n"
        "  --serial-empty-day DD.MM.YYYY          that day is answered with \"CS0\"\n"
        "  --serial-c0-every N        every n-th serial record line carries \"C0\"\n"
        "  --verbose                  every command received goes to stderr\n");
}

namespace {

bool Int(const QString& text, int& out) {
    const auto v = Formats::ParseInt32(QStringView(text));
    if (!v) return false;
    out = *v;
    return true;
}

}  // namespace

bool ParseSimOptions(const QStringList& args, SimOptions& o, QString& error) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString& out) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("option %1 needs a value").arg(a);
                return false;
            }
            out = args[++i];
            return true;
        };
        auto intValue = [&](int& out) {
            QString text;
            if (!value(text)) return false;
            if (!Int(text, out)) {
                error = QStringLiteral("option %1: not a number: %2").arg(a, text);
                return false;
            }
            return true;
        };
        auto dateValue = [&](QDate& out) {
            QString text;
            if (!value(text)) return false;
            const auto d = Formats::ParseDate(QStringView(text));
            if (!d) {
                error = QStringLiteral("option %1: not a date: %2").arg(a, text);
                return false;
            }
            out = *d;
            return true;
        };
        QString text;
        int n = 0;
        QDate d;
        if (a == QLatin1String("--tcp")) {
            if (!value(text)) return false;
            const qsizetype colon = text.lastIndexOf(u':');
            if (colon >= 0) o.TcpHost = text.left(colon);
            if (!Int(text.mid(colon + 1), n) || n < 0 || n > 65535) {
                error = QStringLiteral("--tcp: bad port: %1").arg(text);
                return false;
            }
            o.TcpPort = n;
        } else if (a == QLatin1String("--pty")) {
            o.Pty = true;
            if (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--")))
                o.PtyLink = args[++i];
        } else if (a == QLatin1String("--generate")) {
            if (!intValue(o.GenerateDays)) return false;
        } else if (a == QLatin1String("--records")) {
            if (!intValue(n)) return false;
            o.GenerateRecords = n;
        } else if (a == QLatin1String("--start")) {
            if (!dateValue(o.Start)) return false;
        } else if (a == QLatin1String("--seed")) {
            if (!intValue(n)) return false;
            o.Seed = quint64(n);
        } else if (a == QLatin1String("--turbines")) {
            if (!intValue(o.Turbines)) return false;
        } else if (a == QLatin1String("--receptors")) {
            if (!intValue(o.Receptors)) return false;
        } else if (a == QLatin1String("--testdata")) {
            if (!value(o.TestDataFile)) return false;
        } else if (a == QLatin1String("--oplog-per-day")) {
            if (!intValue(o.OplogPerDay)) return false;
        } else if (a == QLatin1String("--name")) {
            if (!value(o.Name)) return false;
        } else if (a == QLatin1String("--location")) {
            if (!value(o.Location)) return false;
        } else if (a == QLatin1String("--firmware")) {
            if (!value(o.Firmware)) return false;
        } else if (a == QLatin1String("--protocol")) {
            if (!value(o.Protocol)) return false;
        } else if (a == QLatin1String("--no-protocol")) {
            o.SendProtocolField = false;
        } else if (a == QLatin1String("--level")) {
            if (!intValue(n)) return false;
            o.Level = n;
        } else if (a == QLatin1String("--block")) {
            if (!intValue(o.Block)) return false;
        } else if (a == QLatin1String("--oplog-block")) {
            if (!intValue(o.OplogBlock)) return false;
        } else if (a == QLatin1String("--bad-checksum-every")) {
            if (!intValue(o.BadChecksumEvery)) return false;
        } else if (a == QLatin1String("--garbage-lines")) {
            if (!intValue(o.GarbageLines)) return false;
        } else if (a == QLatin1String("--reply-code")) {
            if (!intValue(o.ReplyCode)) return false;
        } else if (a == QLatin1String("--reply-code-count")) {
            if (!intValue(o.ReplyCodeCount)) return false;
        } else if (a == QLatin1String("--silence-after")) {
            if (!intValue(o.SilenceAfter)) return false;
        } else if (a == QLatin1String("--disconnect-after")) {
            if (!intValue(o.DisconnectAfter)) return false;
        } else if (a == QLatin1String("--half-line-after")) {
            if (!intValue(o.HalfLineAfter)) return false;
        } else if (a == QLatin1String("--long-line-after")) {
            if (!intValue(o.LongLineAfter)) return false;
        } else if (a == QLatin1String("--bad-fields-every")) {
            if (!intValue(o.BadFieldsEvery)) return false;
        } else if (a == QLatin1String("--extra-fields")) {
            if (!intValue(o.ExtraFields)) return false;
        } else if (a == QLatin1String("--empty-blocks")) {
            if (!intValue(o.EmptyBlocks)) return false;
        } else if (a == QLatin1String("--identify-code")) {
            if (!intValue(o.IdentifyCode)) return false;
        } else if (a == QLatin1String("--identify-bad-checksum")) {
            if (!intValue(o.IdentifyBadChecksum)) return false;
        } else if (a == QLatin1String("--identify-silent")) {
            o.IdentifySilent = true;
        } else if (a == QLatin1String("--endless")) {
            o.Endless = true;
        } else if (a == QLatin1String("--serial-bad-checksum-day")) {
            if (!dateValue(d)) return false;
            o.SerialBadChecksumDays.insert(d);
        } else if (a == QLatin1String("--serial-empty-day")) {
            if (!dateValue(d)) return false;
            o.SerialEmptyDays.insert(d);
        } else if (a == QLatin1String("--serial-c0-every")) {
            if (!intValue(o.SerialCheckZeroEvery)) return false;
        } else if (a == QLatin1String("--verbose")) {
            o.Verbose = true;
        } else {
            error = QStringLiteral("unknown option: %1").arg(a);
            return false;
        }
    }
    if (!o.TcpPort && !o.Pty) {
        error = QStringLiteral("choose --tcp or --pty");
        return false;
    }
    if (o.TcpPort && o.Pty) {
        error = QStringLiteral("choose either --tcp or --pty");
        return false;
    }
    if (o.Block < 1 || o.OplogBlock < 1) {
        error = QStringLiteral("block sizes must be at least 1");
        return false;
    }
    return true;
}
