/*
 * Loads the whole file into memory and walks it line by line through views, so the byte buffer
 * must live until the import ends. The header fills the identity texts; each later line is split
 * at "#", read into a fresh record and appended to the table. The reader and the import share one
 * result object: the reader enters the problem, the field and the message values, and the import
 * then adds the line number and the row count. The first bad line ends the import.
 */
#include "core/logfile/TestDataImport.h"
#include "core/files/ReadableFile.h"

#include "core/log/SixDigitFields.h"

#include <QFile>
#include <string_view>
#include <vector>

#include "core/app/AnsiCodec.h"
#include "core/app/Formats.h"
#include "core/app/TranslationTable.h"
#include "core/log/EventCatalogue.h"

namespace {

// Gives one field more than there are separators: "a##b" becomes "a", an empty field and "b", and
// an empty line one empty field. The views point into the line's own characters.
void Split(std::string_view line, char separator, std::vector<std::string_view>& fields) {
    fields.clear();
    size_t start = 0;
    for (;;) {
        const size_t at = line.find(separator, start);
        if (at == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return;
        }
        fields.push_back(line.substr(start, at - start));
        start = at + 1;
    }
}

QString Decode(std::string_view text) {
    return AnsiCodec::Decode(QByteArrayView(text.data(), qsizetype(text.size())));
}

// One record line; on a problem sets result's problem and field and returns false.
class RecordReader {
public:
    RecordReader(const TranslationTable& logTexts, TestDataImportResult& result)
        : logTexts_(logTexts), result_(result) {}

    // Fields are checked in the order written here and the first failure ends the reading, so the
    // result describes one problem only. The record may then be half filled; the caller must not
    // append it.
    bool Read(const std::vector<std::string_view>& f, LogRecord& r) {
        const size_t count = f.size();
        // This check is what makes the unchecked indexing of fields 1 to 13 below valid; only
        // fields 14 and 15 need a size test of their own.
        if (count < 13) {
            result_.problem = TestDataProblem::TooFewFields;
            result_.messageKey = QStringLiteral("strTooFewFields");
            result_.messageArgs << QString::number(count);
            return false;
        }
        r.Datum = SixDigitFields::Date(f[0]);
        if (!r.Datum) return Fail(TestDataProblem::BadDate, 1, f[0]);
        r.Uhrzeit = SixDigitFields::Time(f[1]);
        if (!r.Uhrzeit) return Fail(TestDataProblem::BadTime, 2, f[1]);
        if (!Int(f, 3, r.IO) || !Int(f, 4, r.WEA) || !Int(f, 5, r.HiddenTageszaehler) ||
            !Int(f, 6, r.HiddenJahreszaehler) || !Tenths(f, 7, r.Niederschlag) ||
            !Tenths(f, 8, r.Windgeschwindigkeit) || !Tenths(f, 9, r.Rotordrehzahl) ||
            !Number(f, 10, r.Gondelposition) || !Number(f, 11, r.Leistung))
            return false;
        if (!f[11].empty()) r.StatusWEA = Decode(f[11]);
        // Field 13 serves twice: as the numeric event code, and below as the key for the event
        // text. Parsing it first means a code that is no number fails before any lookup.
        if (!Int(f, 13, r.HiddenEreignis)) return false;
        if (!f[12].empty()) r.Ereignis = EventText(f[12]);
        if (!Hundredths(f, 14, r.Temperatur) || !Hundredths(f, 15, r.Luftfeuchte)) return false;
        return true;
    }

private:
    // Always returns false so that callers can return it directly. The values are added without
    // the line number, which the import puts in front later: a bad number ends up with line, field
    // and text, a bad date or time with line and text.
    bool Fail(TestDataProblem problem, int field, std::string_view text) {
        result_.problem = problem;
        result_.fieldNumber = field;
        switch (problem) {
            case TestDataProblem::BadDate:
                result_.messageKey = QStringLiteral("strBadDate");
                result_.messageArgs << Decode(text);
                break;
            case TestDataProblem::BadTime:
                result_.messageKey = QStringLiteral("strBadTime");
                result_.messageArgs << Decode(text);
                break;
            default:
                result_.messageKey = QStringLiteral("strNotANumber");
                result_.messageArgs << QString::number(field) << Decode(text);
                break;
        }
        return false;
    }
    // Field numbers are 1-based as in the file description.
    bool Int(const std::vector<std::string_view>& f, int field, std::optional<int>& out) {
        const std::string_view text = f[size_t(field - 1)];
        // An empty field is valid and leaves the optional without a value.
        if (text.empty()) return true;
        const auto value = Formats::ParseInt32(text);
        if (!value) return Fail(TestDataProblem::NotANumber, field, text);
        out = *value;
        return true;
    }
    bool Number(const std::vector<std::string_view>& f, int field, std::optional<double>& out) {
        const std::string_view text = f[size_t(field - 1)];
        if (text.empty()) return true;
        const auto value = Formats::ParseNumber(text);
        if (!value) return Fail(TestDataProblem::NotANumber, field, text);
        out = *value;
        return true;
    }
    // "5" is 0,5; "123" is 12,3. Only digits.
    bool Tenths(const std::vector<std::string_view>& f, int field, std::optional<double>& out) {
        const std::string_view text = f[size_t(field - 1)];
        if (text.empty()) return true;
        // The digit test also refuses signs and decimal commas, which the number parser would
        // otherwise see in the rebuilt text.
        for (char c : text)
            if (c < '0' || c > '9') return Fail(TestDataProblem::NotANumber, field, text);
        std::string number =
            text.size() == 1 ? std::string("0") : std::string(text.substr(0, text.size() - 1));
        number += ',';
        number += text.back();
        const auto value = Formats::ParseNumber(number);
        if (!value) return Fail(TestDataProblem::NotANumber, field, text);
        out = *value;
        return true;
    }
    // Optional trailing fields in hundredths; Null when the line lacks them.
    bool Hundredths(const std::vector<std::string_view>& f, int field, std::optional<double>& out) {
        if (f.size() < size_t(field) || f[size_t(field - 1)].empty()) return true;
        const std::string_view text = f[size_t(field - 1)];
        const auto value = Formats::ParseInteger(text);
        if (!value) return Fail(TestDataProblem::NotANumber, field, text);
        // The written integer is scaled down: "2150" becomes 21.5.
        out = double(*value) / 100.0;
        return true;
    }
    // Looks the code up in the log texts and falls back to the code itself when the text is empty.
    // Both forms get two leading blanks.
    QString EventText(std::string_view written) {
        const QString code = Decode(written);
        const QString text = logTexts_.Lookup(QStringLiteral("strEreignis_") + code);
        return QStringLiteral("  ") + (text.isEmpty() ? code : text);
    }

    const TranslationTable& logTexts_;
    TestDataImportResult& result_;
};

}  // namespace

TestDataImportResult ImportTestData(const QString& path, LogTable& table, ModuleIdentity& identity,
                                    const TranslationTable& logTexts,
                                    const TestDataImportOptions& options) {
    TestDataImportResult result;
    // Table and identity texts are emptied before the file is opened, so a file that cannot be
    // read leaves no old data behind.
    table.Clear();
    identity.ModuleName.clear();
    identity.Location.clear();
    identity.FirmwareVersion.clear();
    identity.ProgramVersion.clear();
    identity.ProtocolVersion.clear();

    QByteArray bytes;
    if (!ReadWholeFile(path, bytes)) {
        result.outcome = TestDataOutcome::CannotOpen;
        result.messageKey = QStringLiteral("strMsg_1");
        return result;
    }
    const std::string_view all(bytes.constData(), size_t(bytes.size()));

    size_t pos = 0;
    qint64 lineNumber = 0;
    // The next line without its CR LF (or LF); false at the end of the data.
    auto nextLine = [&](std::string_view& line) {
        if (pos >= all.size()) return false;
        size_t end = all.find('\n', pos);
        if (end == std::string_view::npos) end = all.size();
        line = all.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Without a final LF this goes one past the size, which the test at the top treats as the
        // end. A file that ends in LF yields no extra empty line.
        pos = end + 1;
        ++lineNumber;
        return true;
    };
    // Completes the result for a bad line. The line number goes in front of the values already
    // collected, so it is always the first one. Rows appended so far stay in the table.
    auto stop = [&](TestDataProblem problem) {
        result.outcome = TestDataOutcome::Stopped;
        result.problem = problem;
        result.lineNumber = lineNumber;
        result.rowsImported = table.RowCount();
        result.messageArgs.prepend(QString::number(lineNumber));
        return result;
    };

    std::vector<std::string_view> fields;
    std::string_view line;
    if (!nextLine(line)) {
        lineNumber = 1;
        result.messageKey = QStringLiteral("strShortHeader");
        return stop(TestDataProblem::ShortHeader);
    }
    Split(line, ';', fields);
    QString* targets[] = {&identity.ModuleName, &identity.Location, &identity.FirmwareVersion,
                          &identity.ProgramVersion, &identity.ProtocolVersion};
    // Fields that are present are stored before the count is checked, so a short header still
    // leaves its texts in the identity. Fields beyond the fifth are ignored.
    for (size_t i = 0; i < std::size(targets) && i < fields.size(); ++i)
        *targets[i] = Decode(fields[i]);
    if (fields.size() < std::size(targets)) {
        result.messageKey = QStringLiteral("strShortHeader");
        return stop(TestDataProblem::ShortHeader);
    }

    RecordReader reader(logTexts, result);
    LogRecord record;
    while (nextLine(line)) {
        if (options.stop && options.stop->IsRequested()) {
            // Cancelling discards the rows already imported, but the identity texts from the
            // header stay.
            table.Clear();
            result.outcome = TestDataOutcome::Cancelled;
            return result;
        }
        // Blank lines at the very end are no records.
        if (line.empty() && all.find_first_not_of("\r\n", pos) == std::string_view::npos) break;
        Split(line, '#', fields);
        // Starting from a new record keeps values of the previous line out of fields that are
        // empty here.
        record = LogRecord();
        record.Position = int(lineNumber - 1);
        if (!reader.Read(fields, record)) return stop(result.problem);
        table.Append(record);
    }
    result.outcome = TestDataOutcome::Complete;
    result.rowsImported = table.RowCount();
    return result;
}
