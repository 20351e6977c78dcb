/*
 * Holds the event log and the operating log of the simulated module and encodes single event
 * records for either link. Generate fills a LogTable, while LoadTestData keeps the raw lines of a
 * file and sets fromFile_, which decides where every later access to event records looks. Both
 * then create the operating log with GenerateOplog. One of them has to run before records are
 * requested; Range and OplogRange then turn dates into half-open index ranges, whose event indices
 * go to AppendTcpRecord or SerialLine. Both searches are binary and rely on records in ascending
 * date order.
 */
#include "sim/SimLog.h"

#include <QFile>
#include <algorithm>
#include <cmath>

#include "core/app/AnsiCodec.h"
#include "core/app/Formats.h"
#include "core/files/ReadableFile.h"
#include "core/log/SixDigitFields.h"
#include "core/module/ModuleFraming.h"
#include "core/module/OperatingEventCatalogue.h"
#include "sim/SimOptions.h"
#include "testlog/LogGenerator.h"

namespace {

// Digits come out lowest first and are copied back in reverse. The do loop runs at least once, so
// 0 is written as "0" and not as an empty field.
void AppendDigits(QByteArray& out, qint64 value) {
    char buf[24];
    int n = 0;
    const bool negative = value < 0;
    quint64 v = negative ? quint64(-value) : quint64(value);
    do {
        buf[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative) out += '-';
    while (n) out += buf[--n];
}

// Keeps the last two digits and pads with a zero: 7 becomes "07", 123 becomes "23".
void AppendTwo(QByteArray& out, int v) {
    out += char('0' + v / 10 % 10);
    out += char('0' + v % 10);
}

void AppendYymmdd(QByteArray& out, const QDate& d) {
    AppendTwo(out, d.year() % 100);
    AppendTwo(out, d.month());
    AppendTwo(out, d.day());
}

// Takes seconds since midnight: 3661 becomes "010101".
void AppendHhmmss(QByteArray& out, int seconds) {
    AppendTwo(out, seconds / 3600);
    AppendTwo(out, seconds / 60 % 60);
    AppendTwo(out, seconds % 60);
}

// Value with `decimals` implied decimal places, as digits.
void AppendScaled(QByteArray& out, const std::optional<double>& v, int decimals) {
    // A missing value writes nothing, which leaves its field empty. With one decimal 12.34 becomes
    // "123", with two it becomes "1234".
    if (v) AppendDigits(out, std::llround(*v * (decimals == 1 ? 10.0 : 100.0)));
}

// A number as the module writes it: whole numbers as digits, others with a decimal comma.
void AppendValue(QByteArray& out, double v) {
    // The bound keeps the cast to qint64 in range; larger values, infinities and NaN take the
    // other branch.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        AppendDigits(out, qint64(v));
    else
        Formats::AppendNumber(out, v);
}

}  // namespace

void SimLog::Generate(const SimOptions& options, int level) {
    LogGeneratorOptions g;
    g.StartDate = options.Start;
    // A negative number of days counts as none.
    g.Days = std::max(0, options.GenerateDays);
    g.Turbines = options.Turbines;
    g.Receptors = options.Receptors;
    g.Seed = options.Seed;
    g.ProtocolLevel = level;
    // A record count takes precedence over the number of days.
    if (options.GenerateRecords > 0) {
        LogGenerator::FillRows(table_, options.GenerateRecords, g);
        // The operating log has to cover the same days as the records. If the last record falls
        // two days after the start, daysTo gives 2 and the span is 3 days. This relies on the last
        // record having a date.
        g.Days = int(options.Start.daysTo(*table_.Datum(table_.RowCount() - 1))) + 1;
    } else if (g.Days > 0) {
        LogGenerator::FillDays(table_, g);
    }
    GenerateOplog(options, options.Start, g.Days);
}

bool SimLog::LoadTestData(const QString& path, SimOptions& options, QString& error) {
    QByteArray all;
    if (!ReadWholeFile(path, all)) {
        error = QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    // Set only once the file has been read; from here on the table is ignored and indices refer to
    // raw_.
    fromFile_ = true;
    QList<QByteArray> lines = all.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    // A final line end leaves one empty element after the split. An empty file also splits into a
    // single empty element, so it ends up in the missing-header error below.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.isEmpty()) {
        error = QStringLiteral("%1 has no header line").arg(path);
        return false;
    }
    const QStringList header = AnsiCodec::Decode(lines[0]).split(u';');
    // A short header yields empty strings for the parts it lacks.
    auto part = [&](int i) { return i < header.size() ? header[i] : QString(); };
    options.Name = part(0);
    options.Location = part(1);
    options.Firmware = part(2);
    options.Protocol = part(4);
    // The header overrides earlier identity options: without a fifth part the protocol field is
    // not sent at all.
    options.SendProtocolField = !options.Protocol.isEmpty();
    // A line without a readable date inherits the date of the line before it, so it stays
    // reachable through Range. Lines ahead of the first dated one count as options.Start.
    QDate last = options.Start;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype hash = line.indexOf('#');
        if (const auto d =
                SixDigitFields::DateOf(QByteArrayView(line).first(hash < 0 ? line.size() : hash)))
            last = *d;
        raw_.push_back({last, line});
    }
    // The operating log spans the first to the last record date inclusive; a file with only a
    // header gets none.
    if (!raw_.empty())
        GenerateOplog(options, raw_.front().date,
                      int(raw_.front().date.daysTo(raw_.back().date)) + 1);
    return true;
}

// Fills oplog_ from a pseudo-random sequence that depends only on the seed, so equal options give
// equal logs. Days are appended in ascending order, which OplogRange needs for its binary search.
void SimLog::GenerateOplog(const SimOptions& options, const QDate& first, int days) {
    const QList<int>& codes = OperatingEventCatalogue::Codes();
    // An xorshift state of zero would stay zero forever; the added 7 gives seed 0 a usable start.
    quint64 state = options.Seed * 0x9E3779B97F4A7C15ull + 7;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int day = 0; day < days; ++day) {
        std::vector<OplogEntry> entries;
        // OplogPerDay is an upper limit: with 3, a day gets 0 to 3 entries.
        const int count =
            options.OplogPerDay > 0 ? int(next() % quint64(options.OplogPerDay + 1)) : 0;
        // Braces evaluate their elements from left to right, so the time is drawn before the code.
        // A plain function call would not guarantee that order, nor the same log with every
        // compiler.
        for (int k = 0; k < count; ++k)
            entries.push_back({first.addDays(day), int(next() % 86400),
                               codes[qsizetype(next() % quint64(codes.size()))]});
        // Times are drawn at random, so each day is sorted before it joins the log.
        std::sort(entries.begin(), entries.end(),
                  [](const OplogEntry& a, const OplogEntry& b) { return a.seconds < b.seconds; });
        oplog_.insert(oplog_.end(), entries.begin(), entries.end());
    }
}

qsizetype SimLog::Count() const {
    return fromFile_ ? qsizetype(raw_.size()) : table_.RowCount();
}

QDate SimLog::DateOf(qsizetype i) const {
    if (fromFile_) return raw_[size_t(i)].date;
    return table_.Datum(i).value_or(QDate());
}

// Finds both ends by bisection. For records dated on the 1st, 1st, 2nd and 4th, a request from the
// 2nd to the 3rd gives lower(2nd) = 2 and lower(4th) = 3, hence {2, 3}: one record.
std::pair<qsizetype, qsizetype> SimLog::Range(const QDate& from, const QDate& to) const {
    auto lower = [&](const QDate& d) {
        qsizetype lo = 0, hi = Count();
        while (lo < hi) {
            const qsizetype mid = (lo + hi) / 2;
            if (DateOf(mid) < d)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    const qsizetype begin = lower(from);
    // Searching for the day after `to` makes that day inclusive. The maximum turns a reversed
    // request into an empty range instead of a negative one.
    const qsizetype end = std::max(begin, lower(to.addDays(1)));
    return {begin, end};
}

// Works like Range, as indices into Oplog(); reversed dates also give an empty range.
std::pair<qsizetype, qsizetype> SimLog::OplogRange(const QDate& from, const QDate& to) const {
    const auto begin =
        std::lower_bound(oplog_.begin(), oplog_.end(), from,
                         [](const OplogEntry& e, const QDate& d) { return e.date < d; });
    const auto end =
        std::upper_bound(oplog_.begin(), oplog_.end(), to,
                         [](const QDate& d, const OplogEntry& e) { return d < e.date; });
    return {begin - oplog_.begin(), std::max(begin, end) - oplog_.begin()};
}

// Fields are positional, so a missing value still writes its "#"; otherwise all later fields would
// shift. A generated record always has its first 13 fields, and L decides about those after them.
void SimLog::AppendTcpRecord(QByteArray& out, qsizetype i, int level, int L, bool garbled) const {
    if (fromFile_) {
        std::vector<QByteArrayView> fields;
        SplitFieldViews(raw_[size_t(i)].line, '#', fields);
        // Lines from a file go out unchanged except for their length: surplus fields are cut and
        // missing ones sent empty. Neither level nor garbled has an effect here.
        for (int r = 0; r < L; ++r) {
            if (size_t(r) < fields.size()) out.append(fields[size_t(r)]);
            out += '#';
        }
        return;
    }
    const auto date = table_.Datum(i);
    if (date) AppendYymmdd(out, *date);
    out += '#';
    if (const auto t = table_.Uhrzeit(i)) AppendHhmmss(out, *t);
    out += '#';
    for (LogField field : {LogField::IO, LogField::WEA, LogField::HiddenTageszaehler,
                           LogField::HiddenJahreszaehler}) {
        if (const auto v = table_.Int(i, field)) AppendDigits(out, *v);
        out += '#';
    }
    if (garbled) {
        // The text holds exactly three fields, as the other branch does, so the field count stays
        // right and only the contents are unreadable.
        out += "-5#1x2#+7#";  // a sign, a letter: the record cannot be read
    } else {
        AppendScaled(out, table_.Number(i, LogField::Niederschlag), 1);
        out += '#';
        AppendScaled(out, table_.Number(i, LogField::Windgeschwindigkeit), 1);
        out += '#';
        AppendScaled(out, table_.Number(i, LogField::Rotordrehzahl), 1);
        out += '#';
    }
    for (LogField field : {LogField::Gondelposition, LogField::Leistung}) {
        if (const auto v = table_.Number(i, field)) AppendValue(out, *v);
        out += '#';
    }
    // Text id 0 means that the record has no status.
    if (const uint32_t status = table_.TextId(i, LogField::StatusWEA))
        out += table_.Texts().Text(status).toLatin1();
    out += '#';
    if (const auto code = table_.Int(i, LogField::HiddenEreignis)) AppendDigits(out, *code);
    out += '#';
    // L decides whether a field exists and level whether it is filled. With L = 15 and level 3 the
    // record carries Temperatur, followed by an empty Luftfeuchte field.
    if (L >= 14) {
        if (level >= 2) AppendScaled(out, table_.Number(i, LogField::Temperatur), 2);
        out += '#';
    }
    if (L >= 15) {
        if (level >= 4) AppendScaled(out, table_.Number(i, LogField::Luftfeuchte), 2);
        out += '#';
    }
    if (L >= 16) {
        // The same Niederschlag as in the seventh field, but finer: 1.25 is sent there as "13" and
        // here as "125".
        if (level >= 5) AppendScaled(out, table_.Number(i, LogField::Niederschlag), 2);
        out += '#';
    }
    for (int r = 16; r < L; ++r) out += '#';
}

// Brings both sources to one set of optional values first, then writes them in a fixed order. A
// missing value leaves its letters standing alone, so the layout of the line never changes.
QByteArray SimLog::SerialLine(qsizetype i, bool checkZero) const {
    QByteArray out;
    auto put = [&](const char* letters, const std::optional<qint64>& v) {
        out += letters;
        // Only the magnitude is written; a sign is lost.
        if (v) AppendDigits(out, std::llabs(*v));
        out += ' ';
    };
    auto whole = [](const std::optional<double>& v) -> std::optional<qint64> {
        if (!v) return std::nullopt;
        return std::llround(*v);
    };
    std::optional<QDate> date;
    std::optional<int> time, io, wea, day, year, code;
    std::optional<double> rain, wind, power;
    QByteArray status;
    if (fromFile_) {
        std::vector<QByteArrayView> f;
        SplitFieldViews(raw_[size_t(i)].line, '#', f);
        // Short lines are padded with empty views so that the fixed indices up to 12 below exist.
        f.resize(std::max<size_t>(f.size(), 13));
        auto integer = [&](int r) {
            return Formats::ParseInt32(
                std::string_view(f[size_t(r)].data(), size_t(f[size_t(r)].size())));
        };
        // Undoes the implied decimal place of the TCP form: 75 becomes 7.5.
        auto tenths = [&](int r) -> std::optional<double> {
            const auto v = integer(r);
            if (!v) return std::nullopt;
            return *v / 10.0;
        };
        date = SixDigitFields::DateOf(f[0]);
        if (f[1].size() == 6) {
            const auto t = integer(1);
            // Splits HHMMSS arithmetically: 134502 gives 13 * 3600 + 45 * 60 + 2 = 49502 seconds.
            if (t) time = *t / 10000 * 3600 + *t / 100 % 100 * 60 + *t % 100;
        }
        io = integer(2);
        wea = integer(3);
        day = integer(4);
        year = integer(5);
        rain = tenths(6);
        wind = tenths(7);
        power = Formats::ParseNumber(std::string_view(f[10].data(), size_t(f[10].size())));
        status = f[11].toByteArray();
        code = integer(12);
    } else {
        const LogRecord rec = table_.Record(i);
        date = rec.Datum;
        time = rec.Uhrzeit;
        io = rec.IO;
        wea = rec.WEA;
        day = rec.HiddenTageszaehler;
        year = rec.HiddenJahreszaehler;
        rain = rec.Niederschlag;
        wind = rec.Windgeschwindigkeit;
        power = rec.Leistung;
        if (rec.StatusWEA) status = rec.StatusWEA->toLatin1();
        code = rec.HiddenEreignis;
    }
    out += 'D';
    if (date) AppendYymmdd(out, *date);
    out += ' ';
    out += 'Z';
    if (time) AppendHhmmss(out, *time);
    out += ' ';
    put("I", io ? std::optional<qint64>(*io) : std::nullopt);
    put("W", wea ? std::optional<qint64>(*wea) : std::nullopt);
    // Integer division drops the remainder: a counter of 125 is sent as "T2". The yearly counter
    // below is treated alike.
    put("T", day ? std::optional<qint64>(*day / 60) : std::nullopt);
    put("J", year ? std::optional<qint64>(*year / 60) : std::nullopt);
    put("WR", whole(rain));
    put("WG", whole(wind));
    put("L", whole(power));
    out += "WS";
    for (char c : status)
        if (c >= '0' && c <= '9') out += c;  // the serial state is digits only
    out += ' ';
    put("E", code ? std::optional<qint64>(*code) : std::nullopt);
    if (checkZero)
        out += "C0";
    else
        out += "C1";
    return out;
}
