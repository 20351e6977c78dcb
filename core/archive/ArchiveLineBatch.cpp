#include "core/archive/ArchiveLineBatch.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>

#include "core/files/ParallelRun.h"
#include "core/log/LogTable.h"
#include "core/logfile/LogFileFormat.h"
#include "core/logfile/LogRecordLineConverter.h"

namespace {

// Below this many lines a piece costs more in threads than it wins.
constexpr qsizetype MinPieceLines = 1024;

}  // namespace

void ArchiveLineBatch::Add(qint64 moment, qint64 arrival, std::string_view line, int kind) {
    text_.append(line);
    ends_.push_back(text_.size());
    kinds_.push_back((unsigned char)std::clamp(kind, 0, 2));
    arrivals_.push_back(arrival);
    moments_.push_back(moment);
}

std::string_view ArchiveLineBatch::Held(size_t index) const {
    const size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
}

std::string_view ArchiveLineBatch::Line(qsizetype row) const {
    if (order_.size() != ends_.size()) PutInOrder();
    return Held(order_[size_t(row)]);
}

// Lines of one moment came by their bytes; they go by arrival.
void ArchiveLineBatch::PutInOrder() const {
    const size_t count = ends_.size();
    order_.resize(count);
    for (size_t i = 0; i < count; ++i) order_[i] = uint32_t(i);
    for (size_t begin = 0; begin < count;) {
        size_t end = begin + 1;
        while (end < count && moments_[end] == moments_[begin]) ++end;
        if (end - begin > 1)
            std::sort(order_.begin() + qsizetype(begin), order_.begin() + qsizetype(end),
                      [this](uint32_t a, uint32_t b) { return arrivals_[a] < arrivals_[b]; });
        begin = end;
    }
}

bool ArchiveLineBatch::Convert(int protocolLevel, const TranslationTable& logTexts, LogTable& table,
                               const StopRequest* stop) const {
    const qsizetype count = Count();
    if (order_.size() != ends_.size()) PutInOrder();
    table.ResizeForFill(count);
    const int pieces = int(
        std::clamp<qsizetype>(count / MinPieceLines, 1, std::max(1, QThread::idealThreadCount())));
    // Piece 0 interns into the table's pool; the others into their own, joined below.
    const size_t pieceCount = size_t(pieces);
    std::vector<std::unique_ptr<TextPool>> pools(pieceCount);
    for (int k = 1; k < pieces; ++k) pools[size_t(k)] = std::make_unique<TextPool>();
    std::atomic<bool> stopped = false;
    auto first = [&](int k) { return count * k / pieces; };
    RunParallel(pieces, [&](int k) {
        TextPool& texts = k == 0 ? table.FillTexts() : *pools[size_t(k)];
        std::unique_ptr<LogRecordLineConverter> converters[3];
        std::vector<std::string_view> fields;
        for (qsizetype row = first(k); row < first(k + 1); ++row) {
            if (stop && stop->IsRequested()) {
                stopped = true;
                return;
            }
            LogFileFormat::SplitFields(Line(row), fields);
            const int kind = kinds_[order_[size_t(row)]];
            auto& converter = converters[kind];
            if (!converter)
                converter =
                    std::make_unique<LogRecordLineConverter>(logTexts, LogFileKind(kind), &texts);
            converter->ConvertRow(fields, protocolLevel, int(row + 1), table.FillRow(row));
        }
    });
    if (stopped) return false;
    std::vector<std::vector<uint32_t>> ids(pieceCount);
    for (int k = 1; k < pieces; ++k) ids[size_t(k)] = table.FillTexts().Absorb(*pools[size_t(k)]);
    if (pieces > 1)
        RunParallel(pieces - 1, [&](int piece) {
            const int k = piece + 1;
            const std::vector<uint32_t>& map = ids[size_t(k)];
            for (qsizetype row = first(k); row < first(k + 1); ++row) {
                LogRow& r = table.FillRow(row);
                r.statusId = map[r.statusId];
                r.ereignisId = map[r.ereignisId];
            }
        });
    return true;
}
