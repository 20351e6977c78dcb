#pragma once
// The "Vom"/"Bis" pair of a readout window, checked before the readout starts.
class DateEdit;
class QString;
class QWidget;
class TranslationTable;

namespace DateRange {
// True when both fields hold a date and "Bis" is not before "Vom". Otherwise warns with the
// window's texts (caption `captionKey`; "strMsgDatumUngueltig" for a field without a date, with
// that field focused and selected; "strMsg_1" for a reversed range) and returns false.
bool Check(QWidget* parent, const TranslationTable& texts, const QString& captionKey, DateEdit* von,
           DateEdit* bis);
}  // namespace DateRange
