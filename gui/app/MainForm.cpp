#include "app/MainForm.h"

#include <QTableView>

TMainForm::TMainForm(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), arguments_(arguments) {
    setWindowTitle(QStringLiteral("Orvane 4"));
    setMinimumSize(750, 480);
    grid_ = new QTableView(this);
    setCentralWidget(grid_);
    resize(1000, 700);
}
