#pragma once
// What every command gets: its arguments, the language, message texts and the output streams.
#include <QString>
#include <cstdio>

#include "cli/CliArgs.h"
#include "core/app/StopRequest.h"
#include "core/app/TranslationTable.h"

struct CliContext {
    CliArgs args;
    QString language = QStringLiteral("de");
    TranslationTable logTexts;  // event texts in `language`
    TranslationTable cliTexts;  // messages of the command line in `language`

    // Message for stderr in the chosen language; %1.. are filled from `values`.
    QString Message(const QString& key, const QStringList& values = {}) const;
    // A text of a table the command line shares with the windows or owns (texts/<name>.tsv) in
    // the chosen language; %1.. from `values`.
    QString TableText(const char* name, const QString& key, const QStringList& values = {}) const;
    // Writes a line to stderr (messages, progress).
    void Error(const QString& text) const;
    // Writes raw UTF-8 to stdout; false from the first failed write on (a full disk, a closed
    // pipe), which FinishOut() then reports.
    bool Out(const QByteArray& bytes) const;
    // Flushes stdout; false when any output was lost (the reason goes to stderr once).
    bool FinishOut() const;

private:
    mutable int outError_ = 0;
    mutable bool outReported_ = false;
};

// Set by SIGINT/SIGTERM; long commands poll it.
StopRequest& CliStopRequest();
void InstallCliSignalHandlers();
