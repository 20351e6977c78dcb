// The update dialog in both kinds and three languages, and the update module in the running
// program against the test servers: messages only in an interactive check, the cursor given
// back, "Nein" downloads nothing, "Ja" hands a verified installer over and closes the window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/app/IniFile.h"
#include "core/app/ProgramDir.h"
#include "core/app/Session.h"
#include "core/update/SettingsHandOver.h"
#include "gui/update/TUpdateModule.h"
#include "gui/update/TUpdatesVorhandenForm.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestSupport.h"
#include "tests/update/TestUpdateServer.h"

namespace {

using Certificate = TestUpdateServer::Certificate;

// Drives the update dialog on its own and the update module with a real window, and compares the
// texts with the program's translation tables. RunCheck starts a check and processes events until
// CheckEnded arrives, while a DialogAnswerer clicks through the modal windows that open meanwhile
// and records them. UpdateModuleTest joins both with the test servers and replaces the installer
// start and the leave question by functions that record their calls. The tests then look at the
// recorded dialogs, messages and launches, at the session and at the files left on disk.
QString Text(const char* table, const char* key, const QString& language) {
    TranslationTable texts{QString::fromLatin1(table)};
    return texts.Text(TranslationTable::Section::String, QString::fromLatin1(key), language);
}

// Uses isHidden instead of isVisible, because a child of a dialog that was never shown is not
// visible even when it is meant to be seen. A name that is not found counts as not shown.
bool Shown(QWidget* root, const char* name) {
    auto* w = root->findChild<QWidget*>(QString::fromLatin1(name));
    return w && !w->isHidden();
}

TEST(TUpdatesVorhandenForm, BothKindsInThreeLanguages) {
    QWidget parent;
    parent.resize(800, 600);
    for (const QString& language : TranslationTable::LanguageCodes()) {
        Session session;
        session.Settings().Sprache = language;
        for (bool found : {true, false}) {
            // Both kinds get the same version, so the label before the number is what has to
            // differ between them.
            TUpdatesVorhandenForm form(session,
                                       found ? TUpdatesVorhandenForm::KindUpdateGefunden
                                             : TUpdatesVorhandenForm::KindKeinUpdate,
                                       QStringLiteral("4.1.6.0"), &parent);
            const std::string where = language.toStdString() + (found ? " found" : " none");
            EXPECT_EQ(form.windowTitle(), language == QLatin1String("dk")
                                              ? QStringLiteral("Opdateringer")
                                              : QStringLiteral("Updates"))
                << where;
            EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("LabelUeberschrift"))->text(),
                      QStringLiteral("Orvane 4"));
            const char* status = found ? "MsgStatus_002" : "MsgStatus_001";
            const char* label = found ? "MsgStatus_003" : "MsgStatus_004";
            EXPECT_EQ(form.findChild<QPlainTextEdit*>(QStringLiteral("MemoStatus"))->toPlainText(),
                      Text("TUpdatesVorhandenForm", status, language))
                << where;
            EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("LabelVersion"))->text(),
                      Text("TUpdatesVorhandenForm", label, language) + QStringLiteral(" 4.1.6.0"))
                << where;
            EXPECT_EQ(Shown(&form, "BitBtnJa"), found) << where;
            EXPECT_EQ(Shown(&form, "BitBtnNein"), found) << where;
            EXPECT_EQ(Shown(&form, "BitBtnOk"), !found) << where;
            // The answer stays empty until a button is pressed, so an answer left over or set in
            // advance would be noticed here.
            EXPECT_TRUE(form.UserAnswer().isEmpty());
            const char* button = found ? "BitBtnNein" : "BitBtnOk";
            // The dialog is not running in exec; click calls the handler directly, so the answer
            // and the result can be read on the next lines.
            form.findChild<QPushButton*>(QString::fromLatin1(button))->click();
            EXPECT_EQ(form.UserAnswer(), found ? QStringLiteral("Nein") : QStringLiteral("Ok"));
            // The result is Accepted even after "Nein". A caller must therefore read UserAnswer to
            // learn what the user chose.
            EXPECT_EQ(form.result(), QDialog::Accepted);
        }
    }
    // The two-line question in German.
    EXPECT_EQ(Text("TUpdatesVorhandenForm", "MsgStatus_002", QStringLiteral("de")),
              QString::fromUtf8("Es wurde eine neue Version von Orvane 4 gefunden.\n"
                                "M\u00f6chten Sie die neue Version installieren?"));
}

// Runs one check of `module` to its end; false when it did not end in time.
bool RunCheck(TUpdateModule& module, bool silent) {
    bool ended = false;
    // Connected before the check starts, so that an end signalled within the starting call is not
    // missed.
    QObject::connect(&module, &TUpdateModule::CheckEnded, [&ended] { ended = true; });
    silent ? module.CheckUpdateSilent() : module.CheckUpdateInteractive();
    QElapsedTimer timer;
    // The time limit of 30 seconds keeps a check that never ends from blocking the whole test run.
    // The wait has to process events, as the check and the answering timer depend on them.
    timer.start();
    while (!ended && timer.elapsed() < 30000) QTest::qWait(10);
    return ended;
}

// Answers the dialogs that a check opens and remembers what they showed.
class DialogAnswerer {
public:
    explicit DialogAnswerer(const char* button) : button_(QString::fromLatin1(button)) {
        // A timer keeps firing inside the nested event loop of a modal dialog, where the test's
        // own code is held up until the dialog closes.
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(10);
    }
    QStringList Dialogs;   // "Kein Update" / "Update gefunden" by the visible buttons
    QStringList Messages;  // message box texts
    // Stays true once a poll has met the wait cursor, so a test can ask for it after the cursor
    // was given back.
    bool SawBusyCursor = false;

private:
    void Poll() {
        // Looked at on each poll before the early returns below, since the cursor is busy while no
        // dialog is open.
        if (QApplication::overrideCursor() &&
            QApplication::overrideCursor()->shape() == Qt::WaitCursor)
            SawBusyCursor = true;
        QWidget* modal = QApplication::activeModalWidget();
        // The click is queued, so a later poll may still find the same window open. The property
        // marks it as done, so that it is recorded and clicked once.
        if (!modal || !modal->isVisible() || modal->property("answered").toBool()) return;
        modal->setProperty("answered", true);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            Messages << box->text();
            // Queued so that Poll returns before the message box closes. The first button is
            // enough, because the tests compare the text and not the choice.
            QMetaObject::invokeMethod(box->buttons().value(0), &QAbstractButton::click,
                                      Qt::QueuedConnection);
            return;
        }
        // Other modal windows are neither recorded nor clicked.
        if (modal->objectName() != QLatin1String("TUpdatesVorhandenForm")) return;
        // The kind is judged by what the user can see: "Ja" is shown when an update was found and
        // hidden otherwise.
        const bool found = Shown(modal, "BitBtnJa");
        Dialogs << (found ? TUpdatesVorhandenForm::KindUpdateGefunden
                          : TUpdatesVorhandenForm::KindKeinUpdate);
        // The dialog without an update offers just "Ok", so the button chosen by the test applies
        // when an update was found.
        const QString name = found ? button_ : QStringLiteral("BitBtnOk");
        QMetaObject::invokeMethod(modal->findChild<QPushButton*>(name), &QAbstractButton::click,
                                  Qt::QueuedConnection);
    }
    QString button_;
    QTimer timer_;
};

// Runs TUpdateModule with a session and a window against the shared servers. Each Check uses a new
// module and a new DialogAnswerer, while the session, the window and the record of launches last
// for the whole test.
class UpdateModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = TestUpdateServer::Shared();
        if (!server_) GTEST_SKIP() << TestUpdateServer::SkipReason().toStdString();
        ASSERT_TRUE(server_->PutFtpFile(path_, installer_));
        ASSERT_TRUE(server_->Sign(path_, true));
        ASSERT_TRUE(server_->PutHttpFile(
            QStringLiteral("UpdateServer/Serverinfo.dat"),
            "localhost:" + QByteArray::number(server_->FtpPort(Certificate::Good))));
        const UpdateSettings s = server_->Settings();
        // Config.ini gets the look-up address, the account, the CA and the key, but no server.
        // Address and port are set in the session below, where a test can replace them to force a
        // look-up.
        IniFile ini;
        // The first element names std::pair so that the list gets its element type; the braced
        // entries after it are converted to the same type.
        for (const auto& [key, value] : {std::pair{"LookupUrl", s.LookupUrl},
                                         {"Benutzer", s.Benutzer},
                                         {"Passwort", s.Passwort},
                                         {"CaDatei", s.CaDatei},
                                         {"Signaturschluessel", s.Signaturschluessel}})
            ini.WriteString(QStringLiteral("UpdateServer"), QString::fromLatin1(key), value);
        ASSERT_TRUE(ini.SaveAs(QDir(ProgramDir()).filePath(QStringLiteral("Config.ini"))));
        session_.Settings().ServerAdresse = QStringLiteral("localhost");
        session_.Settings().ServerPort = quint16(server_->FtpPort(Certificate::Good));
        // A hand-over closes this window. Without this setting, closing the last window would ask
        // the application shared by all tests to quit.
        window_.setAttribute(Qt::WA_QuitOnClose, false);
        window_.resize(700, 500);
        window_.show();
    }

    // Runs one check to its end; returns false when it did not end in time.
    bool Check(bool silent, const char* button = "BitBtnNein") {
        // Replacing the answerer empties Dialogs, Messages and SawBusyCursor, so they describe the
        // latest check alone. launched_ and leaveChecks_ are not reset and add up over the checks
        // of a test.
        answers_ = std::make_unique<DialogAnswerer>(button);
        TUpdateModule module(session_, &window_);
        // Takes the place of starting the installer. The bytes are read at the moment of the
        // hand-over, so they show what would have been run, and true reports a successful start.
        module.SetLauncher([this](const QString& installer) {
            launched_ << installer;
            launchedBytes_ = TestSupport::ReadFile(installer);
            return true;
        });
        // Stands for the question whether the program may end. Counting the calls shows whether it
        // was asked, and mayLeave_ decides the reply.
        module.SetLeaveCheck([this] {
            ++leaveChecks_;
            return mayLeave_;
        });
        const bool ended = RunCheck(module, silent);
        QTest::qWait(20);  // the queued close of the window
        // Copied because the module, which holds the answer, ends with this function.
        userAnswer_ = module.UserAnswer();
        // Checked after each run, whatever its outcome, because an override cursor left behind
        // would stay on the whole application.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "cursor not given back";
        return ended;
    }

    TestUpdateServer* server_ = nullptr;
    Session session_;
    QWidget window_;
    // Null until the first Check, so a test may look at the answers only after it has run one.
    std::unique_ptr<DialogAnswerer> answers_;
    QStringList launched_;
    QByteArray launchedBytes_;
    bool mayLeave_ = true;
    int leaveChecks_ = 0;
    QString userAnswer_;
    const QString path_ = QStringLiteral("Orvane 4/orvane4_4.1.6.0_amd64.deb");
    const QByteArray installer_ = QByteArray(20000, 'd');
};

TEST_F(UpdateModuleTest, NoUpdateShowsTheDialogOnlyWhenAsked) {
    ASSERT_TRUE(server_->PutUpdateInfo(QStringLiteral("4.1.5.11"), path_));
    ASSERT_TRUE(Check(false));
    EXPECT_EQ(answers_->Dialogs, QStringList{TUpdatesVorhandenForm::KindKeinUpdate});
    EXPECT_EQ(userAnswer_, QStringLiteral("Ok"));
    EXPECT_TRUE(answers_->SawBusyCursor);
    // The silent check of the same version opens nothing and never shows the wait cursor. The
    // empty list below proves this because Check started a new record.
    ASSERT_TRUE(Check(true));
    EXPECT_TRUE(answers_->Dialogs.isEmpty());
    EXPECT_FALSE(answers_->SawBusyCursor);
    EXPECT_TRUE(launched_.isEmpty());
}

TEST_F(UpdateModuleTest, NeinDownloadsNothingJaHandsOverTheVerifiedInstaller) {
    ASSERT_TRUE(server_->PutUpdateInfo(QStringLiteral("4.1.6.0"), path_));
    ASSERT_TRUE(Check(true, "BitBtnNein"));  // the silent check offers it too
    EXPECT_EQ(answers_->Dialogs, QStringList{TUpdatesVorhandenForm::KindUpdateGefunden});
    // "Nein" leaves the window open, and the launcher is not called.
    EXPECT_EQ(userAnswer_, QStringLiteral("Nein"));
    EXPECT_TRUE(launched_.isEmpty());
    EXPECT_TRUE(window_.isVisible());

    EXPECT_EQ(leaveChecks_, 0) << "Nein needs no leave";
    // The program may not end (unsaved rows, and the user cancelled): nothing is downloaded.
    mayLeave_ = false;
    // The user says "Ja", but mayLeave_ is false: the leave question is asked once, before the
    // installer is handed over, and its refusal stops the update.
    ASSERT_TRUE(Check(false, "BitBtnJa"));
    EXPECT_EQ(leaveChecks_, 1);
    EXPECT_TRUE(launched_.isEmpty());
    EXPECT_TRUE(window_.isVisible());

    mayLeave_ = true;
    ASSERT_TRUE(Check(false, "BitBtnJa"));
    // launched_ adds up over all three checks, so a size of 1 also confirms that the first two
    // handed nothing over.
    ASSERT_EQ(launched_.size(), 1);
    EXPECT_EQ(launchedBytes_, installer_);
    // The path is compared with the download folder because the clean-up below looks for the
    // installer there.
    EXPECT_EQ(QFileInfo(launched_[0]).path(), UpdateDownloadFolder());
    EXPECT_FALSE(window_.isVisible()) << "the program closes after the hand-over";
    EXPECT_TRUE(answers_->Messages.isEmpty());
    // The next start removes the installer again.
    AfterUpdateInstalled(ProgramDir());
    EXPECT_FALSE(QFile::exists(launched_[0]));
}

// The hand-over flag cannot be kept on a full disk: the installer still runs and the program
// closes, but the user is told in their language, and Config.ini stays as it was.
TEST_F(UpdateModuleTest, HandOverFlagOnAFullDiskIsReportedAndKept) {
    ASSERT_TRUE(server_->PutUpdateInfo(QStringLiteral("4.1.6.0"), path_));
    FullDisk disk;
    REQUIRE_FULL_DISK(disk);
    // Read before ORVANE4_HOME is changed, while ProgramDir still leads to the Config.ini that
    // SetUp saved.
    const QByteArray old = TestSupport::ReadFile(QDir(ProgramDir()).filePath("Config.ini"));
    ASSERT_TRUE(TestSupport::WriteFile(disk.FilePath("Config.ini"), old));
    const TestSupport::ScopedEnvironment home("ORVANE4_HOME", disk.Path());
    // Filled after Config.ini was copied, since the copy needs space itself. From here on saving
    // the flag has to fail.
    disk.Fill();
    session_.Settings().Sprache = QStringLiteral("dk");
    ASSERT_TRUE(Check(false, "BitBtnJa"));
    // The failed save does not hold back the update: the installer is launched and the window
    // closes, as in a normal hand-over.
    ASSERT_EQ(launched_.size(), 1);
    EXPECT_FALSE(window_.isVisible());
    ASSERT_EQ(answers_->Messages.size(), 1);
    const QString message = answers_->Messages[0];
    EXPECT_TRUE(message.startsWith(Text("SaveTexts", "strMsg_1", QStringLiteral("dk"))));
    // The message has to name the file and the system's reason besides the translated opening, so
    // that the user can tell which disk is full.
    EXPECT_TRUE(message.contains(disk.FilePath("Config.ini")));
    EXPECT_TRUE(message.contains(QStringLiteral("No space left on device")));
    // The old content must survive byte for byte; a save that emptied the file before writing
    // would lose the settings on a full disk.
    EXPECT_EQ(TestSupport::ReadFile(disk.FilePath("Config.ini")), old);
    QFile::remove(launched_[0]);  // no next start removes it here
}

TEST_F(UpdateModuleTest, RefusedSignatureDeletesAndTellsTheUser) {
    ASSERT_TRUE(server_->PutUpdateInfo(QStringLiteral("4.1.6.0"), path_));
    // Replaces the valid signature from SetUp. The update is still offered, as the signature is
    // checked after the download, when the user has already said "Ja".
    ASSERT_TRUE(server_->Sign(path_, false));
    session_.Settings().Sprache = QStringLiteral("uk");
    ASSERT_TRUE(Check(false, "BitBtnJa"));
    EXPECT_TRUE(launched_.isEmpty());
    EXPECT_EQ(answers_->Messages,
              QStringList{Text("TUpdateModule", "MsgBox_Text_002", QStringLiteral("uk"))});
    // This looks at the whole folder, so it also depends on the tests before it: those that launch
    // an installer remove the file again.
    EXPECT_EQ(QDir(UpdateDownloadFolder()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(window_.isVisible());
}

TEST_F(UpdateModuleTest, LookupKeepsTheServerAndNoConnectionIsToldOnlyWhenAsked) {
    ASSERT_TRUE(server_->PutUpdateInfo(QStringLiteral("4.1.5.11"), path_));
    // The stored server must fail first, otherwise the module would connect to it and never ask
    // the look-up. The silent check then leaves the server it found in the session.
    session_.Settings().ServerAdresse = QStringLiteral("127.0.0.1");
    session_.Settings().ServerPort = quint16(TestUpdateServer::ClosedPort());
    ASSERT_TRUE(Check(true));
    EXPECT_EQ(session_.Settings().ServerAdresse, QStringLiteral("localhost"));
    EXPECT_EQ(session_.Settings().ServerPort, server_->FtpPort(Certificate::Good));

    // The look-up names a server whose certificate no trusted CA issued.
    ASSERT_TRUE(server_->PutHttpFile(
        QStringLiteral("UpdateServer/Serverinfo.dat"),
        "localhost:" + QByteArray::number(server_->FtpPort(Certificate::OtherCa))));
    // Closes the stored port again, because the check above replaced it with the working one.
    // Without this the module would reach the good server directly and not the one with the other
    // CA.
    session_.Settings().ServerPort = quint16(TestUpdateServer::ClosedPort());
    session_.Settings().Sprache = QStringLiteral("dk");
    ASSERT_TRUE(Check(true));
    EXPECT_TRUE(answers_->Messages.isEmpty());
    // The same failure as in the silent check above, but asked for by the user, so it ends in one
    // message in the language of the session.
    ASSERT_TRUE(Check(false));
    EXPECT_EQ(answers_->Messages,
              QStringList{Text("TUpdateModule", "MsgBox_Text_001", QStringLiteral("dk"))});
    EXPECT_TRUE(answers_->Dialogs.isEmpty());
}

// Neither the stored server nor the look-up answers: the user's own check says so in the user's
// language (silence would read as "no update"); the silent check at start stays silent.
TEST(UpdateModule, UnreachableServerIsToldOnlyToTheUsersOwnCheck) {
    const int closed = TestUpdateServer::ClosedPort();
    IniFile ini;
    // Saving a new Config.ini also replaces the look-up address that an earlier test may have left
    // in the program folder, which could still answer.
    ini.WriteString(QStringLiteral("UpdateServer"), QStringLiteral("LookupUrl"),
                    QStringLiteral("http://127.0.0.1:%1/").arg(closed));
    ASSERT_TRUE(ini.SaveAs(QDir(ProgramDir()).filePath(QStringLiteral("Config.ini"))));
    QWidget window;
    window.setAttribute(Qt::WA_QuitOnClose, false);
    window.show();
    for (const QString& language : TranslationTable::LanguageCodes()) {
        for (const bool silent : {true, false}) {
            // Names the language and the kind of check in a failure message, which the loops would
            // otherwise leave unclear.
            SCOPED_TRACE(language.toStdString() + (silent ? " silent" : " asked"));
            // A new session for each pass keeps the language and the server of one pass out of the
            // next.
            Session session;
            session.Settings().Sprache = language;
            session.Settings().ServerAdresse = QStringLiteral("127.0.0.1");
            session.Settings().ServerPort = quint16(closed);
            // Declared before the module, so it is destroyed after it and can answer for as long
            // as the module exists.
            DialogAnswerer answers("BitBtnOk");
            TUpdateModule module(session, &window);
            ASSERT_TRUE(RunCheck(module, silent));
            EXPECT_EQ(answers.Messages,
                      silent ? QStringList()
                             : QStringList{Text("TUpdateModule", "MsgBox_Text_001", language)});
            // A failed connection must not open the dialog for "no update" either, in both kinds
            // of check.
            EXPECT_TRUE(answers.Dialogs.isEmpty());
        }
    }
}

}  // namespace
