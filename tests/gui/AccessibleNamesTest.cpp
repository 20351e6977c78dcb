// Screen readers: every control a user works with has an accessible name in the language of the
// program, in every window, and the names follow a change of language.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QSet>
#include <QTemporaryDir>

#include "core/app/Session.h"
#include "gui/app/MainForm.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WindowWalk.h"

namespace {

QString Stripped(QString text) {
    text.remove(u'&');
    return text.trimmed();
}

QString AccessibleText(QWidget* control, QAccessible::Text which) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    return face ? face->text(which).trimmed() : QString();
}

// Texts of a control's own entries (caption, hint, accessible name and description) in the
// other languages, where they differ from the current one: a name among them was left over from
// an earlier language.
QSet<QString> ForeignTexts(const TranslationTable& texts, const QString& control) {
    const int current = TranslationTable::LanguageIndex(texts.Language());
    const QStringList keys = {control, control + QStringLiteral(".AccessibleName"),
                              control + QStringLiteral(".AccessibleDescription")};
    QSet<QString> foreign;
    for (auto section : {TranslationTable::Section::Caption, TranslationTable::Section::Hint,
                         TranslationTable::Section::Other}) {
        for (const TranslationTable::Entry& entry : texts.Entries(section)) {
            if (!keys.contains(entry.key)) continue;
            const QString own = Stripped(texts.Text(section, entry.key));
            for (int i = 0; i < 3; ++i) {
                const QString other = Stripped(entry.texts[i]);
                if (i != current && !other.isEmpty() && other != own) foreign.insert(other);
            }
        }
    }
    return foreign;
}

// Controls of `window` without a name, or with a name or description from another language.
QStringList Faults(QWidget* window, const TranslationTable& texts) {
    QStringList faults;
    for (QWidget* control : GuiTest::InteractiveControls(window)) {
        const QSet<QString> foreign = ForeignTexts(texts, control->objectName());
        const QString name = AccessibleText(control, QAccessible::Name);
        const QString description = AccessibleText(control, QAccessible::Description);
        if (name.isEmpty())
            faults << GuiTest::Describe(control) + QStringLiteral(": no name");
        else if (foreign.contains(name))
            faults << GuiTest::Describe(control) +
                          QStringLiteral(": name '%1' of another language").arg(name);
        if (foreign.contains(description))
            faults << GuiTest::Describe(control) +
                          QStringLiteral(": description '%1' of another language").arg(description);
    }
    return faults;
}

class AccessibleNamesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AccessibleNamesTest, EveryControlOfEveryWindowHasANameInTheLanguage) {
    const QStringList faults = GuiTest::FaultsOfEveryPage(
        QString::fromLatin1(GetParam()),
        [](auto& walked) { return Faults(walked.window.get(), walked.texts); });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The main window switches its language in place: its names go along, to every language.
TEST_P(AccessibleNamesTest, MainWindowNamesFollowTheLanguageSwitch) {
    const QString language = QString::fromLatin1(GetParam());
    GuiTest::MessageWatcher watcher;
    const std::unique_ptr<TMainForm> form = GuiTest::OpenMainWindow(language);
    TranslationTable texts(QStringLiteral("TMainForm"));
    texts.SetLanguage(language);
    const QStringList faults = Faults(form.get(), texts);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibleNamesTest, ::testing::Values("de", "uk", "dk"));

}  // namespace
