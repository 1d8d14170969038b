// The settings file: values found regardless of case, hand-written files, no creation on read.
#include "platform/registry/settingsstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A failed assertion here returns only from this helper, not from the calling test. The file
    // is closed when the QFile goes out of scope.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(SettingsStore, ReadsHandWrittenFileRegardlessOfCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("k.ini"));
    // The section and key names are written in mixed case, and the tests below look them up in
    // other cases.
    writeFile(path, "[Settings]\n"
                    "Form Width=9000\n"
                    "image browse file ext=All Picture Files, Bitmaps\n"
                    "[drawing tool options]\n"
                    "Pen Color=\" 7 \"\n");
    const SettingsStore store(path);
    EXPECT_EQ(store.value(QStringLiteral("SETTINGS"), QStringLiteral("form width")),
              QStringLiteral("9000"));
    // The space after the comma is not kept in the value that comes back. The quotes around " 7 "
    // are removed but the spaces inside them stay.
    EXPECT_EQ(store.value(QStringLiteral("Settings"), QStringLiteral("Image Browse File Ext")),
              QStringLiteral("All Picture Files,Bitmaps"));
    EXPECT_EQ(store.value(QStringLiteral("Drawing Tool Options"), QStringLiteral("Pen Color")),
              QStringLiteral(" 7 "));
    // Keys match as a whole name, so "Form" does not find "Form Width".
    EXPECT_FALSE(store.value(QStringLiteral("Settings"), QStringLiteral("Form")).has_value());
    EXPECT_TRUE(store.hasSection(QStringLiteral("Drawing Tool Options")));
    EXPECT_FALSE(store.hasSection(QStringLiteral("Owner Info")));
}

TEST(SettingsStore, WritesCreateTheFolderAndKeepTextsExactly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/folder/k.ini"));
    SettingsStore store(path);
    // Reading a missing file gives no value and does not create the file or its folders.
    EXPECT_FALSE(store.value(QStringLiteral("MRUs"), QStringLiteral("1File Path")).has_value());
    EXPECT_FALSE(QFile::exists(path));

    const QString texts[] = {QStringLiteral("/home/u/Plans, old"), QStringLiteral("a=b;c"),
                             QStringLiteral(" padded "), QStringLiteral("True"),
                             QString::fromUtf8("M\u00b2 \u20ac")};
    int n = 0;
    for (const QString &text : texts) {
        const QString name = QStringLiteral("%1File Path").arg(++n);
        ASSERT_TRUE(store.setValue(QStringLiteral("MRUs"), name, text));
        // Each value is read back through a new store on the same path. So the text must come back
        // exactly from the file, commas, "=", ";", padding and non-ASCII characters included.
        EXPECT_EQ(SettingsStore(path).value(QStringLiteral("MRUs"), name), text);
    }
}

TEST(SettingsStore, FilePathFollowsTheOverride)
{
    SettingsStore::setFilePathOverride(QStringLiteral("/tmp/elsewhere.ini"));
    EXPECT_EQ(SettingsStore::filePath(), QStringLiteral("/tmp/elsewhere.ini"));
    // An empty override brings back the default path.
    SettingsStore::setFilePathOverride(QString());
    EXPECT_TRUE(
        SettingsStore::filePath().endsWith(QStringLiteral("/Tarvik Software/Kelvane 4.0.ini")));
}

} // namespace
