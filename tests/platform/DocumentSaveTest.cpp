// Saving through QSaveFile: a save that fails is reported and leaves the old
// file whole.
#include "Document.h"
#include "MessageBox.h"
#include "Object.h"

#include <QFile>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes its bytes in two parts; the second can be made to fail.
class TwoPartDoc : public CDocument {
public:
    void Serialize(CArchive& ar) override
    {
        // Loading writes nothing; only storing produces the two 11-byte parts.
        if (!ar.IsStoring())
            return;
        ar.Write("first part ", 11);
        // Throwing between the parts leaves a half-written save, which must not reach doc.chc.
        if (failSecond)
            throw CFileException(QStringLiteral("disk.chc"), QStringLiteral("设备上没有空间"),
                                 CFileException::Operation::Write);
        ar.Write("second part", 11);
    }
    bool failSecond = false;
};

class DocumentSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Collects each message box text and answers IDOK, so no dialog waits for a user.
        platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
            messages << r.text;
            return IDOK;
        });
        // Every test starts with "the old contents" in doc.chc, the file a failed save must leave
        // whole.
        path = dir.filePath(QStringLiteral("doc.chc"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the old contents");
    }
    // Clears the handler so that later tests keep no lambda pointing at this fixture.
    void TearDown() override { platform::SetMessageBoxHandler({}); }

    QByteArray Contents() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString path;
    QStringList messages;
    TwoPartDoc doc;
};

TEST_F(DocumentSaveTest, ASaveThatCompletesReplacesTheFile)
{
    EXPECT_TRUE(doc.OnSaveDocument(path));
    // "first part " and "second part" join to 22 bytes.
    EXPECT_EQ(Contents(), QByteArray("first part second part"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DocumentSaveTest, AFailedWriteIsReportedAndTheOldFileStaysWhole)
{
    doc.failSecond = true;
    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_EQ(Contents(), QByteArray("the old contents"));
    ASSERT_EQ(messages.size(), 1);
    // The reported text carries the exception's reason.
    EXPECT_TRUE(messages[0].contains(QStringLiteral("设备上没有空间")));
    // Only doc.chc remains, so no temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("doc.chc")});
}

TEST_F(DocumentSaveTest, AFileThatCannotBeCreatedIsReportedByName)
{
    const QString bad = dir.filePath(QStringLiteral("doc.chc/inside.chc")); // a file is no folder
    EXPECT_FALSE(doc.OnSaveDocument(bad));
    ASSERT_EQ(messages.size(), 1);
    // The message names the path that could not be created.
    EXPECT_TRUE(messages[0].contains(bad));
    EXPECT_EQ(Contents(), QByteArray("the old contents"));
}

} // namespace
