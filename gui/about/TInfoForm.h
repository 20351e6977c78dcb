#pragma once
// "Info über Orvane 4": the program's name and version, the maker's logo, web address and
// contact block (from the maker's data file), the operating system, processor and memory of this
// computer, and the versions of the libraries in use. The caption is the text of the menu entry
// that opened it, so it follows the program's language; the other texts are German.
#include <QDialog>

#include "core/about/MakerInfo.h"

class QLabel;

class TInfoForm : public QDialog {
    Q_OBJECT
public:
    TInfoForm(const QString& caption, QWidget* parent);
    // The same with a given maker block (tests).
    TInfoForm(const QString& caption, const MakerInfo& maker, QWidget* parent);

    QString LabelText(const char* name) const;
    // Opens the maker's web address in the default browser.
    void OpenWeb() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const QString& caption);
    QLabel* NewLabel(const char* name, QWidget* parent, const QString& text = {});

    MakerInfo maker_;
    QLabel* imageLogo_ = nullptr;
    QLabel* labelWeb_ = nullptr;
};
