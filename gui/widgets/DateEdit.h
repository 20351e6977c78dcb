#pragma once
// A date field that takes a date as it is typed: "dd.mm.yyyy" (one or two digits for day and
// month) typed in one go, pasted, or typed over a selection gives exactly that date. A text that
// is not a date (an impossible day such as 31.02.2025, or an unfinished one) is kept as typed,
// shown in the invalid colour with a hint, and Date() is then invalid: it is never replaced by
// some other date. Up and Down step the day, month or year under the cursor; Alt+Down or the
// arrow opens a calendar with a "today" button (object name "ButtonHeute").
#include <QDate>
#include <QLineEdit>

class QCalendarWidget;
class QFrame;
class QPushButton;

class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // Invalid while the text is not a date.
    QDate Date() const { return date_; }
    void SetDate(const QDate& date);
    bool HasValidDate() const { return date_.isValid(); }
    // Language of the hint ("de", "uk", "dk").
    void SetLanguage(const QString& language);
    QCalendarWidget* CalendarWidget() const { return calendar_; }
    QFrame* CalendarPopup() const { return popup_; }
    void ShowCalendar();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The date a text stands for: d.m.yyyy, or d.m.yy as 20yy; nullopt for anything else.
    static std::optional<QDate> Parse(const QString& text);

Q_SIGNALS:
    void DateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnTextEdited();
    void Finish();
    void Step(int direction);
    void UpdateLook();

    QDate date_;
    QString invalidHint_;
    QString hint_;
    QFrame* popup_;
    QCalendarWidget* calendar_;
    QPushButton* today_;
};
