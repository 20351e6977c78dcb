/*
 * Brings a report out as painted pages, as a PDF file or as a set of linked HTML files. Each of
 * these routes paginates first, because the page count is needed afterwards, then goes page by
 * page, checking for a stop before a page and reporting progress after it. The PDF route runs the
 * painting route on a PDF writer and then appends its own document information to the finished
 * bytes. Both file routes commit only after the last page, so a stop or an error ends without a
 * commit.
 */
#include "core/report/ReportOutput.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include "core/app/StopRequest.h"
#include "core/app/TranslationTable.h"
#include "core/files/PosixFile.h"
#include "core/files/ReadableFile.h"
#include "core/files/SafeFile.h"
#include "core/files/SafeFileSet.h"
#include "core/report/ReportFonts.h"
#include "core/report/ReportPainter.h"
#include "core/report/ReportVariables.h"
#include "core/report/TableReport.h"

namespace {

// A page of an HTML export of ours: a regular file of this user (a link is never taken for one)
// that begins as HtmlPage writes every page.
bool IsOurHtmlPage(const QString& file) {
    const PosixFile::Status status = PosixFile::StatusOf(QFile::encodeName(file), false);
    if (!status.regular || !status.ownedByUs) return false;
    QFile page;
    if (!OpenReadableFile(file, page).ok) return false;
    const QByteArray head = page.read(2048);
    // These strings must stay the same as the opening and the stylesheet in HtmlPage; a change
    // there without one here means that old pages are no longer recognised and stay on disk. All
    // three must lie within the first 2048 bytes.
    return head.startsWith("<!DOCTYPE html>\n<html>\n<head>\n<meta charset='utf-8'>\n<title>") &&
           head.contains("<meta name='generator' content='") &&
           head.contains("nav .off{color:#999}");
}

// A job without a stop object cannot be cancelled.
bool Cancelled(const ReportJob& job) {
    return job.stop && job.stop->IsRequested();
}

void PagesDone(const ReportJob& job, qsizetype done, qsizetype total) {
    // Progress is optional. The page counts travel in the row fields of Progress, and the pass
    // value tells the receiver which of the two is meant.
    if (!job.progress) return;
    Progress p;
    p.rowsDone = done;
    p.announced = total;
    p.pass = PagesPass;
    job.progress(p);
}

// The first pass with progress; false when stopped.
bool Paginate(TableReport& report, const ReportJob& job) {
    return report.Paginate(job.stop, [&](qsizetype rows) {
        if (job.progress) {
            Progress p;
            p.rowsDone = rows;
            p.announced = report.RowCount();
            p.pass = LayoutPass;
            job.progress(p);
        }
    });
}

// The pages [first, last] the job asks for, within the report.
std::pair<qsizetype, qsizetype> PageRange(const TableReport& report, const ReportJob& job) {
    // Page numbers count from 0, and a negative toPage means the last page. The end is clamped to
    // no less than the start: with 10 pages, from 3 to 1 gives {3, 3}. The report must have at
    // least one page, as clamp needs its lower bound not above the upper.
    const qsizetype count = report.PageCount();
    const qsizetype first = std::clamp<qsizetype>(job.fromPage, 0, count - 1);
    const qsizetype last =
        job.toPage < 0 ? count - 1 : std::clamp<qsizetype>(job.toPage, first, count - 1);
    return {first, last};
}

QPageLayout LayoutOf(const TableReport& report) {
    QPageLayout layout(QPageSize(QPageSize::A4),
                       report.Frame().landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
    // In this mode the origin is the corner of the paper, so the report's own coordinates decide
    // the margins.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

// Passes the PDF on to the file and keeps its end, where the trailer stands.
class TailDevice : public QIODevice {
public:
    explicit TailDevice(QIODevice& target) : target_(target) { open(QIODevice::WriteOnly); }
    const QByteArray& Tail() const { return tail_; }
    qint64 Written() const { return written_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        const qint64 n = target_.write(data, size);
        // A short write counts as a failure, so written_ stays equal to the bytes passed on;
        // InfoUpdate builds its file offsets from it.
        if (n != size) return -1;
        written_ += n;
        tail_.append(data, qsizetype(size));
        // Only the last 4096 bytes are kept, however large the PDF gets.
        if (tail_.size() > 4096) tail_.remove(0, tail_.size() - 4096);
        return n;
    }

private:
    QIODevice& target_;
    QByteArray tail_;
    qint64 written_ = 0;
};

// Writes a PDF hex string in UTF-16, big end first, with the byte order mark in front: "Ä" becomes
// <FEFF00c4>. Hex digits need no escaping, so brackets and backslashes in a title do no harm. A
// character outside the 16-bit range comes out as its two surrogates.
QByteArray PdfText(const QString& text) {
    QByteArray out = "<FEFF";
    for (QChar c : text) out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    return out + '>';
}

// Our document information (author, subject, creator), appended as an incremental update: the
// PDF writer fills in only title and creator.
QByteArray InfoUpdate(const QByteArray& tail, qint64 size, const ReportDocumentInfo& info) {
    static const QRegularExpression sizeRe(QStringLiteral("/Size (\\d+)"));
    static const QRegularExpression rootRe(QStringLiteral("/Root (\\d+) 0 R"));
    static const QRegularExpression xrefRe(QStringLiteral("startxref\\s+(\\d+)"));
    const QString text = QString::fromLatin1(tail);
    const auto sizeM = sizeRe.match(text);
    const auto rootM = rootRe.match(text);
    // The last startxref in the tail is the one that counts, so the loop below runs on to the
    // final match.
    auto xrefIt = xrefRe.globalMatch(text);
    QRegularExpressionMatch xrefM;
    while (xrefIt.hasNext()) xrefM = xrefIt.next();
    // An empty result tells WritePdf that the trailer was not found, and it treats that as a
    // failed write.
    if (!sizeM.hasMatch() || !rootM.hasMatch() || !xrefM.hasMatch()) return {};
    // /Size is one more than the highest object number, so it is the first free number. With /Size
    // 20 the new object is 20 and the new trailer says 21.
    const QByteArray object = sizeM.captured(1).toLatin1();
    QByteArray out = "\n";
    // Offsets count from the start of the file. For a PDF of 1000 bytes the added line break takes
    // byte 1000 and the object starts at 1001.
    const qint64 objectOffset = size + out.size();
    out += object + " 0 obj\n<<\n/Title " + PdfText(info.title) + "\n/Author " +
           PdfText(info.author) + "\n/Subject " + PdfText(info.subject) + "\n/Creator " +
           PdfText(info.creator) + "\n/Producer " + PdfText(info.creator) + "\n/CreationDate (D:" +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
           ")\n>>\nendobj\n";
    const qint64 xrefOffset = size + out.size();
    // A cross-reference entry is exactly 20 bytes, so the offset is padded to ten digits and the
    // blank before the line break must stay.
    out += "xref\n0 1\n0000000000 65535 f \n" + object + " 1\n" +
           QByteArray::number(objectOffset).rightJustified(10, '0') + " 00000 n \n";
    // /Prev points to the earlier cross-reference table, through which a reader still finds all
    // the old objects; /Info makes the new object the document information.
    out += "trailer\n<<\n/Size " + QByteArray::number(object.toLongLong() + 1) + "\n/Root " +
           rootM.captured(1).toLatin1() + " 0 R\n/Info " + object + " 0 R\n/Prev " +
           xrefM.captured(1).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xrefOffset) +
           "\n%%EOF\n";
    return out;
}

// The writer takes this packet as it is and does not fill in its title or creator, so the fields
// must be kept in step with those in InfoUpdate. The texts are escaped because they stand inside
// XML.
QByteArray XmpMetadata(const ReportDocumentInfo& info) {
    auto x = [](const QString& s) { return s.toHtmlEscaped().toUtf8(); };
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
           "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
           "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
           "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
           "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
           "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" +
           x(info.title) +
           "</rdf:li></rdf:Alt></dc:title>\n"
           "<dc:creator><rdf:Seq><rdf:li>" +
           x(info.author) +
           "</rdf:li></rdf:Seq></dc:creator>\n"
           "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>" +
           x(info.subject) +
           "</rdf:li></rdf:Alt></dc:description>\n"
           "<xmp:CreatorTool>" +
           x(info.creator) + "</xmp:CreatorTool>\n<pdf:Producer>" + x(info.creator) +
           "</pdf:Producer>\n"
           "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>";
}

// Always writes a decimal point whatever the system's locale, as CSS requires: 12.5 gives "12.50".
QString Px(double v) {
    return QString::number(v, 'f', 2);
}

}  // namespace

namespace ReportOutput {

ReportOutcome PaintPages(TableReport& report, QPagedPaintDevice& device, const ReportJob& job) {
    if (!Paginate(report, job)) return ReportOutcome::Cancelled;
    // The layout has to be set before the painter begins, as it decides the size of the first
    // page.
    device.setPageLayout(LayoutOf(report));
    QPainter painter;
    if (!painter.begin(&device)) return ReportOutcome::CannotCreate;
    // Report units are 1/96 inch: a device with 1200 dpi gives 12.5 pixels per unit.
    const double pixelsPerUnit = device.logicalDpiX() / 96.0;
    const auto [first, last] = PageRange(report, job);
    for (qsizetype page = first; page <= last; ++page) {
        if (Cancelled(job)) {
            painter.end();
            return ReportOutcome::Cancelled;
        }
        // The device already has its first page when painting begins, so a new one is started only
        // from the second on.
        if (page > first && !device.newPage()) {
            painter.end();
            return ReportOutcome::WriteFailed;
        }
        ReportPainter::Paint(painter, report.Page(page), pixelsPerUnit);
        PagesDone(job, page - first + 1, last - first + 1);
    }
    // Ending the painter finishes the output, so its result still decides between written and
    // failed.
    return painter.end() ? ReportOutcome::Written : ReportOutcome::WriteFailed;
}

ReportOutcome WritePdf(TableReport& report, const QString& path, const ReportDocumentInfo& info,
                       const ReportJob& job, QString* error) {
    // Runs before the file is opened, so a stop during the layout leaves without touching the
    // path.
    if (!Paginate(report, job)) return ReportOutcome::Cancelled;
    SafeFile file(path);
    auto failed = [&](ReportOutcome outcome) {
        if (error) *error = file.ErrorString();
        return outcome;
    };
    if (!file.Open()) return failed(ReportOutcome::CannotCreate);
    TailDevice tail(*file.Device());
    ReportOutcome outcome;
    {
        // The writer lives in its own block so that it is gone before the tail is read, and the
        // tail device, declared outside, outlives it.
        QPdfWriter writer(&tail);
        writer.setResolution(1200);
        writer.setTitle(info.title);
        writer.setCreator(info.creator);
        writer.setDocumentXmpMetadata(XmpMetadata(info));
        outcome = PaintPages(report, writer, job);
    }
    if (outcome == ReportOutcome::Written) {
        // The update goes straight to the file, past the tail device, and must follow the PDF's
        // last byte directly, since its offsets start from Written().
        const QByteArray update = InfoUpdate(tail.Tail(), tail.Written(), info);
        if (update.isEmpty() || !file.Write(update)) outcome = ReportOutcome::WriteFailed;
    }
    if (outcome != ReportOutcome::Written) {
        file.Discard();
        return failed(outcome);
    }
    return file.Commit() ? ReportOutcome::Written : failed(ReportOutcome::WriteFailed);
}

// The order is first, previous, next, last; HtmlPage picks the titles by index 0 to 3.
QStringList HtmlNavigationTitles(const QString& language) {
    const TranslationTable texts = ReportTexts("TVorschauForm", language);
    QStringList titles;
    for (int i = 1; i <= 4; ++i)
        titles << texts.Lookup(QStringLiteral("strNavigation_") + QString::number(i));
    return titles;
}

// Page 0 keeps the given name and later pages get their number counted from 1: "log.html",
// "log_2.html", "log_3.html". Only the last suffix is split off, so "a.b.html" gives "a.b_2.html".
QString HtmlPagePath(const QString& path, qsizetype page) {
    if (page == 0) return path;
    const QFileInfo fi(path);
    const QString suffix = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix();
    return fi.dir().filePath(fi.completeBaseName() + u'_' + QString::number(page + 1) + suffix);
}

// The report must be paginated already, since page and count are read from it directly. The path
// is used only to form the names in the links; nothing is written here.
QByteArray HtmlPage(const TableReport& report, qsizetype page, const ReportDocumentInfo& info,
                    const QStringList& navigationTitles, const QString& path) {
    const ReportPage content = report.Page(page);
    const qsizetype count = report.PageCount();
    auto link = [&](qsizetype target, const char* symbol, int title) {
        const QString t = navigationTitles.value(title).toHtmlEscaped();
        // A target outside the report or the page itself becomes plain grey text. On the first
        // page this applies to "first" and "previous", on the last to "next" and "last".
        if (target < 0 || target >= count || target == page)
            return QStringLiteral("<span class='off' title='%1'>%2</span>")
                .arg(t, QString::fromUtf8(symbol));
        return QStringLiteral("<a href='%1' title='%2'>%3</a>")
            .arg(QFileInfo(HtmlPagePath(path, target)).fileName().toHtmlEscaped(), t,
                 QString::fromUtf8(symbol));
    };
    const QString family = ReportFonts::Family();
    QString html;
    html.reserve(64 * 1024);
    // IsOurHtmlPage compares against the beginning of this text and two of its later parts, so
    // both places must change together.
    html += QStringLiteral(
                "<!DOCTYPE html>\n<html>\n<head>\n<meta charset='utf-8'>\n<title>%1 %2/%3</title>\n"
                "<meta name='author' content='%4'>\n<meta name='generator' content='%5'>\n"
                "<style>\nbody{margin:8px;background:#fff;color:#000}\n"
                "nav{font:10pt '%6',Arial,sans-serif;margin-bottom:6px}\n"
                "nav a,nav span{margin-right:10px;text-decoration:none}\nnav .off{color:#999}\n"
                ".page{position:relative;overflow:hidden}\n"
                ".i{position:absolute;box-sizing:border-box;display:flex;white-space:pre-wrap;"
                "overflow:hidden;padding:1px 2px;font-family:'%6',Arial,sans-serif;"
                "line-height:1.15}\n"
                ".t{font-size:8pt}.b{font-size:8pt;font-weight:bold}.h{font-size:7pt;"
                "font-weight:bold}\n.fr{border:0.75px solid #000}.g{background:#f0f0f0}\n"
                ".l{justify-content:flex-start;text-align:left}.c{justify-content:center;"
                "text-align:center}.r{justify-content:flex-end;text-align:right}\n"
                ".vt{align-items:flex-start}.vc{align-items:center}\n"
                ".rule{position:absolute;border-top:0.75px solid #000;height:0}\n"
                "</style>\n</head>\n<body>\n<nav>")
                .arg(info.title.toHtmlEscaped())
                .arg(page + 1)
                .arg(count)
                .arg(info.author.toHtmlEscaped(), info.creator.toHtmlEscaped(), family);
    html += link(0, "\u00ab", 0) + link(page - 1, "\u2039", 1) +
            QStringLiteral("<span>%1/%2</span>").arg(page + 1).arg(count) +
            link(page + 1, "\u203a", 2) + link(count - 1, "\u00bb", 3);
    // Report units and CSS pixels are both 1/96 inch, so positions are taken over without scaling.
    html += QStringLiteral("</nav>\n<div class='page' style='width:%1px;height:%2px'>\n")
                .arg(Px(content.size.width()), Px(content.size.height()));
    for (const ReportItem& item : content.items) {
        // The class letters refer to the stylesheet above: t, b and h choose the font, c, r and l
        // the horizontal and vc and vt the vertical alignment.
        QString cls = QStringLiteral("i ");
        cls += item.font == ReportFont::Text ? u't' : item.font == ReportFont::Bold ? u'b' : u'h';
        if (item.frame) cls += QStringLiteral(" fr");
        // Every filled item gets the one grey of the stylesheet; the item's own colour is not
        // used.
        if (item.fill.isValid()) cls += QStringLiteral(" g");
        cls += (item.flags & Qt::AlignHCenter) ? QStringLiteral(" c")
               : (item.flags & Qt::AlignRight) ? QStringLiteral(" r")
                                               : QStringLiteral(" l");
        cls += (item.flags & Qt::AlignVCenter) ? QStringLiteral(" vc") : QStringLiteral(" vt");
        html += QStringLiteral("<div class='%1' style='left:%2px;top:%3px;width:%4px;height:%5px'>")
                    .arg(cls, Px(item.rect.x()), Px(item.rect.y()), Px(item.rect.width()),
                         Px(item.rect.height()));
        html += item.text.toHtmlEscaped();
        html += QStringLiteral("</div>\n");
    }
    // A rule is placed by its start point and horizontal length alone, so it is drawn level.
    for (const QLineF& rule : content.rules)
        html += QStringLiteral("<div class='rule' style='left:%1px;top:%2px;width:%3px'></div>\n")
                    .arg(Px(rule.x1()), Px(rule.y1()), Px(rule.x2() - rule.x1()));
    html += QStringLiteral("</div>\n</body>\n</html>\n");
    return html.toUtf8();
}

ReportOutcome WriteHtml(TableReport& report, const QString& path, const ReportDocumentInfo& info,
                        const QStringList& navigationTitles, const ReportJob& job, QString* error,
                        QString* failedFile) {
    if (!Paginate(report, job)) return ReportOutcome::Cancelled;
    // The pages replace the old files only when all are written: a stopped or failed export
    // leaves the earlier pages as they were.
    SafeFileSet pages(path);
    auto failed = [&](ReportOutcome outcome) {
        if (error) *error = pages.ErrorString();
        // When the file set names no failed file, the main path is reported, so the caller has a
        // name to show.
        if (failedFile) *failedFile = pages.FailedPath().isEmpty() ? path : pages.FailedPath();
        return outcome;
    };
    if (!pages.Open()) return failed(ReportOutcome::CannotCreate);
    const qsizetype count = report.PageCount();
    for (qsizetype page = 0; page < count; ++page) {
        // Leaves without Commit and without setting an error text, as a stop is not a failure.
        if (Cancelled(job)) return ReportOutcome::Cancelled;
        const QString name = QFileInfo(HtmlPagePath(path, page)).fileName();
        if (!pages.Add(name, HtmlPage(report, page, info, navigationTitles, path)))
            return failed(page == 0 ? ReportOutcome::CannotCreate : ReportOutcome::WriteFailed);
        PagesDone(job, page + 1, count);
    }
    if (!pages.Commit()) return failed(ReportOutcome::WriteFailed);
    // Runs only after the commit, to clear pages left by an earlier, longer export. If three pages
    // were written, it starts at index 3, which is "log_4.html".
    RemoveHtmlPagesFrom(path, count);
    return ReportOutcome::Written;
}

qsizetype RemoveHtmlPagesFrom(const QString& path, qsizetype firstPage) {
    qsizetype removed = 0;
    // Index 0 is never removed, because it is the path itself. The walk ends at the first file
    // that is missing, not recognised or cannot be deleted, so pages behind such a gap stay.
    for (qsizetype page = qMax(qsizetype(1), firstPage);; ++page) {
        const QString file = HtmlPagePath(path, page);
        if (!IsOurHtmlPage(file) || !QFile::remove(file)) break;
        ++removed;
    }
    return removed;
}

}  // namespace ReportOutput
