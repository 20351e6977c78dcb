#pragma once
// The bar below the grid while a filter is set: a close mark that clears the filter, a check box
// that switches it off and on, and the filter in its text form.
#include <QWidget>

class QCheckBox;
class QLabel;
class QToolButton;

class GridFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit GridFilterBar(QWidget* parent = nullptr);
    void SetFilter(const QString& text, bool enabled);
    void SetTexts(const QString& clearHint, const QString& enableHint);
    QString Text() const;
    QCheckBox* EnabledBox() const { return enabled_; }
    QToolButton* ClearButton() const { return clear_; }

Q_SIGNALS:
    void ClearClicked();
    void EnabledToggled(bool on);

private:
    QToolButton* clear_;
    QCheckBox* enabled_;
    QLabel* text_;
};
