#pragma once
// The bar below the grid while a filter is set: a close mark that clears the filter, a check box
// that switches it off and on, and the filter in its text form. Its context menu copies that
// text (the form that orvane4-cli takes with --filter).
#include <QWidget>

class QCheckBox;
class QAction;
class QLabel;
class QToolButton;

class GridFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit GridFilterBar(QWidget* parent = nullptr);
    void SetFilter(const QString& text, bool enabled);
    void SetTexts(const QString& clearHint, const QString& enableHint, const QString& copyText);
    QString Text() const;
    // Puts the filter text on the clipboard.
    void CopyText() const;
    QAction* CopyAction() const { return copy_; }
    QCheckBox* EnabledBox() const { return enabled_; }
    QToolButton* ClearButton() const { return clear_; }

Q_SIGNALS:
    void ClearClicked();
    void EnabledToggled(bool on);

private:
    QToolButton* clear_;
    QCheckBox* enabled_;
    QLabel* text_;
    QAction* copy_;
};
