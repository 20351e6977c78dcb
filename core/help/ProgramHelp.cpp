/*
 * Builds the version line and the help text of a program and writes such text to stdout.
 */
#include "core/help/ProgramHelp.h"

#include <cstdio>

#include "core/help/HelpDocument.h"
#include "core/help/HelpText.h"
#include "core/log/ModuleIdentity.h"

QString VersionLine(const QString& program) {
    return program + u' ' + QString::fromLatin1(ProgramOwnVersion) + u'\n';
}

QString ProgramHelp(const QString& program, const QString& language,
                    const QStringList& commandWords) {
    std::optional<HelpDocument> doc = HelpDocument::Load(program, language);
    if (!doc) doc = HelpDocument::Load(program, QStringLiteral("de"));
    if (!doc) return {};
    const HelpText text;
    if (!commandWords.isEmpty()) {
        const QString command = text.Command(*doc, commandWords);
        // Empty means that no command matched, so the overview below is shown instead.
        if (!command.isEmpty()) return command;
    }
    return text.Overview(*doc);
}

int PrintOnStdout(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
    // fwrite may only have filled the buffer; a full disk can show up as late as the flush, so
    // both results count.
    return written && std::fflush(stdout) == 0 ? 0 : 2;
}
