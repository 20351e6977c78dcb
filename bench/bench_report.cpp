// The printed log of 1,000,000 rows: PDF with the default columns against a bare floor that
// paints the same cells on the same kind of device without any layout (no measuring, no
// pagination pass, fixed rows per page); and the preview's first page against painting one
// page. Peak memory is the resident high-water mark during the run, above the loaded table.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <numeric>

#include "core/log/LogTable.h"
#include "core/report/LogReport.h"
#include "core/report/ReportFonts.h"
#include "core/report/ReportPainter.h"
#include "core/report/TableReport.h"
#include "testlog/LogGenerator.h"

namespace {

constexpr qsizetype Rows = 1000000;

const LogTable& Table() {
    static LogTable table = [] {
        LogTable t;
        LogGeneratorOptions options;
        options.Days = 0;
        LogGenerator::FillRows(t, Rows, options);
        return t;
    }();
    return table;
}

std::vector<qsizetype> AllRows() {
    std::vector<qsizetype> rows(size_t(Table().RowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

qint64 StatusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ')[0].toLongLong();
    return 0;
}

// Starts a fresh high-water mark of resident memory.
void ResetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

void ReportMemory(benchmark::State& state, qint64 residentBeforeKb) {
    state.counters["peak_above_table_MB"] = double(StatusKb("VmHWM:") - residentBeforeKb) / 1024.0;
}

void BM_PdfMillionRows(benchmark::State& state) {
    Table();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.pdf"));
    for (auto _ : state) {
        const qint64 before = StatusKb("VmRSS:");
        ResetPeak();
        LogReportRequest request;
        request.rows = AllRows();
        const auto report = LogReport::Make(Table(), ModuleIdentity(), std::move(request));
        const ReportOutcome outcome = ReportOutput::WritePdf(*report, path, {}, {});
        if (outcome != ReportOutcome::Written) state.SkipWithError("PDF not written");
        ReportMemory(state, before);
        state.counters["pages"] = double(report->PageCount());
    }
}

// The floor: the same cell texts, framed, on the same PDF device, 40 rows a page at fixed
// places; no measuring, no first pass, no page items.
void BM_PdfFloorSameCells(benchmark::State& state) {
    Table();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("floor.pdf"));
    const std::vector<ReportColumn> columns = PageWidthRule::Checked(PageWidthRule::Defaults());
    std::vector<double> widths = {45};
    for (ReportColumn c : columns)
        widths.push_back(c == ReportColumn::Ereignis ? 621 : ReportColumnInfoOf(c).width);
    for (auto _ : state) {
        const qint64 before = StatusKb("VmRSS:");
        ResetPeak();
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&file);
            writer.setResolution(1200);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                             QMarginsF(0, 0, 0, 0)));
            QPainter painter(&writer);
            constexpr double S = ReportFonts::SubUnits;
            painter.scale(1200.0 / 96.0 / S, 1200.0 / 96.0 / S);
            painter.setFont(ReportFonts::Font(8, false));
            QPen pen(Qt::black);
            pen.setWidthF(0.75 * S);
            painter.setPen(pen);
            const int perPage = 40;
            for (qsizetype row = 0; row < Table().RowCount(); ++row) {
                const int line = int(row % perPage);
                if (row > 0 && line == 0) writer.newPage();
                double x = 38 * S;
                const double y = (80 + line * 14.4) * S;
                for (size_t c = 0; c < widths.size(); ++c) {
                    const QString text = c == 0 ? QString::number(Table().Position(row))
                                                : LogReport::CellText(Table(), row, columns[c - 1]);
                    const QRectF cell(x, y, widths[c] * S, 14.4 * S);
                    painter.drawRect(cell);
                    painter.drawText(cell, Qt::AlignCenter, text);
                    x += widths[c] * S;
                }
            }
        }
        ReportMemory(state, before);
    }
}

// The preview's first page: build the report, lay out the first page, paint it.
void BM_PreviewFirstPage(benchmark::State& state) {
    Table();
    QImage image(1123, 794, QImage::Format_RGB32);
    for (auto _ : state) {
        LogReportRequest request;
        request.rows = AllRows();
        const auto report = LogReport::Make(Table(), ModuleIdentity(), std::move(request));
        report->PaginateUpTo(1);
        QPainter painter(&image);
        image.fill(Qt::white);
        ReportPainter::Paint(painter, report->Page(0), 1.0);
    }
}

// One page painted, the report laid out already.
void BM_PaintOnePage(benchmark::State& state) {
    Table();
    LogReportRequest request;
    request.rows = AllRows();
    const auto report = LogReport::Make(Table(), ModuleIdentity(), std::move(request));
    report->PaginateUpTo(2);
    QImage image(1123, 794, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        image.fill(Qt::white);
        ReportPainter::Paint(painter, report->Page(1), 1.0);
    }
}

}  // namespace

BENCHMARK(BM_PdfFloorSameCells)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PdfMillionRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PaintOnePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
