#pragma once
// The hidden "Testdaten laden" command after its file dialog: imports a test-data file into the
// session's emptied table and identity, and reports a line that cannot be read (the rows before
// it stay). The main window detaches its grid before and shows the header line after.
#include <QString>

#include "core/logfile/TestDataImport.h"

class QWidget;
class Session;

namespace TestdatenImporter {
// The import under a wait cursor.
TestDataImportResult Import(Session& session, const QString& path);
// A bad line is reported in the session's language; a file that cannot be opened ends silently.
void ShowOutcome(const TestDataImportResult& result, const QString& language, QWidget* parent);
}  // namespace TestdatenImporter
