/*
 * Handles record lines one after another: each is unscrambled into a reused buffer while its codes
 * are summed, split into views of that buffer, and converted straight into its table row. The key
 * position is carried from line to line, so lines must be taken in order. The checksum line is
 * only located, still scrambled; its pointer leads into the caller's data, which must stay alive
 * while it is read.
 */
#include "core/logfile/LogSliceParser.h"

#include <bit>

#include "core/logfile/LogFileLines.h"
#include "core/logfile/LogScrambler.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Splits a line without blanks at every ";", 16 bytes at a time; false (and nothing split) when
// the line holds a blank.
bool SplitWithoutBlanks(const char* text, size_t size, std::vector<std::string_view>& fields) {
    fields.clear();
    const char* start = text;
    size_t i = 0;
#ifdef __SSE2__
    const __m128i semicolon = _mm_set1_epi8(';');
    const __m128i blank = _mm_set1_epi8(' ');
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, blank)) != 0) return false;
        // Each set bit marks one semicolon, taken lowest first: with semicolons at bytes 2 and 5
        // the mask is 36, giving 2, then 32 remains, giving 5.
        for (auto bits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, semicolon))); bits != 0;
             bits &= bits - 1) {
            const char* at = text + i + std::countr_zero(bits);
            fields.emplace_back(start, size_t(at - start));
            start = at + 1;
        }
    }
#endif
    for (; i < size; ++i) {
        if (text[i] == ' ') return false;
        if (text[i] == ';') {
            fields.emplace_back(start, size_t(text + i - start));
            start = text + i + 1;
        }
    }
    // The last field has no semicolon behind it, so "a;" gives "a" and an empty field, and an
    // empty line gives one empty field.
    fields.emplace_back(start, size_t(text + size - start));
    return true;
}

}  // namespace

LogSliceParser::LogSliceParser(const LogSliceJob& job, const TranslationTable& logTexts,
                               TextPool& texts)
    : job_(job), converter_(logTexts, job.kind, &texts) {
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
        // Tested before unscrambling, so the checksum line enters neither the sum nor the row
        // count.
        if (record == job_.announced) {
            checksumData_ = data;
            checksumSize_ = size;
            checksumKey_ = key;
            break;
        }
        if (job_.stop && job_.stop->IsRequested()) {
            cancelled_ = true;
            break;
        }
        if (line_.size() < size) line_.resize(size);
        char* text = line_.data();
        sum_ += LogScrambler::UnscrambleInto(data, text, size, key);
        // The key repeats every 27 characters: from key 5, a line of 30 leaves (5 + 30) % 27 = 8
        // for the next.
        key = int((size_t(key) + size) % 27);
        if (!SplitWithoutBlanks(text, size, fields_)) {
            size = LogFileFormat::RemoveBlanks(text, size);
            LogFileFormat::SplitFields(std::string_view(text, size), fields_);
        }
        if (job_.table) {
            const int level = record >= job_.levelFrom ? job_.level : 0;
            converter_.ConvertRow(fields_, level, int(record + 1), job_.table->FillRow(record));
        }
        dateText = fields_.size() > 3 ? fields_[3] : std::string_view();
        if (progress && record % job_.progressStep == 0) progress(record, dateText);
    }
    done_ = record - firstRecord;
    // The date still views the line buffer, so it is copied to outlive it.
    lastDate_.assign(dateText);
}
