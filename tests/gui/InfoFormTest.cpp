// The about window: caption from the menu entry, version, maker block and the system facts.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>

#include "core/about/SystemInfo.h"
#include "gui/about/TInfoForm.h"
#include "gui/app/MainForm.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainFormProbe.h"

TEST(InfoForm, ShowsVersionMakerAndRealSystemValues) {
    MakerInfo maker;
    maker.Firma = QStringLiteral("Windwerk AG");
    maker.Telefon = QStringLiteral("+49 1 2");
    maker.Web = QStringLiteral("https://windwerk.example");
    // The caption is handed in by the caller and shown unchanged.
    TInfoForm form(QStringLiteral("Info about Orvane 4"), maker, nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Info about Orvane 4"));
    EXPECT_EQ(form.LabelText("LabelVersion"), QStringLiteral("Version 4.1.5.11"));
    EXPECT_EQ(form.LabelText("LabelFirma"), QStringLiteral("Windwerk AG"));
    EXPECT_EQ(form.LabelText("LabelTelefon_"), QStringLiteral("Telefon:"));
    EXPECT_EQ(form.LabelText("LabelTelefon"), QStringLiteral("+49 1 2"));
    EXPECT_EQ(form.LabelText("LabelWeb"), QStringLiteral("https://windwerk.example"));
    // The web address appears in two labels, both filled from the same field.
    EXPECT_EQ(form.LabelText("LabelHttp"), QStringLiteral("https://windwerk.example"));
    EXPECT_EQ(form.LabelText("LabelSysteminfo_"), QStringLiteral("Systeminformation:"));
    EXPECT_EQ(form.LabelText("LabelOS"), SystemInfo::OperatingSystem());
    // The comparison above would also hold if both sides gave "-", so that placeholder is ruled
    // out separately.
    EXPECT_NE(form.LabelText("LabelOS"), QStringLiteral("-"));
    EXPECT_EQ(form.LabelText("LabelCPU"), SystemInfo::Processor());
    // Free memory changes from one reading to the next, so only the form is checked, for example
    // "16000,25 MB  (free: 8000,50 MB)" with a decimal comma and two blanks before the bracket.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+,\\d\\d MB  \\(free: \\d+,\\d\\d MB\\)$"))
                    .match(form.LabelText("LabelRAM"))
                    .hasMatch());
    EXPECT_TRUE(form.LabelText("LabelBibliotheken").startsWith(QStringLiteral("Qt ")));
}

TEST(InfoForm, CaptionFollowsTheMenuEntryInTheCurrentLanguage) {
    // Without a settings file the program starts in German, which the first caption expects.
    GuiTest::WriteConfig({});
    TMainForm main({QStringLiteral("/debug")});
    QStringList captions;
    GuiTest::MessageWatcher watcher;
    watcher.OnOtherModal([&](QWidget* modal) {
        auto* info = qobject_cast<TInfoForm*>(modal);
        // The handler is called on each poll, so the mark keeps a window from being listed twice.
        if (!info || info->property("seen").toBool()) return;
        info->setProperty("seen", true);
        captions << info->windowTitle() + u'|' + info->LabelText("LabelFirma");
        // Queued, so the window closes after the handler has returned; that lets InfoClick() come
        // back and the language change before the second call.
        QMetaObject::invokeMethod(info, &QDialog::accept, Qt::QueuedConnection);
    });
    MainFormProbe(main).InfoClick();
    MainFormProbe(main).SwitchLanguage(QStringLiteral("dk"));
    MainFormProbe(main).InfoClick();
    // The maker block comes from the shipped data file beside the program.
    EXPECT_EQ(captions, (QStringList{"Info über Orvane 4|Orvane Windtechnik GmbH",
                                     "Info over Orvane 4|Orvane Windtechnik GmbH"}));
    main.close();
}
