/*
 * Builds the window once from the Layout and then drives it from two sources: the job's reports,
 * which reach ShowProgress, and a single-shot timer that re-arms itself in RefreshTime. Widgets
 * the Layout leaves out stay null, and the methods using them check for that. The close box goes
 * straight to CloseOnce, while Escape and the cancel button go through the virtual CancelClick.
 * Once CloseOnce has set closing_, later reports, timer restarts and JobFinished are suppressed.
 */
#include "gui/widgets/ProgressFormBase.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app/Formats.h"
#include "core/log/EventCatalogue.h"
#include "gui/widgets/GearAnimation.h"
#include "gui/widgets/TranslationApplier.h"

ProgressFormBase::ProgressFormBase(const QString& windowName, const QString& language,
                                   const Layout& layout, QWidget* parent,
                                   const QStringList& sharedTexts)
    : QDialog(parent), texts_(windowName, sharedTexts) {
    // Must run before the first RefreshTime below, which reads the elapsed time.
    started_.start();
    setObjectName(windowName);
    setModal(true);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setSizeGripEnabled(false);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    animate_ = new GearAnimation(this);
    top->addWidget(animate_, 0, Qt::AlignTop);
    auto* grid = new QGridLayout();
    int row = 0;
    auto addPair = [&](const char* name, const QString& initial) {
        auto* caption = new QLabel(this);
        // The trailing underscore keeps the caption's object name apart from the value's, because
        // TranslationApplier looks texts up by object name.
        caption->setObjectName(QString::fromLatin1(name) + u'_');
        auto* value = new QLabel(initial, this);
        value->setObjectName(QString::fromLatin1(name));
        value->setMinimumWidth(110);
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
        return value;
    };
    if (layout.time) labelZeit_ = addPair("LabelZeit", QStringLiteral("00:00:00"));
    // Remembered before addPair advances row, so that the range bar lands beside the count.
    const int countRow = row;
    labelDaten_ = addPair("LabelDaten", QStringLiteral("0"));
    if (layout.rangeBar) {
        rangeBar_ = new QProgressBar(this);
        rangeBar_->setObjectName(QStringLiteral("ProgressBarZeitraum"));
        rangeBar_->setRange(0, 1);
        rangeBar_->setValue(0);
        rangeBar_->setMinimumWidth(150);
        grid->addWidget(rangeBar_, countRow, 2);
    }
    labelDatum_ = addPair("LabelDatum", QString());
    if (layout.time) {
        // Kept one line high while empty, so the window does not jump when a notice comes.
        labelHinweis_ = new QLabel(this);
        labelHinweis_->setObjectName(QStringLiteral("LabelHinweis"));
        labelHinweis_->setMinimumHeight(labelHinweis_->fontMetrics().height());
        grid->addWidget(labelHinweis_, row, 0, 1, 2);
    }
    top->addLayout(grid, 1);
    outer->addLayout(top);
    if (layout.progressBar) {
        progressBar_ = new QProgressBar(this);
        progressBar_->setObjectName(QStringLiteral("ProgressBar"));
        progressBar_->setRange(0, 1000);
        progressBar_->setValue(0);
        progressBar_->setTextVisible(false);
        outer->addWidget(progressBar_);
    }
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QString::fromLatin1(layout.cancelName));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &ProgressFormBase::CancelClick);
    outer->addWidget(cancel_, 0, Qt::AlignHCenter);

    // The texts have to be in place before the size is fixed, since sizeHint() depends on them and
    // the window cannot grow afterwards.
    texts_.SetLanguage(language);
    TranslationApplier::Apply(this, texts_);
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));

    if (layout.time) {
        // Each tick is set for just after the next whole second of the elapsed time, so the
        // label turns when the second does instead of up to a second later.
        timerSek_ = new QTimer(this);
        timerSek_->setObjectName(QStringLiteral("TimerSek"));
        timerSek_->setSingleShot(true);
        timerSek_->setTimerType(Qt::PreciseTimer);
        connect(timerSek_, &QTimer::timeout, this, &ProgressFormBase::RefreshTime);
        RefreshTime();
    }
    animate_->Start();
    connect(&job_, &Job::ProgressReported, this, &ProgressFormBase::ShowProgress);
    connect(&job_, &Job::Finished, this, [this] {
        // Closing waits for the job while events are still handled, so its end can be signalled
        // during that wait; the flag keeps JobFinished from running then.
        if (!closing_) JobFinished();
    });
}

ProgressFormBase::~ProgressFormBase() {
    // Members of a subclass are already destroyed at this point, so a subclass whose job uses its
    // own members has to stop the job in its own destructor.
    StopJobBlocking();
}

void ProgressFormBase::ShowAfter(int ms) {
    job_.ShowAfter(ms, [this] { exec(); });
}

void ProgressFormBase::ShowProgress(const Progress& progress) {
    if (closing_) return;
    // The maximum goes first because SetProgressValue clamps to the one currently set. Both 64-bit
    // counts are capped at INT_MAX before they are narrowed to int.
    if (progress.announced > 0) SetProgressMaximum(int(qMin<qint64>(progress.announced, INT_MAX)));
    SetCount(progress.rowsDone);
    if (!progress.dateText.isEmpty()) SetDate(progress.dateText);
    // Days count from 1: with a range starting on 1 March, a report dated 3 March gives 2 + 1 = 3.
    // Dates outside the range are clamped to 0 or the maximum, and a text that does not parse
    // leaves the bar as it was.
    if (rangeBar_ && rangeFrom_.isValid())
        if (const auto day = Formats::ParseDate(QStringView(progress.dateText)))
            rangeBar_->setValue(
                int(qBound(qint64(0), rangeFrom_.daysTo(*day) + 1, qint64(rangeBar_->maximum()))));
    SetProgressValue(int(qMin<qint64>(progress.rowsDone, INT_MAX)));
}

void ProgressFormBase::SetRange(const QDate& from, const QDate& to) {
    // An invalid or reversed range is ignored, leaving the previous one in force.
    if (!rangeBar_ || !from.isValid() || !to.isValid() || to < from) return;
    rangeFrom_ = from;
    // Both ends are included: 1 to 10 March gives 9 + 1 = 10 days.
    rangeBar_->setRange(0, int(from.daysTo(to) + 1));
    rangeBar_->setValue(0);
    // "Tag %1 von %2": the bar fills in its own %v and %m.
    rangeBar_->setFormat(
        texts_.Lookup(QStringLiteral("strTagVon")).arg(QStringLiteral("%v"), QStringLiteral("%m")));
}

int ProgressFormBase::RangeValue() const {
    return rangeBar_ ? rangeBar_->value() : -1;
}

int ProgressFormBase::RangeMaximum() const {
    return rangeBar_ ? rangeBar_->maximum() : -1;
}

QString ProgressFormBase::ElapsedText(qint64 seconds) {
    return FormatCounter(seconds);
}

void ProgressFormBase::RefreshTime() {
    if (!labelZeit_) return;
    const qint64 ms = started_.elapsed();
    labelZeit_->setText(ElapsedText(ms / 1000));
    // At 3250 ms this waits 1000 - 250 + 2 = 752 ms, so the next tick is due at 4002 ms.
    // Recomputing the wait from the clock each time keeps delays from adding up.
    if (!closing_ && timerSek_) timerSek_->start(int(1000 - ms % 1000) + 2);
}

QString ProgressFormBase::CountText() const {
    return labelDaten_->text();
}

QString ProgressFormBase::DateText() const {
    return labelDatum_->text();
}

QString ProgressFormBase::TimeText() const {
    return labelZeit_ ? labelZeit_->text() : QString();
}

int ProgressFormBase::ProgressValue() const {
    return progressBar_ ? progressBar_->value() : 0;
}

int ProgressFormBase::ProgressMaximum() const {
    return progressBar_ ? progressBar_->maximum() : 0;
}

bool ProgressFormBase::AnimationPlaying() const {
    return animate_->IsPlaying();
}

void ProgressFormBase::SetCount(qint64 count) {
    labelDaten_->setText(Formats::FormatInteger(count));
}

void ProgressFormBase::SetDate(const QString& text) {
    labelDatum_->setText(text);
}

void ProgressFormBase::SetNotice(const QString& text) {
    if (labelHinweis_) labelHinweis_->setText(text);
}

QString ProgressFormBase::NoticeText() const {
    return labelHinweis_ ? labelHinweis_->text() : QString();
}

void ProgressFormBase::SetProgressMaximum(int maximum) {
    // At least 1, because a QProgressBar with minimum and maximum both 0 turns into a busy
    // indicator.
    if (progressBar_) progressBar_->setMaximum(qMax(1, maximum));
}

void ProgressFormBase::SetProgressValue(int value) {
    // QProgressBar ignores a value above its maximum, so a count that overshoots is clamped to
    // show a full bar.
    if (progressBar_) progressBar_->setValue(qMin(value, progressBar_->maximum()));
}

void ProgressFormBase::StopTimerAndAnimation() {
    if (timerSek_) timerSek_->stop();
    animate_->Stop();
}

bool ProgressFormBase::CloseOnce() {
    if (closing_) return false;
    // Set before OnClosing, whose StopJob keeps handling events: a second click or Escape arriving
    // during that wait must find the window already closing.
    closing_ = true;
    StopTimerAndAnimation();
    OnClosing();
    // Hides the window and ends exec(). The result is Accepted even after a cancel, so callers
    // cannot tell the two apart by it.
    QDialog::done(QDialog::Accepted);
    return true;
}

void ProgressFormBase::closeEvent(QCloseEvent* event) {
    // The event is refused because CloseOnce does the closing itself through done(); Qt's own
    // close handling must not follow.
    event->ignore();
    CloseOnce();
}

void ProgressFormBase::reject() {
    // Escape is the keyboard's cancel button, with its extra steps (a readout's abort command).
    CancelClick();
}

void ProgressFormBase::CancelClick() {
    CloseOnce();
}
