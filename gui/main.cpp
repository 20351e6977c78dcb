// orvane4: the desktop program.
#include <QApplication>

#include "gui/app/MainForm.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane 4"));
    TMainForm form(app.arguments().mid(1));
    form.show();
    return app.exec();
}
