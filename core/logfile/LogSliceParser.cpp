#include "core/logfile/LogSliceParser.h"

#include "core/logfile/LogFileLines.h"
#include "core/logfile/LogScrambler.h"

LogSliceParser::LogSliceParser(const LogSliceJob& job, const TranslationTable& mainTexts,
                               TextPool& texts)
    : job_(job), converter_(mainTexts, job.kind, &texts) {
    line_.resize(256);
    fields_.reserve(16);
}

void LogSliceParser::Run(const char* begin, const char* end, qint64 firstRecord, int key,
                         const Progress& progress) {
    LogFileLines lines(begin, end);
    const char* data = nullptr;
    size_t size = 0;
    std::string_view dateText;
    qint64 record = firstRecord;
    for (; record <= job_.announced && lines.Next(data, size); ++record) {
        if (record == job_.announced) {
            checksumData_ = data;
            checksumSize_ = size;
            checksumKey_ = key;
            break;
        }
        if (job_.cancel && job_.cancel->IsRequested()) {
            cancelled_ = true;
            break;
        }
        if (line_.size() < size) line_.resize(size);
        char* text = line_.data();
        sum_ += LogScrambler::UnscrambleInto(data, text, size, key);
        key = int((size_t(key) + size) % 27);
        size = LogFileFormat::RemoveBlanks(text, size);
        LogFileFormat::SplitFields(std::string_view(text, size), fields_);
        if (job_.table) {
            const int level = record >= job_.levelFrom ? job_.level : 0;
            converter_.ConvertRow(fields_, level, int(record + 1), job_.table->FillRow(record));
        }
        dateText = fields_.size() > 3 ? fields_[3] : std::string_view();
        if (progress && record % job_.progressStep == 0) progress(record, dateText);
    }
    done_ = record - firstRecord;
    lastDate_.assign(dateText);
}
