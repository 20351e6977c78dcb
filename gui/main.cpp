// orvane4: the desktop program.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include "core/log/ModuleIdentity.h"
#include "gui/app/MainForm.h"

int main(int argc, char** argv) {
    // Answered without opening a window, for scripts, packages and support calls.
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Orvane 4 %s\n", ProgramOwnVersion);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        std::printf(
            "Usage: orvane4 [FILE | /debug]\n"
            "  FILE       a log file (.ov4, .ov3, .ov2) to open at start\n"
            "  /debug     write the module dialogue to DebugFile.txt; no update check\n"
            "  --version  print the version and end\n");
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane 4"));
    QApplication::setApplicationVersion(QString::fromLatin1(ProgramOwnVersion));
    // The desktop entry's name, so that the window is matched to its launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("orvane4"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/resources/orvane4.png")));
    TMainForm form(app.arguments().mid(1));
    form.show();
    return app.exec();
}
