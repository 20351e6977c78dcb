/*
 * Lets a test drive windows that block it. MessageWatcher polls with a timer, which keeps firing
 * inside a modal window's own event loop, so a box can be recorded and answered while the call
 * that opened it has not returned. The remaining helpers replace or read the settings file, send
 * real key presses to a field, and handle events until a condition holds.
 */
#include "tests/gui/GuiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "core/app/AnsiCodec.h"
#include "core/app/ProgramDir.h"
#include "tests/support/TestSupport.h"

namespace GuiTest {

// The rows differ in length: the first has 13 fields, the second 15.
const QByteArray TestData =
    "ZM 7;Nordfeld;3.0.0.17;4.1.5.11;1.5\r\n"
    "200604#143005#1#2#3600#7200#5#123#150#245#1500#RUN#5\r\n"
    "200604#150000#1#2#3600#7200#5#123#150#245#1500#RUN#2#-250#4550\r\n";

MessageWatcher::MessageWatcher(QMessageBox::StandardButton answer) : answer_(answer) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

MessageWatcher::~MessageWatcher() {
    timer_.stop();
}

void MessageWatcher::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // The click below is only queued, so a later poll may meet the same box again; the mark
        // keeps it from being recorded twice.
        if (box->property("seen").toBool()) return;
        box->setProperty("seen", true);
        messages_.push_back({box->icon(), box->windowTitle(), box->text(), box->informativeText()});
        QAbstractButton* button = box->button(answer_);
        // A question about unsaved rows that the test does not answer lets them go.
        if (!button) button = box->button(QMessageBox::Discard);
        if (!button) button = box->buttons().value(0);
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        return;
    }
    // This runs on each poll while the window stays open, so a handler that must act once has to
    // mark the window itself.
    if (onModal_) onModal_(modal);
}

QString ConfigPath() {
    return QDir(ProgramDir()).filePath(QStringLiteral("Config.ini"));
}

void WriteConfig(const QByteArray& text) {
    QFile::remove(ConfigPath());
    if (!text.isEmpty()) TestSupport::WriteFile(ConfigPath(), text);
}

QString ReadConfig() {
    return AnsiCodec::Decode(TestSupport::ReadFile(ConfigPath()));
}

}  // namespace GuiTest

#include <QDeadlineTimer>

namespace GuiTest {
void SelectAllAndType(QLineEdit& edit, const QString& typed) {
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, typed);
}

void SelectAllAndPaste(QLineEdit& edit, const QString& pasted) {
    QGuiApplication::clipboard()->setText(pasted);
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
}

bool WaitUntil(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The condition is asked again, so one that came true in the last round still counts; it must
    // bear repeated calls.
    return done();
}
}  // namespace GuiTest
