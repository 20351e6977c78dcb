/*
 * Turns the command line of the simulator into a SimOptions. ParseSimOptions walks the arguments
 * once from left to right, and small local helpers fetch and convert the value that follows an
 * option. Values go straight into the caller's structure, so options not given keep what it held
 * before, and after a failure it may be partly filled. Rules that involve several options are
 * checked only after the loop, which makes their order irrelevant.
 */
#include "sim/SimOptions.h"

#include "core/app/Formats.h"

QString SimUsage() {
    // The options are explained once, in the help (help/swm-sim.*.txt).
    return QStringLiteral(
        "usage: swm-sim (--tcp [HOST:]PORT | --pty [LINK]) [options]\n"
        "\"swm-sim --help\" lists every option.\n");
}

namespace {

// Leaves out untouched when the text is not a number.
bool Int(const QString& text, int& out) {
    const auto v = Formats::ParseInt32(QStringView(text));
    if (!v) return false;
    out = *v;
    return true;
}

}  // namespace

// The list must start with the first option, not the program name, which would be rejected as
// unknown. When a single-valued option is repeated, the last one wins. On false, error holds the
// message to show.
bool ParseSimOptions(const QStringList& args, SimOptions& o, QString& error) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Advances i past the value, so the loop does not take it for an option. The next argument
        // is accepted as it stands, even if it begins with "--". The reference a still names the
        // option, which the error messages need.
        auto value = [&](QString& out) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("option %1 needs a value").arg(a);
                return false;
            }
            out = args[++i];
            return true;
        };
        // Converts before storing, so a bad number leaves the option's previous value in place.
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
            // The last colon separates host and port: "localhost:5000" gives "localhost" and 5000.
            // Without a colon, lastIndexOf returns -1, mid(0) takes the whole text as the port,
            // and the host stays as it was.
            const qsizetype colon = text.lastIndexOf(u':');
            if (colon >= 0) o.TcpHost = text.left(colon);
            if (!Int(text.mid(colon + 1), n) || n < 0 || n > 65535) {
                error = QStringLiteral("--tcp: bad port: %1").arg(text);
                return false;
            }
            o.TcpPort = n;
        } else if (a == QLatin1String("--pty")) {
            // The link is optional: the next argument is taken only if it does not start with
            // "--". In "--pty --endless" the link stays unset by this option and --endless is
            // parsed as usual.
            o.Pty = true;
            if (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--")))
                o.PtyLink = args[++i];
        } else if (a == QLatin1String("--generate")) {
            if (!intValue(o.GenerateDays)) return false;
        } else if (a == QLatin1String("--records")) {
            if (!intValue(n)) return false;
            // A count above 0 makes SimLog::Generate ignore the number of days.
            o.GenerateRecords = n;
        } else if (a == QLatin1String("--start")) {
            if (!dateValue(o.Start)) return false;
        } else if (a == QLatin1String("--seed")) {
            if (!intValue(n)) return false;
            // The conversion wraps negative numbers: -1 becomes the largest 64-bit value.
            o.Seed = quint64(n);
        } else if (a == QLatin1String("--turbines")) {
            if (!intValue(o.Turbines)) return false;
        } else if (a == QLatin1String("--receptors")) {
            if (!intValue(o.Receptors)) return false;
        } else if (a == QLatin1String("--testdata")) {
            // The header line of this file later replaces name, location, firmware and protocol,
            // including those given here as options.
            if (!value(o.TestDataFile)) return false;
        } else if (a == QLatin1String("--oplog-per-day")) {
            // The largest number of entries a day can get, not a fixed one.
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
            // Kept apart from the protocol text, so it takes effect before or after --protocol
            // alike.
            o.SendProtocolField = false;
        } else if (a == QLatin1String("--level")) {
            if (!intValue(n)) return false;
            o.Level = n;
        } else if (a == QLatin1String("--block")) {
            if (!intValue(o.Block)) return false;
        } else if (a == QLatin1String("--oplog-block")) {
            if (!intValue(o.OplogBlock)) return false;
        } else if (a == QLatin1String("--bad-checksum-every")) {
            // Zero or a negative number switches this fault off, as it does for the other "every"
            // options.
            if (!intValue(o.BadChecksumEvery)) return false;
        } else if (a == QLatin1String("--garbage-lines")) {
            if (!intValue(o.GarbageLines)) return false;
        } else if (a == QLatin1String("--reply-code")) {
            // A negative code means that no reply code is injected.
            if (!intValue(o.ReplyCode)) return false;
        } else if (a == QLatin1String("--reply-code-count")) {
            if (!intValue(o.ReplyCodeCount)) return false;
        } else if (a == QLatin1String("--silence-after")) {
            // Counts complete blocks: 0 already affects the first one. The three options that
            // follow count the same way.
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
            // Days accumulate, so the option can be given several times; a repeated day changes
            // nothing.
            o.SerialBadChecksumDays.insert(d);
        } else if (a == QLatin1String("--serial-empty-day")) {
            if (!dateValue(d)) return false;
            o.SerialEmptyDays.insert(d);
        } else if (a == QLatin1String("--serial-c0-every")) {
            if (!intValue(o.SerialCheckZeroEvery)) return false;
        } else if (a == QLatin1String("--verbose")) {
            o.Verbose = true;
        } else {
            // A stray value without an option in front of it ends here too.
            error = QStringLiteral("unknown option: %1").arg(a);
            return false;
        }
    }
    // Exactly one link has to be chosen; this check and the next reject none and both.
    if (!o.TcpPort && !o.Pty) {
        error = QStringLiteral("choose --tcp or --pty");
        return false;
    }
    if (o.TcpPort && o.Pty) {
        error = QStringLiteral("choose either --tcp or --pty");
        return false;
    }
    // With a block size of 0 a transfer would never end: each block would hold no records, and its
    // acknowledgement would move the position by 0.
    if (o.Block < 1 || o.OplogBlock < 1) {
        error = QStringLiteral("block sizes must be at least 1");
        return false;
    }
    return true;
}
