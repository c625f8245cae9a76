// The recent-file list: order, size, menu texts and settings.
#include "RecentFileList.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One case of the abbreviation table: a full path and the exact text expected from
// AfxAbbreviatePath at a limit of 30 characters.
struct Shortened {
    const char* path;
    const char* shown;
};

// Lets gtest name a failing case by its path rather than by a byte dump of the struct.
void PrintTo(const Shortened& c, std::ostream* os)
{
    *os << c.path;
}

class AbbreviatePathTest : public ::testing::TestWithParam<Shortened> {};

TEST_P(AbbreviatePathTest, FitsThirtyCharacters)
{
    // The cases expect the file name to be kept whole and leading folders to be replaced by "/..."
    // for as long as trailing folders fit. For example, "/home/user/projects/2024/tanks/raw.chc"
    // is 38 characters; keeping "projects" would give 32, so the expected result is
    // "/.../2024/tanks/raw.chc" (23). A file name longer than the limit is cut to 27 characters
    // plus "...".
    const QString shown = AfxAbbreviatePath(QString::fromUtf8(GetParam().path), 30);
    EXPECT_EQ(shown, QString::fromUtf8(GetParam().shown));
    // The limit counts QString characters, not bytes, so the Chinese path (29 characters) is
    // expected to be returned unchanged.
    EXPECT_LE(shown.size(), 30);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AbbreviatePathTest,
    ::testing::Values(Shortened{"/home/a/tank.chc", "/home/a/tank.chc"},
                      Shortened{"/home/user/projects/2024/tanks/raw.chc", "/.../2024/tanks/raw.chc"},
                      Shortened{"/home/user/projects/2024/tanks/storage-area-7.chc", "/.../tanks/storage-area-7.chc"},
                      Shortened{"/x/a-file-name-of-more-than-thirty-characters.chc",
                                "a-file-name-of-more-than-th..."},
                      Shortened{"/home/用户/贮槽文件/2024年/原料罐一号.chc", "/home/用户/贮槽文件/2024年/原料罐一号.chc"}));

class RecentFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Paths inside the temporary folder, so each name is a distinct absolute path and nothing
    // touches real files.
    QString File(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(RecentFilesTest, KeepsTheMostRecentFirstWithoutRepeats)
{
    CRecentFileList list(QStringLiteral("Recent File List"), QStringLiteral("File%1"), 4, 30);
    for (const char* name : {"a", "b", "c", "d", "e"})
        list.Add(File(name));
    // With a capacity of 4, adding "e" pushes "a" out. Adding "c" again moves it to the front
    // instead of adding a second copy, which gives c, e, d, b.
    list.Add(File("c"));
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list[0], File("c"));
    EXPECT_EQ(list[1], File("e"));
    EXPECT_EQ(list[2], File("d"));
    EXPECT_EQ(list[3], File("b"));
    // Removing index 1 drops "e", and the later entries move up one place.
    list.Remove(1);
    EXPECT_EQ(list[1], File("d"));
    // Menu entries are numbered from 1 with an accelerator, even though the list is indexed from
    // 0.
    EXPECT_TRUE(list.GetMenuText(0).startsWith(QStringLiteral("&1 ")));
}

TEST_F(RecentFilesTest, WritesFileOneToFourAndReadsThemBack)
{
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    CRecentFileList list(QStringLiteral("Recent File List"), QStringLiteral("File%1"), 4, 30);
    list.Add(File("old"));
    list.Add(File("new"));
    // A leftover key beyond the two entries, which WriteList is expected to delete so that a later
    // read does not pick up a third, stale file.
    settings.setValue(QStringLiteral("Recent File List/File3"), QStringLiteral("stale"));
    list.WriteList(settings);
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString(), File("new"));
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File2")).toString(), File("old"));
    EXPECT_FALSE(settings.contains(QStringLiteral("Recent File List/File3")));

    CRecentFileList again(QStringLiteral("Recent File List"), QStringLiteral("File%1"), 4, 30);
    again.ReadList(settings);
    ASSERT_EQ(again.GetCount(), 2);
    EXPECT_EQ(again[0], File("new"));
}

} // namespace
