// orvane4-manpage: turns a help source (help/<program>.<language>.txt) into its manual page at
// build time.  Usage: orvane4-manpage SOURCE OUT DATE VERSION
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "core/files/SafeFile.h"
#include "core/help/HelpDocument.h"
#include "core/help/ManPage.h"

// Exit status 1 stands for a wrong call and 2 for a source that cannot be read or a page that
// cannot be written, so a build step can tell them apart.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as an argument, so the four operands make a list of five.
    if (args.size() != 5) {
        std::fputs("usage: orvane4-manpage SOURCE OUT DATE VERSION\n", stderr);
        return 1;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "orvane4-manpage: %s: %s\n", qPrintable(args[1]),
                     qPrintable(source.errorString()));
        return 2;
    }
    const HelpDocument doc = HelpDocument::Parse(QString::fromUtf8(source.readAll()));
    QString error;
    // Source and page are both UTF-8, whatever the locale of the build machine.
    if (!WriteFileSafely(args[2], ManPage::Render(doc, args[3], args[4]).toUtf8(), &error)) {
        std::fprintf(stderr, "orvane4-manpage: %s: %s\n", qPrintable(args[2]), qPrintable(error));
        return 2;
    }
    return 0;
}
