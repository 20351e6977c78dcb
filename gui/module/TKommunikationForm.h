#pragma once
// "Kommunikation": chooses the serial or the TCP link and edits their settings. Fields are
// checked when the focus leaves them and show the result by colour (white while focused,
// light green valid, light red unreadable); "Ok" checks the TCP fields while TCP is active and
// writes the six link settings of the session. A button beside the IP address opens the
// address list.
#include <QColor>
#include <QDate>
#include <QDialog>
#include <memory>

class Session;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TranslationTable;

class TKommunikationForm : public QDialog {
    Q_OBJECT
public:
    // `addressListPath` is the Adressliste.xml the address list button opens; `von` and `bis`
    // preset the range of its "read all" command.
    TKommunikationForm(Session& session, const QString& addressListPath, const QDate& von,
                       const QDate& bis, QWidget* parent = nullptr);
    ~TKommunikationForm() override;

    static QColor ValidColor() { return QColor(214, 255, 214); }
    static QColor InvalidColor() { return QColor(255, 216, 213); }
    static QColor FocusColor() { return Qt::white; }
    static QColor FieldColor(const QLineEdit* edit);

    // The address list's choice: written into the IP and port fields (checked on leaving).
    void TakeAddress(const QString& ip, const QString& port);
    // The focus pass of the opening: every field checked once, the focus on "Ok".
    void CheckAllFields();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void BitBtnOKClick();
    void BitBtnIPAdresslisteClick();
    void AktivToggled(QCheckBox* box, bool checked);
    void FieldLeft(QLineEdit* edit);
    void ValidateIp(QLineEdit* edit);
    void ValidateNumber(QLineEdit* edit, int lowest, int highest);
    void SetColor(QLineEdit* edit, const QColor& color);

    Session& session_;
    QString addressListPath_;
    QDate von_;
    QDate bis_;
    std::unique_ptr<TranslationTable> texts_;
    bool shownOnce_ = false;

    QCheckBox* checkBoxComAktive_ = nullptr;
    QComboBox* comboBoxComPort_ = nullptr;
    QLineEdit* editTimeOutCOM_ = nullptr;
    QCheckBox* checkBoxTCPIPAktive_ = nullptr;
    QLineEdit* editIPAdresse_ = nullptr;
    QPushButton* bitBtnIPAdressliste_ = nullptr;
    QLineEdit* editPort_ = nullptr;
    QLineEdit* editTimeOutTCP_ = nullptr;
    QPushButton* bitBtnOK_ = nullptr;
    QPushButton* bitBtnAbbrechen_ = nullptr;
};
