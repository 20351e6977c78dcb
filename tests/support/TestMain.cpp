// Shared main of every test program: a QApplication (offscreen unless told otherwise) so that
// widgets, sockets and timers work, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every test run gets its own settings folder.
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("ORVANE4_HOME")) qputenv("ORVANE4_HOME", home.path().toUtf8());
    // Downloads of the update check land in a per-user cache folder: keep it inside the run too.
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
