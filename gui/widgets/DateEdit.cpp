/*
 * A line edit for dates with a calendar that pops up below it; date_ holds the current date, or an
 * invalid one while the text is none. Typed text passes the validator and then OnTextEdited, which
 * follows it without rewriting it. Leaving the field, Return and the arrow keys go through Finish,
 * which also accepts two-digit years and writes the date out in full. Calendar and stepping set
 * the date through SetDate. All these paths refresh the look, and DateChanged is sent only when
 * date_ really changes.
 */
#include "gui/widgets/DateEdit.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>
#include <QValidator>

#include "core/app/Formats.h"
#include "core/app/TranslationTable.h"
#include "gui/widgets/FieldColour.h"

namespace {

const QColor InvalidColour(255, 216, 213);

// What may stand in the field while typing: a beginning of d.m.yyyy, or up to eight digits
// (ddmmyyyy, dotted once complete). Pasted text is trimmed, "/" and "-" count as dots and an
// ISO date (yyyy-mm-dd) is turned round.
class DateValidator : public QValidator {
public:
    using QValidator::QValidator;

    // Rewrites the input in place, and the order matters: an ISO date is turned round before
    // dashes become dots, otherwise 2024-03-05 would end as 2024.03.05 and be refused. Eight
    // digits such as 05032024 become 05.03.2024.
    State validate(QString& input, int& pos) const override {
        QString text = input.trimmed();
        static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
        if (const auto m = iso.match(text); m.hasMatch())
            text = m.captured(3) + u'.' + m.captured(2) + u'.' + m.captured(1);
        text.replace(u'/', u'.').replace(u'-', u'.');
        static const QRegularExpression digits(QStringLiteral("^\\d{8}$"));
        if (digits.match(text).hasMatch())
            text = text.left(2) + u'.' + text.mid(2, 2) + u'.' + text.mid(4);
        static const QRegularExpression partial(
            QStringLiteral("^(\\d{0,8}|\\d{1,2}\\.\\d{0,2}|\\d{1,2}\\.\\d{1,2}\\.\\d{0,4})$"));
        if (!partial.match(text).hasMatch()) return Invalid;
        if (text != input) {
            input = text;
            // The old cursor position belongs to the old text, so the cursor goes to the end of
            // the rewritten one.
            pos = int(text.size());
        }
        // Text of the right shape that is no date stays Intermediate: it may be typed on, but does
        // not count as finished input.
        return Formats::ParseDate(text) ? Acceptable : Intermediate;
    }
};

// d.m.yyyy written out in full: a date or an impossible one, but no longer unfinished.
bool IsComplete(const QString& text) {
    static const QRegularExpression full(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{4}$"));
    return full.match(text).hasMatch();
}

// Drawn for screens of scale 1 to 3, so that it stays sharp on high-DPI screens.
QIcon ArrowIcon(const QColor& colour) {
    QIcon icon;
    for (int ratio = 1; ratio <= 3; ++ratio) {
        QPixmap pixmap(12 * ratio, 12 * ratio);
        // Lets the painter work in the same 12 x 12 coordinates at every scale, so one set of
        // points serves all three pixmaps.
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        const QPointF arrow[] = {{2.0, 4.0}, {10.0, 4.0}, {6.0, 8.5}};
        painter.drawPolygon(arrow, 3);
        // Painting has to end before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

DateEdit::DateEdit(QWidget* parent)
    : QLineEdit(parent),
      popup_(new QFrame(this, Qt::Popup)),
      calendar_(new QCalendarWidget(popup_)),
      today_(new QPushButton(popup_)) {
    setValidator(new DateValidator(this));
    QAction* open = addAction(ArrowIcon(palette().color(QPalette::Text)), TrailingPosition);
    open->setObjectName(QStringLiteral("DateEditKalender"));
    connect(open, &QAction::triggered, this, &DateEdit::ShowCalendar);
    connect(this, &QLineEdit::textEdited, this, &DateEdit::OnTextEdited);

    popup_->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(calendar_);
    layout->addWidget(today_);
    calendar_->setGridVisible(true);
    today_->setObjectName(QStringLiteral("ButtonHeute"));
    // Shared by the calendar and the today button. The popup goes first, so receivers of
    // DateChanged run without it in the way, and the focus returns to the field. If clicked and
    // activated both come for one choice, the second finds the date unchanged and sends no signal.
    const auto pick = [this](const QDate& date) {
        popup_->hide();
        SetDate(date);
        setFocus();
    };
    connect(calendar_, &QCalendarWidget::clicked, this, pick);
    connect(calendar_, &QCalendarWidget::activated, this, pick);
    connect(today_, &QPushButton::clicked, this, [pick] { pick(QDate::currentDate()); });
    SetLanguage(QStringLiteral("de"));
}

// Adds two-digit years to what Formats::ParseDate accepts, always in the 2000s: 5.3.24 becomes 5
// March 2024, and 99 means 2099. Impossible dates give no value.
std::optional<QDate> DateEdit::Parse(const QString& text) {
    const QString trimmed = text.trimmed();
    if (auto date = Formats::ParseDate(trimmed)) return date;
    static const QRegularExpression shortYear(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2})$"));
    const auto m = shortYear.match(trimmed);
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(2000 + m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid()) return std::nullopt;
    return date;
}

// An invalid date empties the field. setText does not send textEdited, so OnTextEdited stays out
// of it and the signal is sent once, after date_ and the look are up to date.
void DateEdit::SetDate(const QDate& date) {
    setText(date.isValid() ? Formats::FormatDate(date) : QString());
    const bool changed = date != date_;
    date_ = date;
    UpdateLook();
    if (changed) Q_EMIT DateChanged(date_);
}

void DateEdit::SetLanguage(const QString& language) {
    TranslationTable texts(QStringLiteral("DateEdit"));
    texts.SetLanguage(language);
    invalidHint_ = texts.Lookup(QStringLiteral("strUngueltig"));
    setPlaceholderText(texts.Lookup(QStringLiteral("strMuster")));
    UpdateLook();
}

// Leaves the text alone so that the cursor does not jump. Text that is not yet a date makes date_
// invalid, so receivers of DateChanged must expect an invalid date while the user types.
void DateEdit::OnTextEdited() {
    const auto date = Formats::ParseDate(text());
    const QDate now = date ? *date : QDate();
    const bool changed = now != date_;
    date_ = now;
    UpdateLook();
    if (changed) Q_EMIT DateChanged(date_);
}

// Goes through SetDate only when the text differs from the written-out form. Text that cannot be
// read stays as it is for the user to correct, and is merely marked.
void DateEdit::Finish() {
    if (const auto date = Parse(text())) {
        if (text() != Formats::FormatDate(*date)) {
            SetDate(*date);
            return;
        }
    }
    UpdateLook();
}

// The dots left of the cursor choose the part to change: in 05.03.2024 a cursor at 2 steps the
// day, at 4 the month, at 8 the year. QDate shortens the day where needed, so 31.01. plus one
// month gives the last day of February.
void DateEdit::Step(int direction) {
    if (!date_.isValid()) return;
    const int cursor = cursorPosition();
    const int section = int(text().left(cursor).count(u'.'));
    QDate date = section == 0   ? date_.addDays(direction)
                 : section == 1 ? date_.addMonths(direction)
                                : date_.addYears(direction);
    if (!date.isValid()) return;
    SetDate(date);
    // SetDate leaves the cursor at the end; putting it back lets repeated key presses step the
    // same part.
    setCursorPosition(std::min(cursor, int(text().size())));
}

void DateEdit::ShowCalendar() {
    calendar_->setSelectedDate(date_.isValid() ? date_ : QDate::currentDate());
    // The size has to be settled before the position is worked out from it.
    popup_->adjustSize();
    QPoint pos = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Kept inside the screen sideways; if the popup would pass the lower edge, it opens above
        // the field instead.
        pos.setX(std::clamp(pos.x(), area.left(), area.right() - popup_->width()));
        if (pos.y() + popup_->height() > area.bottom())
            pos.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
    }
    popup_->move(pos);
    popup_->show();
    calendar_->setFocus();
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (event->key() == Qt::Key_F4 || (alt && event->key() == Qt::Key_Down)) {
        ShowCalendar();
        return;
    }
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // Completes a short year first, so that Step works on the date the text stands for.
        Finish();
        Step(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    // Comes before the base class handles the key, so that it checks the completed text and
    // receivers of returnPressed find the final date.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) Finish();
    QLineEdit::keyPressEvent(event);
}

void DateEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // With the focus back, unfinished text loses its mark until the field is left again.
    UpdateLook();
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Also for text that is no date yet (editingFinished comes only for accepted input).
    Finish();
}

void DateEdit::UpdateLook() {
    // While typing, only a finished but impossible date is marked; after leaving the field,
    // anything that is not a date.
    const bool invalid = !date_.isValid() && (!hasFocus() || IsComplete(text()));
    FieldColour::Set(*this,
                     invalid ? InvalidColour : QApplication::palette(this).color(QPalette::Base));
    // The arrow in the text's colour, which the field's colour may have changed.
    if (auto* open = findChild<QAction*>(QStringLiteral("DateEditKalender")))
        open->setIcon(ArrowIcon(palette().color(QPalette::Text)));
    setProperty("invalid", invalid);
    // The window's own hint comes back once the date is valid again.
    if (toolTip() != invalidHint_) hint_ = toolTip();
    setToolTip(invalid ? invalidHint_ : hint_);
}

QSize DateEdit::sizeHint() const {
    const QSize base = QLineEdit::sizeHint();
    const QMargins margins = textMargins();
    // Eleven characters, one more than a full date needs.
    const int text = fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000"));
    return {text + margins.left() + margins.right() + 2 * 4 + 22, base.height()};
}

// The same as the preferred size, so a tight layout cannot squeeze the date out of view.
QSize DateEdit::minimumSizeHint() const {
    return sizeHint();
}
