#pragma once
#include <QMainWindow>
#include <QStringList>

#include "app/LogTable.h"

class QTableView;

// The main window: header line, log grid, date range and readout, menus.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(const QStringList& arguments, QWidget* parent = nullptr);

private:
    QStringList arguments_;
    LogTable memData_;
    QTableView* grid_ = nullptr;
};
