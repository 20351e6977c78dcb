#pragma once
// Helpers of the report tests: the text of a PDF (pdftotext -layout) and its information.
#include <QString>

#include "tests/support/TestSupport.h"

namespace ReportTest {
inline QString PdfText(const QString& path, const QStringList& extra = {}) {
    const auto r = TestSupport::Run(
        QStringLiteral("pdftotext"),
        QStringList{QStringLiteral("-layout")} + extra + QStringList{path, QStringLiteral("-")});
    return QString::fromUtf8(r.out);
}
inline QString PdfInfo(const QString& path) {
    return QString::fromUtf8(TestSupport::Run(QStringLiteral("pdfinfo"), {path}).out);
}
}  // namespace ReportTest
