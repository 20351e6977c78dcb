#pragma once
// Makes the check entries of a menu toggle without closing the menu, so that several can be
// switched in one go. Plain entries close the menu as usual.
#include <QObject>

class QMenu;

class KeepMenuOpen : public QObject {
    Q_OBJECT
public:
    // The filter is owned by the menu; installing twice has no further effect.
    static void Install(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
