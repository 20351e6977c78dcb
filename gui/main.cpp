// orvane4: the desktop program.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include "core/help/HelpLanguage.h"
#include "core/help/ProgramHelp.h"
#include "core/log/ModuleIdentity.h"
#include "gui/app/MainForm.h"
#include "gui/widgets/ThemePalette.h"

int main(int argc, char** argv) {
    // Answered before any window system is touched, for scripts, packages and support calls.
    if (argc > 1 &&
        (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        const QString program = QStringLiteral("orvane4");
        const QString text = std::strcmp(argv[1], "--version") == 0
                                 ? VersionLine(program)
                                 : ProgramHelp(program, HelpLanguage({}));
        return PrintOnStdout(text);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane 4"));
    QApplication::setApplicationVersion(QString::fromLatin1(ProgramOwnVersion));
    // The desktop entry's name, so that the window is matched to its launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("orvane4"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/resources/orvane4.png")));
    // Without --palette the desktop's palette holds, a dark one included. With it, the style
    // that follows a palette everywhere (the native ones of some desktops draw their own).
    QStringList arguments = app.arguments().mid(1);
    const QString palette = ThemePalette::TakeOption(arguments);
    if (const std::optional<QPalette> chosen = ThemePalette::Named(palette)) {
        QApplication::setStyle(QStringLiteral("Fusion"));
        ThemePalette::Apply(*chosen);
    } else if (!palette.isEmpty()) {
        std::fprintf(stderr, "orvane4: --palette %s: dark | contrast\n", qPrintable(palette));
    }
    TMainForm form(arguments);
    form.show();
    return app.exec();
}
