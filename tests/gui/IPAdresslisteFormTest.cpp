// The address list window: its file, the IP check, add/replace/remove, sorting, the keys and
// handing an entry to the communication dialog.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/app/Session.h"
#include "gui/module/TIPAdresslisteForm.h"
#include "gui/module/TKommunikationForm.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

using GuiTest::MessageWatcher;

namespace {

// Each test gets its own temporary folder and so its own address file. Open() may be called again
// within a test to read back what an earlier window wrote.
class AdresslisteTest : public ::testing::Test {
protected:
    QString Path() const { return dir.filePath("Adressliste.xml"); }
    std::unique_ptr<TIPAdresslisteForm> Open() {
        auto form = std::make_unique<TIPAdresslisteForm>(session, Path(), QDate(2021, 1, 2),
                                                         QDate(2021, 1, 4));
        form->show();
        return form;
    }
    static QLineEdit* Edit(QWidget& form, const char* name) {
        return form.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    static QTableWidget* List(QWidget& form) {
        return form.findChild<QTableWidget*>("ListViewIPAdressen");
    }
    // Sets the fields directly instead of typing, so the key filter is bypassed and malformed
    // addresses reach the check behind the button.
    static void Add(TIPAdresslisteForm& form, const QString& ip, const QString& port,
                    const QString& text) {
        Edit(form, "EditIPAdresse")->setText(ip);
        Edit(form, "EditPort")->setText(port);
        Edit(form, "EditBeschreibung")->setText(text);
        form.BitBtnHinzufuegenClick();
    }
    // One column of the shown list, joined by blanks.
    static QString Column(QWidget& form, int column) {
        QStringList out;
        for (int row = 0; row < List(form)->rowCount(); ++row)
            out << List(form)->item(row, column)->text();
        // An empty cell still takes its place: an empty first cell shows up as a leading blank.
        return out.join(u' ');
    }

    Session session;
    QTemporaryDir dir;
};

// Compared byte for byte, so the CRLF line ends and the missing indentation count.
const QByteArray EmptyFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Adressliste>\r\n</Adressliste>\r\n";

TEST_F(AdresslisteTest, FirstOpeningCreatesTheEmptyFile) {
    auto form = Open();
    // The file is there as soon as the window has opened, before any entry is added or the window
    // is closed.
    EXPECT_EQ(TestSupport::ReadFile(Path()), EmptyFile);
    EXPECT_EQ(List(*form)->rowCount(), 0);
    EXPECT_EQ(Edit(*form, "EditPort")->text(), "8000");
    EXPECT_EQ(form->windowTitle(), "IP Adressliste");
    EXPECT_FALSE(form->findChild<QPushButton*>("BitBtnAlleAuslesen")->isEnabled());
}

TEST_F(AdresslisteTest, AddedEntriesAreWrittenAtCloseAndReadBack) {
    auto form = Open();
    Add(*form, "192.168.1.5", "8000", QStringLiteral("Windpark Süd"));
    Add(*form, "10.0.0.2", "502", "Halle \"A\" & <B>");
    EXPECT_EQ(Edit(*form, "EditIPAdresse")->text(), "010.000.000.002");
    EXPECT_EQ(Column(*form, 0), "1 2");
    form->close();
    // The file holds UTF-8, so "ü" is the bytes C3 BC. The literal is split after \xBC because the
    // following "d" would otherwise be read as another hex digit. Ports are written as entered,
    // without padding.
    EXPECT_EQ(TestSupport::ReadFile(Path()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Adressliste>\r\n"
              "  <Adresse IP=\"192.168.001.005\" Port=\"8000\" Beschreibung=\"Windpark "
              "S\xC3\xBC"
              "d\"></Adresse>\r\n"
              "  <Adresse IP=\"010.000.000.002\" Port=\"502\" Beschreibung=\"Halle &quot;A&quot; "
              "&amp; &lt;B&gt;\"></Adresse>\r\n"
              "</Adressliste>\r\n");
    // The new window is built before the old one is released, so the entries must come from what
    // close() wrote.
    form = Open();
    ASSERT_EQ(form->Entries().size(), 2);
    EXPECT_EQ(form->Entries()[0].Beschreibung, QStringLiteral("Windpark Süd"));
    EXPECT_EQ(form->Entries()[1].Beschreibung, "Halle \"A\" & <B>");
}

TEST_F(AdresslisteTest, BadAddressTurnsRedAndChangesNothing) {
    auto form = Open();
    Add(*form, "1.2.3.4", "1", "a");
    // One case each for too few parts, a part above 255, an empty part and an empty field.
    for (const char* bad : {"10.0.0", "10.0.0.300", "1..2.3", ""}) {
        Add(*form, bad, "1", "b");
        EXPECT_EQ(Edit(*form, "EditIPAdresse")->palette().color(QPalette::Base),
                  TKommunikationForm::InvalidColor())
            << bad;
        // Selecting a row copies it into the fields, so the bad address has to be set after the
        // selection, or it would be overwritten.
        List(*form)->selectRow(0);
        Edit(*form, "EditIPAdresse")->setText(bad);
        form->BitBtnUebernehmenClick();
    }
    // Four failed additions and four failed replacements leave the single entry as it was.
    ASSERT_EQ(form->Entries().size(), 1);
    EXPECT_EQ(form->Entries()[0].IP, "001.002.003.004");
    // A valid address takes the red away again.
    Add(*form, "4.3.2.1", "1", "c");
    EXPECT_EQ(Edit(*form, "EditIPAdresse")->palette().color(QPalette::Base),
              TKommunikationForm::FocusColor());
}

TEST_F(AdresslisteTest, ReplaceAndRemoveWorkOnTheSelectedRow) {
    auto form = Open();
    form->BitBtnUebernehmenClick();  // no selection: nothing happens
    form->BitBtnEntfernenClick();
    EXPECT_TRUE(form->Entries().isEmpty());
    Add(*form, "1.1.1.1", "1", "eins");
    Add(*form, "2.2.2.2", "2", "zwei");
    Add(*form, "3.3.3.3", "3", "drei");
    List(*form)->selectRow(0);  // a click copies the row into the fields
    EXPECT_EQ(Edit(*form, "EditBeschreibung")->text(), "eins");
    Edit(*form, "EditBeschreibung")->setText("EINS");
    form->BitBtnUebernehmenClick();
    EXPECT_EQ(Column(*form, 3), "EINS zwei drei");

    List(*form)->selectRow(1);
    form->BitBtnEntfernenClick();  // the last row is selected and copied
    EXPECT_EQ(Column(*form, 3), "EINS drei");
    // The numbers are given anew after a removal: "drei" moves from 3 to 2.
    EXPECT_EQ(Column(*form, 0), "1 2");
    EXPECT_EQ(Edit(*form, "EditBeschreibung")->text(), "drei");
    // Each removal leaves a remaining row selected, so the next one needs no new selection.
    form->BitBtnEntfernenClick();
    form->BitBtnEntfernenClick();  // the only entry: the fields are reset
    EXPECT_TRUE(form->Entries().isEmpty());
    EXPECT_EQ(Edit(*form, "EditIPAdresse")->text(), "");
    EXPECT_EQ(Edit(*form, "EditBeschreibung")->text(), "");
    // Reset means the default port, not an empty field.
    EXPECT_EQ(Edit(*form, "EditPort")->text(), "8000");
}

TEST_F(AdresslisteTest, ColumnsSortAndNrKeepsTheOrder) {
    auto form = Open();
    Add(*form, "192.168.0.1", "8000", "b");
    Add(*form, "10.0.0.2", "80", "a");
    Add(*form, "10.0.0.1", "502", "C");
    form->ColumnClick(0);
    // Column 0 stands for the order of entry, so nothing moves yet.
    EXPECT_EQ(Column(*form, 2), "8000 80 502");
    form->ColumnClick(2);
    // Ports sort as numbers; as text, 502 would come before 80.
    EXPECT_EQ(Column(*form, 2), "80 502 8000");
    // The number column counts the shown rows and does not travel with the entries.
    EXPECT_EQ(Column(*form, 0), "1 2 3");
    form->ColumnClick(0);  // keeps the mode: a new entry is sorted in
    Add(*form, "1.1.1.1", "", "d");
    // The missing port sorts before 80, which gives the leading blank.
    EXPECT_EQ(Column(*form, 2), " 80 502 8000");
    form->ColumnClick(1);
    // With padded parts, the order of the texts is also the order of the numbers.
    EXPECT_EQ(Column(*form, 1), "001.001.001.001 010.000.000.001 010.000.000.002 192.168.000.001");
    form->ColumnClick(3);
    // Capitals come before small letters, so "C" precedes "a".
    EXPECT_EQ(Column(*form, 3), "C a b d");
    // Clicking the header does the same.
    form->ColumnClick(2);
    // The list was just sorted by port, so the IP mode can only come from this click, 5 pixels
    // inside the header of column 1.
    QTest::mouseClick(List(*form)->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(List(*form)->horizontalHeader()->sectionPosition(1) + 5, 5));
    EXPECT_EQ(form->SortMode(), AddressList::SortMode::IP);
}

TEST_F(AdresslisteTest, KeysAreFilteredAndEnterMovesTheFocus) {
    auto form = Open();
    // The letters and the comma are dropped and the dots stay: 1 . 2 3 . 4.
    QTest::keyClicks(Edit(*form, "EditIPAdresse"), "1a.2,3.x4");
    EXPECT_EQ(Edit(*form, "EditIPAdresse")->text(), "1.23.4");
    // The default port would already use up four of the six characters.
    Edit(*form, "EditPort")->clear();
    // Here the dot is dropped too, leaving 8001234, of which the seventh character no longer fits.
    QTest::keyClicks(Edit(*form, "EditPort"), "8.0a01234");
    EXPECT_EQ(Edit(*form, "EditPort")->text(), "800123");  // six characters at most
    form->activateWindow();
    // Focus moves are only dependable in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Edit(*form, "EditIPAdresse")->setFocus();
    QTest::keyClick(Edit(*form, "EditIPAdresse"), Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), Edit(*form, "EditPort"));
    // The keypad's Enter counts like Return, and Shift reverses the direction.
    QTest::keyClick(Edit(*form, "EditPort"), Qt::Key_Enter, Qt::ShiftModifier);
    EXPECT_EQ(form->focusWidget(), Edit(*form, "EditIPAdresse"));
    // Enter must not trigger a button that closes the window.
    EXPECT_TRUE(form->isVisible());
}

TEST_F(AdresslisteTest, UnreadableFileIsReportedAndKept) {
    // The elements are never closed, so the text is not well-formed XML.
    const QByteArray broken = "<Adressliste><Adresse IP=\"1\">";
    ASSERT_TRUE(TestSupport::WriteFile(Path(), broken));
    // The watcher has to exist before the window opens, or nobody would answer the message.
    MessageWatcher watcher;
    auto form = Open();
    ASSERT_TRUE(GuiTest::WaitUntil([&] { return !watcher.Messages().empty(); }, 5000));
    EXPECT_TRUE(watcher.Messages()[0].text.contains("Adressliste.xml"));
    EXPECT_EQ(watcher.Messages()[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(form->FileWasRead());
    // Even with a new entry, closing must not write over a file that could not be read.
    Add(*form, "1.2.3.4", "1", "x");
    form->close();
    EXPECT_EQ(TestSupport::ReadFile(Path()), broken);
}

TEST_F(AdresslisteTest, ChoosingFillsTheCommunicationDialog) {
    Session s;
    // Differs from both list entries, so the final check shows that the field was really changed.
    s.Settings().IP = "1.1.1.1";
    QList<TIPAdressen> entries = {{"010.000.000.005", "502", "x"}, {"010.000.000.006", "80", "y"}};
    ASSERT_TRUE(AddressList::Write(Path(), entries));
    TKommunikationForm dialog(s, Path(), QDate(2021, 1, 1), QDate(2021, 1, 1));
    dialog.show();
    MessageWatcher watcher;
    watcher.OnOtherModal([](QWidget* modal) {
        auto* list = modal->findChild<QTableWidget*>("ListViewIPAdressen");
        if (!list) return;
        // The second row is chosen, so a window that simply took the first entry would fail.
        list->selectRow(1);
        // A double click on the row chooses it.
        const QRect cell = list->visualItemRect(list->item(1, 1));
        // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not
        // to the table.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    });
    // The checks below rely on click() returning only after the list window has closed.
    dialog.findChild<QPushButton*>("BitBtnIPAdressliste")->click();
    EXPECT_EQ(dialog.findChild<QLineEdit*>("EditIPAdresse")->text(), "010.000.000.006");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("EditPort")->text(), "80");
}

}  // namespace
