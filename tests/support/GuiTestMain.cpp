// Test entry of the in-process GUI suites: an offscreen QApplication around the GoogleTest run.
#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

#include "tests/support/OffscreenPlatform.h"
#include "tests/support/TempFiles.h"

int main(int argc, char** argv)
{
    morvotest::PrepareOffscreenPlatform(MORVO_TEST_SCREEN);
    // Records that go to the player's data folder stay in this run's own folder, never in the real one.
    const testfiles::TempDir dataHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(QString::fromStdString(dataHome.Path())));
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
