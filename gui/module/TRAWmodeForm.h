#pragma once
// "RAW mode": the dialogue of the last readout. Left the trace lines, each followed by an empty
// line; right the raw record lines. Read-only; the headings are fixed German texts.
#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QSplitter;

class TRAWmodeForm : public QDialog {
    Q_OBJECT
public:
    TRAWmodeForm(const QStringList& traceLines, const QStringList& recordLines,
                 QWidget* parent = nullptr);
    QString TraceText() const;
    QString RecordText() const;

private:
    QPlainTextEdit* memoKommunikation_ = nullptr;
    QPlainTextEdit* memoDatensaetze_ = nullptr;
    QSplitter* splitter_ = nullptr;
};
