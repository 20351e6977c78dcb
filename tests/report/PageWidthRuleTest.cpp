#include <gtest/gtest.h>

#include "core/app/IniFile.h"
#include "core/report/PageWidthRule.h"

namespace {

ReportColumnSet With(std::initializer_list<ReportColumn> extra,
                     std::initializer_list<ReportColumn> without = {}) {
    ReportColumnSet set = PageWidthRule::Defaults();
    for (ReportColumn c : extra) set[size_t(c)] = true;
    for (ReportColumn c : without) set[size_t(c)] = false;
    return set;
}

TEST(PageWidthRule, BarAndEnabledStatesFollowTheChosenWidths) {
    using C = ReportColumn;
    const ReportColumnSet defaults = PageWidthRule::Defaults();
    EXPECT_EQ(PageWidthRule::UsedWidth(defaults), 638);
    EXPECT_EQ(PageWidthRule::EventColumnWidth(defaults), 1259 - 638);

    const ReportColumnSet four =
        With({C::Windgeschwindigkeit, C::Niederschlag, C::Rotordrehzahl, C::Gondelposition});
    EXPECT_EQ(PageWidthRule::UsedWidth(four), 944);
    EXPECT_TRUE(PageWidthRule::Enabled(four, C::Leistung));  // 944 + 54 = 998 still fits
    const ReportColumnSet five = With({C::Windgeschwindigkeit, C::Niederschlag, C::Rotordrehzahl,
                                       C::Gondelposition, C::Leistung});
    EXPECT_EQ(PageWidthRule::UsedWidth(five), 998);
    EXPECT_FALSE(PageWidthRule::Enabled(five, C::Temp));         // 1051
    EXPECT_FALSE(PageWidthRule::Enabled(five, C::Luftfeuchte));  // 1058
    for (ReportColumn c : PageWidthRule::Checked(five))
        EXPECT_TRUE(PageWidthRule::Enabled(five, c));

    // Without the event column its 214 units stay free; with it the event column takes the rest.
    const ReportColumnSet noEvent = With({}, {C::Ereignis});
    EXPECT_EQ(PageWidthRule::UsedWidth(noEvent), 424);
    EXPECT_EQ(PageWidthRule::EventColumnWidth(five), 1045 - (998 - 214));
}

TEST(PageWidthRule, StoredChoiceIsAdmittedInPageOrderWhileItFits) {
    IniFile ini;
    ini.LoadText(
        QStringLiteral("[PrintRows]\nDatum=1\nUhrzeit=1\nIO=1\nWEA=1\nTageszaehler=1\n"
                       "Jahreszaehler=1\nNiederschlag=1\nLuftfeuchte=1\n"
                       "Windgeschwindigkeit=1\nRotordrehzahl=1\nGondelposition=1\n"
                       "Leistung=1\nTemp=1\nStatus=1\nEreignis=1\n"));
    const ReportColumnSet read = PageWidthRule::ReadPrintRows(ini);
    EXPECT_EQ(PageWidthRule::UsedWidth(read), 897);
    EXPECT_FALSE(read[size_t(ReportColumn::Ereignis)]);  // 897 + 214 = 1111
    for (size_t i = 0; i + 1 < read.size(); ++i) EXPECT_TRUE(read[i]) << i;

    // Written back as fifteen 1/0 keys; missing keys read as the defaults.
    IniFile out;
    PageWidthRule::WritePrintRows(out, read);
    EXPECT_EQ(out.Keys(QStringLiteral("PrintRows")).size(), 15);
    EXPECT_EQ(out.ReadString(QStringLiteral("PrintRows"), QStringLiteral("Ereignis"), {}),
              QStringLiteral("0"));
    EXPECT_EQ(PageWidthRule::ReadPrintRows(IniFile()), PageWidthRule::Defaults());
}

}  // namespace
