/*
 * Runs the built command-line program as a child process and checks its exit codes, its split
 * between stdout and stderr, and the language of its messages.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/TestSupport.h"

namespace {

QString Cli() {
    return TestSupport::BinaryPath(QStringLiteral("orvane4-cli"));
}

TEST(CliFrame, HelpUsageAndLanguageAnywhere) {
    auto help = TestSupport::Run(Cli(), {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("orvane4-cli")) << help.out.constData();
    EXPECT_TRUE(help.err.isEmpty());

    // Help that was asked for succeeds, but a call without any command counts as a usage error.
    auto none = TestSupport::Run(Cli(), {});
    EXPECT_EQ(none.exitCode, 1);

    // Without --lang the message is German. The option works before or after the command and as
    // --lang=uk. Usage errors exit with 1, an input file that does not exist with 2.
    struct Case {
        QStringList args;
        int exitCode;
        const char* stderrPart;
    } cases[] = {
        {{"frobnicate"}, 1, "Unbekannter Befehl: frobnicate"},
        {{"--lang", "uk", "frobnicate"}, 1, "Unknown command: frobnicate"},
        {{"frobnicate", "--lang", "dk"}, 1, "Ukendt kommando: frobnicate"},
        {{"--lang=uk", "frobnicate"}, 1, "Unknown command: frobnicate"},
        {{"--lang", "fr", "info", "x.ov4"}, 1, "fr"},
        {{"--lang", "uk", "info", "/nonexistent/x.ov4"}, 2, ""},
        {{"info", "--out"}, 1, "--out"},
    };
    for (const Case& c : cases) {
        auto r = TestSupport::Run(Cli(), c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.stderrPart)) << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty()) << c.args.join(u' ').toStdString();
    }
}

}  // namespace
