#pragma once
// "Betriebsprotokoll": reads the module's operating log for a date range over TCP, lists the
// entries with their texts and opens the print and export dialog for them. The dates start at
// the range the main window shows; a field without a valid date refuses the readout.
#include <QDate>
#include <QDialog>
#include <QList>

#include "core/app/TranslationTable.h"
#include "core/module/OperatingLogReadout.h"

class DateEdit;
class QTableView;
class Session;
class OperatingLogListModel;

class TBetriebsprotokollForm : public QDialog {
    Q_OBJECT
public:
    TBetriebsprotokollForm(Session& session, const QDate& von, const QDate& bis, QWidget* parent);
    ~TBetriebsprotokollForm() override;

    const QList<TBetriebsprotokoll>& Entries() const { return entries_; }
    const OperatingLogModuleDetails& Details() const { return details_; }
    DateEdit* DateEditVon() const { return dateEditVon_; }
    DateEdit* DateEditBis() const { return dateEditBis_; }
    QTableView* List() const { return list_; }
    // The list's row texts (Eintrag, Datum, Uhrzeit, Ereignis).
    QStringList RowTexts(int row) const;

    void BitBtnProAuslesenClick();
    void BitBtnDruckerClick();

Q_SIGNALS:
    // An export of the print dialog was written completely to `path`.
    void Exported(const QString& path);

private:
    // Every column but the last as wide as its caption and its values need.
    void FitColumns();

    Session& session_;
    TranslationTable texts_{QStringLiteral("TBetriebsprotokollForm"),
                            {QStringLiteral("OperatingLogTexts")}};
    QList<TBetriebsprotokoll> entries_;
    OperatingLogModuleDetails details_;
    OperatingLogListModel* model_ = nullptr;
    QTableView* list_ = nullptr;
    DateEdit* dateEditVon_ = nullptr;
    DateEdit* dateEditBis_ = nullptr;
};
