#pragma once
// The hidden "Testdaten laden" command after its file dialog: imports a test-data file into the
// emptied table, shows the identity from its first line, and reports a line that cannot be read
// (the rows before it stay).
#include <QString>

class TMainForm;

namespace TestdatenImporter {
void Run(TMainForm* mainForm, const QString& path);
}
