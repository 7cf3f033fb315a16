// Small services of the layer: file filters and the resource tables.
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "res/InstallDirs.h"
#include "res/Resources.h"
#include "platform/Services.h"
#include "tests/support/TempFiles.h"
#include "res/ResourceIds.h"

namespace {

TEST(FileFilterTest, TableFiltersBecomeQtFilters)
{
    // The table form is pairs of name and patterns separated by '|' and ended by "||". The
    // conversion joins pairs with ";;", turns the ';' between patterns into spaces, and adds the
    // patterns in parentheses when the name lacks them. An empty filter stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"STAGE FILES (*.dat)|*.dat||", "STAGE FILES (*.dat)"},
        {"Text|*.txt;*.log||", "Text (*.txt *.log)"},
        {"A (*.a)|*.a|B|*.b||", "A (*.a);;B (*.b)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::QtFileFilter(QString::fromUtf8(c.first)), QString::fromUtf8(c.second)) << c.first;
}

// What the current folder holds decides where the Open dialog starts; nothing in it is ever opened.
TEST(OpenDialogStartTest, CurrentFolderOnlyWhenTheDialogWouldShowAStageFileThere)
{
    struct Case {
        const char* name;
        // lay creates one entry in the case's fresh folder, and startsInCurrent says which folder
        // the dialog should start in.
        std::function<void(const std::string& folder)> lay;
        bool startsInCurrent;
    };
    // Builds a layer that writes a tiny file with the given name. Its contents never matter,
    // because the file is never opened.
    const auto file = [](const char* name) {
        return [name](const std::string& folder) { testfiles::WriteBytes(folder + "/" + name, "E\r\n"); };
    };
    // Only a regular, non-hidden file with a .dat extension in any case sends the dialog to the
    // current folder. A directory or FIFO with such a name does not, and neither does ".dat" in
    // the middle of a name.
    const Case cases[] = {
        {"empty", [](const std::string&) {}, false},
        {"stage file", file("a.dat"), true},
        {"stage file in capitals", file("B.DAT"), true},
        {"other files only", file("notes.dat.txt"), false},
        {"hidden stage file", file(".hidden.dat"), false},
        {"folder named like a stage file",
         [](const std::string& folder) { std::filesystem::create_directory(folder + "/box.dat"); }, false},
        {"pipe named like a stage file",
         [](const std::string& folder) { ASSERT_EQ(::mkfifo((folder + "/pipe.dat").c_str(), 0600), 0); }, false},
    };
    // The stage folder does not need to exist, because it is only returned and never opened.
    const QString stages = QStringLiteral("/nonexistent/stages");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new temporary folder, so entries from earlier cases never carry over.
        testfiles::TempDir dir;
        ASSERT_FALSE(dir.Path().empty());
        c.lay(dir.Path());
        const QString current = QString::fromStdString(dir.Path());
        EXPECT_EQ(platform::OpenDialogStartFolder(current, stages), c.startsInCurrent ? current : stages);
        // With no stage folder to offer, the current folder it is.
        EXPECT_EQ(platform::OpenDialogStartFolder(current, QString()), current);
    }
    // A current folder that does not exist holds no stage file, so the dialog falls back to the
    // stage folder.
    EXPECT_EQ(platform::OpenDialogStartFolder(QStringLiteral("/nonexistent/here"), stages), stages);
}

TEST(OpenDialogStartTest, StageFolderIsTheInstalledOneElseTheSourceTreesAndIsThere)
{
    const QString folder = platform::StageFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    const QString installed = QString::fromUtf8(MORVO_INSTALLED_STAGE_DIR);
    // The installed folder wins when it is a directory. Otherwise the folder in the source tree is
    // used.
    EXPECT_EQ(folder, QFileInfo(installed).isDir() ? installed : QString::fromUtf8(MORVO_SOURCE_STAGE_DIR));
}

TEST(ResourceTest, StringsAndAcceleratorsByNumber)
{
    EXPECT_STREQ(res::FindString(IDR_MAINFRAME), "モルヴォのお仕事");
    EXPECT_STREQ(res::FindString(AFX_IDS_APP_TITLE), "morvo");
    // An ID with no entry gives nullptr, not an empty string.
    EXPECT_EQ(res::FindString(1), nullptr);

    const res::AccelTable* accel = res::FindAccelTable(IDR_MAINFRAME);
    ASSERT_NE(accel, nullptr);
    // The ten entries match the ten accelerator combinations the keyboard test sends.
    ASSERT_EQ(accel->count, 10u);
    // Only the last entry carries the end mark.
    for (std::size_t i = 0; i < accel->count; ++i)
        EXPECT_EQ((accel->entries[i].flags & res::accel::LAST) != 0, i + 1 == accel->count) << i;
}

TEST(ResourceTest, CompiledInFilesAreThere)
{
    // Each wave resource path must open, and the file must start with the RIFF header. The sprite
    // sheet must start with the BM header.
    for (unsigned id : {IDR_WAVE_STEP, IDR_WAVE_CLEAR}) {
        ASSERT_NE(res::FindWavePath(id), nullptr);
        QFile f(QString::fromUtf8(res::FindWavePath(id)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << id;
        EXPECT_EQ(f.read(4), QByteArray("RIFF"));
    }
    QFile sheet(QString::fromUtf8(res::FindBitmapPath(IDB_SPRITES)));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    EXPECT_EQ(sheet.read(2), QByteArray("BM"));
    std::size_t count = 0;
    // The icon count comes back through the count out-parameter, and the returned array holds that
    // many paths.
    const char* const* icons = res::FindIconPaths(IDR_MAINFRAME, count);
    ASSERT_EQ(count, 2u);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_TRUE(QFile::exists(QString::fromUtf8(icons[i]))) << icons[i];
    // Looking up a bitmap ID in the wave table gives nullptr.
    EXPECT_EQ(res::FindWavePath(IDB_SPRITES), nullptr);
}

} // namespace
