// Shared main of every test program: a QApplication (offscreen unless told otherwise) so that
// widgets, sockets and timers work, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    // Offscreen with the screen of a common desktop (1920 x 1200) rather than Qt's 800 x 800, so
    // windows keep the sizes they ask for, as they do for a user.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" ORVANE4_SOURCE_DIR "/tests/support/OffscreenScreen.json");
    // Every test run gets its own settings folder.
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("ORVANE4_HOME")) qputenv("ORVANE4_HOME", home.path().toUtf8());
    // Downloads of the update check land in a per-user cache folder: keep it inside the run too.
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
