#pragma once
// "IP Adressliste": the modules' addresses with port and description, kept in Adressliste.xml.
// Entries are added, replaced, removed and sorted here; "Auswählen" or a double click hands an
// entry's IP address and port to the communication dialog. The file is read when the window
// opens and written at every close (unless it could not be read). "Alle auslesen" reads every
// module of the list in one go.
#include <QDate>
#include <QDialog>
#include <QList>
#include <memory>

#include "core/module/AddressList.h"

class Session;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TranslationTable;

class TIPAdresslisteForm : public QDialog {
    Q_OBJECT
public:
    TIPAdresslisteForm(Session& session, const QString& filePath, const QDate& von,
                       const QDate& bis, QWidget* parent = nullptr);
    ~TIPAdresslisteForm() override;

    const QList<TIPAdressen>& Entries() const { return entries_; }
    AddressList::SortMode SortMode() const { return sortMode_; }
    bool FileWasRead() const { return fileRead_; }

    // The controls' handlers, reachable for tests and the keyboard alike.
    void BitBtnHinzufuegenClick();
    void BitBtnUebernehmenClick();
    void BitBtnEntfernenClick();
    void BitBtnAuswaehlenClick();
    void ColumnClick(int column);

    void done(int result) override;

Q_SIGNALS:
    void AddressChosen(const QString& ip, const QString& port);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void ShowEntries(int select = -1);
    int SelectedRow() const;
    void RowClicked();
    void CopyRow(int row);
    bool CheckIp();
    void SortAgain();
    void BitBtnAlleAuslesenClick();

    Session& session_;
    QString filePath_;
    QDate von_;
    QDate bis_;
    std::unique_ptr<TranslationTable> texts_;
    QList<TIPAdressen> entries_;
    AddressList::SortMode sortMode_ = AddressList::SortMode::None;
    bool fileRead_ = false;
    bool closed_ = false;
    bool filling_ = false;

    QTableWidget* listViewIPAdressen_ = nullptr;
    QLineEdit* editIPAdresse_ = nullptr;
    QLineEdit* editPort_ = nullptr;
    QLineEdit* editBeschreibung_ = nullptr;
    QPushButton* bitBtnEntfernen_ = nullptr;
    QPushButton* bitBtnHinzufuegen_ = nullptr;
    QPushButton* bitBtnUebernehmen_ = nullptr;
    QPushButton* bitBtnAuswaehlen_ = nullptr;
    QPushButton* bitBtnAlleAuslesen_ = nullptr;
};
