#pragma once
// Keeps a menu open when one of its check entries is clicked (mouse or Enter/Space), so that
// several entries can be toggled in one go. Other entries behave as usual.
#include <QObject>

class QMenu;

class GridMenuKeeper : public QObject {
    Q_OBJECT
public:
    // The keeper is owned by the menu.
    static void Install(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit GridMenuKeeper(QMenu* menu);
};
