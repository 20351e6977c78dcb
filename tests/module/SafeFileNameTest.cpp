/*
 * Checks with one table that SafeFileName::Part turns texts into single file names that are not
 * empty, too long or reserved on Windows.
 */
#include <gtest/gtest.h>

#include "core/module/SafeFileName.h"

TEST(SafeFileName, KeepsNamesInsideTheFolderAndValidEverywhere) {
    struct Case {
        QString in;
        QString out;
    };
    // In the path case the slashes become "_" and the leading dots go, so no folder step remains.
    const Case cases[] = {
        {QStringLiteral("Windpark Süd"), QStringLiteral("Windpark Süd")},
        {"../../etc/passwd", "_.._etc_passwd"},
        {"..", "_"},
        {"", "_"},
        {"   ", "_"},
        {"a<b>c:d\"e|f?g*h\\i/j", "a_b_c_d_e_f_g_h_i_j"},
        {QStringLiteral("tab\there\x01"), "tab_here_"},
        {"name. . ", "name"},
        {"con", "_con"},
        {"COM1.txt", "_COM1.txt"},
        {"CONSOLE", "CONSOLE"},
        {QString(100, u'x'), QString(SafeFileName::MaxLength, u'x')},
    };
    for (const auto& c : cases) EXPECT_EQ(SafeFileName::Part(c.in), c.out) << c.in.toStdString();
}
