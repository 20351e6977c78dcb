#pragma once
// What --help and --version print for one of the three programs.
#include <QString>
#include <QStringList>

// "<program> <version>" and a line end.
QString VersionLine(const QString& program);
// The compiled-in help of `program` in `language` (German when there is none in it): the
// overview, or with `commandWords` the commands they name (the overview when they name none).
QString ProgramHelp(const QString& program, const QString& language,
                    const QStringList& commandWords = {});
// Writes `text` to stdout; the exit code: 0, or 2 when it could not be written (a full disk, a
// closed pipe).
int PrintOnStdout(const QString& text);
