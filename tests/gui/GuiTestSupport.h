#pragma once
// Helpers of the main-window tests: answering modal message boxes and a settings file per test.
// The simulated module is tests/support/SimProcess.h.
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

class QLineEdit;

namespace GuiTest {

struct SeenMessage {
    QMessageBox::Icon icon;
    QString caption;
    QString text;
    QString detail;  // the line below the text (why it happened)
};

// While alive, answers every message box that opens (with `answer`; a box without that button
// gets "Discard" where it has one, else its first button) and records it. `onModal` is called for
// any other modal window (a progress window), e.g. to press its cancel button.
class MessageWatcher {
public:
    explicit MessageWatcher(QMessageBox::StandardButton answer = QMessageBox::Ok);
    ~MessageWatcher();
    const std::vector<SeenMessage>& Messages() const { return messages_; }
    void OnOtherModal(std::function<void(QWidget*)> onModal) { onModal_ = std::move(onModal); }

private:
    void Poll();
    QMessageBox::StandardButton answer_;
    std::vector<SeenMessage> messages_;
    std::function<void(QWidget*)> onModal_;
    QTimer timer_;
};

// Config.ini in the settings folder: replaced by `text` (Windows-1252), or removed when empty.
void WriteConfig(const QByteArray& text);
QString ConfigPath();
QString ReadConfig();

// A test-data file of two rows of module "ZM 7" (the hidden "Testdaten laden").
extern const QByteArray TestData;

}  // namespace GuiTest

namespace GuiTest {
// Selects everything in the field as a user would (Ctrl+A), then types or pastes over it.
void SelectAllAndType(QLineEdit& edit, const QString& typed);
void SelectAllAndPaste(QLineEdit& edit, const QString& pasted);

// Handles events until `done` holds or `ms` have passed; returns `done()`.
bool WaitUntil(const std::function<bool()>& done, int ms = 20000);
}  // namespace GuiTest
