#include "core/logfile/LogFileWriter.h"

#include <QDateTime>
#include <charconv>
#include <random>

#include "core/app/AnsiCodec.h"
#include "core/app/Formats.h"
#include "core/app/SafeFile.h"
#include "core/app/TranslationTable.h"
#include "core/logfile/LogFileFormat.h"
#include "core/logfile/LogScrambler.h"
#include "core/logfile/NumberTextCache.h"

namespace {

constexpr qsizetype FlushSize = qsizetype(1) << 20;

void AppendInt(QByteArray& out, qint64 value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr - buf);
}

void AppendOptionalInt(QByteArray& out, const std::optional<int>& value) {
    if (value) AppendInt(out, *value);
}

class ScrambledOutput {
public:
    explicit ScrambledOutput(SafeFile& file) : file_(file) { buffer_.reserve(qsizetype(1) << 16); }

    // Call before appending a line's plain text; EndLine scrambles it and adds CR LF.
    QByteArray& BeginLine() {
        lineStart_ = buffer_.size();
        return buffer_;
    }
    bool EndLine() {
        scrambler_.Scramble(buffer_.data() + lineStart_, size_t(buffer_.size() - lineStart_));
        buffer_.append("\r\n", 2);
        return buffer_.size() < FlushSize || Flush();
    }
    bool Flush() {
        const bool ok = file_.Write(buffer_);
        buffer_.clear();
        return ok;
    }
    int32_t Checksum() const { return scrambler_.Checksum(); }

private:
    SafeFile& file_;
    QByteArray buffer_;
    qsizetype lineStart_ = 0;
    LogScrambler scrambler_;
};

// Only codes 32 to 126 survive the scramble; any other character (after the location's
// escapes) would load back as a different one and break the checksum, a control character could
// even scramble into a line end. They are written as "?".
QByteArray Storable(QByteArray bytes) {
    for (char& c : bytes)
        if (uint8_t(c) < 32 || uint8_t(c) > 126) c = '?';
    return bytes;
}

QByteArray IdentityField(const QString& value, const QString& unknown, bool location) {
    if (value == unknown) return {};
    QString text = LogFileFormat::EscapeSemicolon(value);
    if (location) text = LogFileFormat::EscapeLocation(text);
    return Storable(AnsiCodec::Encode(text));
}

}  // namespace

SaveResult SaveLogFile(const QString& path, const LogTable& table, const ModuleIdentity& identity,
                       const TranslationTable& mainTexts, const SaveOptions& options) {
    SaveResult result;
    auto cancelled = [&] { return options.cancel && options.cancel->IsRequested(); };
    if (cancelled()) {
        result.outcome = SaveOutcome::Cancelled;
        return result;
    }
    auto cannotCreate = [&](const QString& reason) {
        result.outcome = SaveOutcome::CannotCreate;
        result.reason = reason;
        result.messageKey = QStringLiteral("strMsg_1");
        result.rowsWritten = 0;
        return result;
    };

    SafeFile file(path);
    if (!file.Open()) return cannotCreate(file.ErrorString());
    ScrambledOutput out(file);

    std::mt19937 random(options.seed ? *options.seed
                                     : uint32_t(QDateTime::currentMSecsSinceEpoch()));
    {
        QByteArray& line = out.BeginLine();
        const int length = std::uniform_int_distribution<int>(1, 19)(random);
        std::uniform_int_distribution<int> code(32, 125);
        for (int i = 0; i < length; ++i) line.append(char(code(random)));
        out.EndLine();
    }
    const qint64 rowCount = table.RowCount();
    AppendInt(out.BeginLine(), rowCount);
    out.EndLine();
    {
        const QString unknown = mainTexts.Lookup(QStringLiteral("strID_4"));
        QByteArray& line = out.BeginLine();
        line += IdentityField(identity.ModuleName, unknown, false);
        line += ';';
        line += IdentityField(identity.Location, unknown, true);
        line += ';';
        line += IdentityField(identity.FirmwareVersion, unknown, false);
        line += ';';
        line += IdentityField(identity.ProgramVersion, unknown, false);
        line += ';';
        line += IdentityField(identity.ProtocolVersion, unknown, false);
        out.EndLine();
    }

    // Turbine states encoded once per pooled text.
    std::vector<QByteArray> statusBytes(table.Texts().Count());
    std::vector<bool> statusDone(table.Texts().Count());
    NumberTextCache numbers;
    auto appendNumber = [&numbers](QByteArray& out, const std::optional<double>& value) {
        if (value) numbers.Append(out, *value);
    };
    const qint64 step = LogFileProgressStep(rowCount);
    Progress progress;
    progress.announced = rowCount;
    bool ok = true;
    for (qint64 row = 0; row < rowCount && ok; ++row) {
        if (cancelled()) {
            result.outcome = SaveOutcome::Cancelled;
            return result;
        }
        const auto datum = table.Datum(row);
        if (options.progress && row % step == 0) {
            progress.rowsDone = row + 1;
            progress.dateText = datum ? Formats::FormatDate(*datum) : QString();
            options.progress(progress);
        }
        QByteArray& line = out.BeginLine();
        AppendOptionalInt(line, table.Int(row, LogField::HiddenEreignis));
        line += ';';
        AppendOptionalInt(line, table.Int(row, LogField::HiddenTageszaehler));
        line += ';';
        if (auto t = table.Uhrzeit(row)) Formats::AppendTime(line, *t);
        line += ';';
        if (datum) Formats::AppendDate(line, *datum);
        line += ';';
        AppendOptionalInt(line, table.Int(row, LogField::WEA));
        line += ';';
        AppendOptionalInt(line, table.Int(row, LogField::IO));
        line += ';';
        appendNumber(line, table.Number(row, LogField::Niederschlag));
        line += ';';
        appendNumber(line, table.Number(row, LogField::Windgeschwindigkeit));
        line += ';';
        appendNumber(line, table.Number(row, LogField::Leistung));
        line += ';';
        if (const uint32_t id = table.TextId(row, LogField::StatusWEA)) {
            if (!statusDone[id]) {
                statusBytes[id] = Storable(AnsiCodec::Encode(table.Texts().Text(id)));
                statusDone[id] = true;
            }
            line += statusBytes[id];
        }
        line += ';';
        AppendOptionalInt(line, table.Int(row, LogField::HiddenJahreszaehler));
        line += ';';
        appendNumber(line, table.Number(row, LogField::Gondelposition));
        line += ';';
        appendNumber(line, table.Number(row, LogField::Rotordrehzahl));
        line += ';';
        appendNumber(line, table.Number(row, LogField::Temperatur));
        line += ';';
        appendNumber(line, table.Number(row, LogField::Luftfeuchte));
        ok = out.EndLine();
        result.rowsWritten = row + 1;
    }
    if (options.progress && rowCount > 0) {
        progress.rowsDone = rowCount;
        const auto datum = table.Datum(rowCount - 1);
        progress.dateText = datum ? Formats::FormatDate(*datum) : QString();
        options.progress(progress);
    }
    if (ok) {
        AppendInt(out.BeginLine(), out.Checksum());
        out.EndLine();
        ok = out.Flush();
    }
    if (cancelled()) {
        result.outcome = SaveOutcome::Cancelled;
        return result;
    }
    if (!ok || !file.Commit()) return cannotCreate(file.ErrorString());
    result.outcome = SaveOutcome::Complete;
    return result;
}
