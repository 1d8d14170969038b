// Smart Block files: the property object, the refusals that leave the target as it was, and
// the load as one block reference (Label, names, merges, visibility, base point).
#include "canvas/figurerecords.h"
#include "document/propertystore.h"
#include "libraries/smartblockfiles.h"
#include "platform/engine/document.h"
#include "smartblockfixtures.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using smartblockfixture::SavedBytes;
using smartblockfixture::WriteFile;

// Collects the text and the title of each message box in the order they were raised, so texts[i]
// and titles[i] belong to the same message.
struct Messages
{
    QStringList texts;
    QStringList titles;
};

// Records the messages instead of showing them, and answers the file dialog.
struct LoadHarness
{
    Messages messages;
    // chosenFolder and chosenName are what the dialog hands back. startName keeps the name the
    // dialog was opened with, so a test can check what the loader proposed.
    QString chosenFolder, chosenName, startName;
    // When set, the dialog reports a cancel and leaves the caller's folder and name untouched.
    bool cancel = false;
    // For the harness's lifetime, each message is recorded instead of shown, and every message box
    // is answered with 1. The integer argument is ignored.
    testsupport::ScopedOverride<SmartBlockMessageRunner> messageGuard{
        SmartBlockMessageOverride(), [this](const QString &text, int32_t, const QString &title) {
            messages.texts << text;
            messages.titles << title;
            return 1;
        }};
    // Replaces the file dialog for the harness's lifetime. It records the starting name before it
    // decides anything, so startName is filled even on cancel.
    testsupport::ScopedOverride<SmartBlockFileDialogRunner> dialogGuard{
        SmartBlockFileDialogOverride(), [this](QWidget *, const QString &, bool, int32_t,
                                               const QString &, QString &folder, QString &name) {
            startName = name;
            if (cancel)
                return false;
            folder = chosenFolder;
            name = chosenName;
            return true;
        }};
};

// Splits the path into its absolute folder and file name and calls LoadSmartBlockFile with no
// scratch document, the layer "0", the values 3 and 7, "Node" and 1. The dialog flag is false
// here, while the tests that drive the dialog pass true.
ErrorResult Load(engine::Document &target, const QString &path, QString *fileName = nullptr,
                 bool messages = true)
{
    QString folder = QFileInfo(path).absolutePath();
    QString name = QFileInfo(path).fileName();
    QString full;
    const ErrorResult r =
        LoadSmartBlockFile(target, nullptr, nullptr, QString(), folder, name, QStringLiteral("0"),
                           3, 7, QStringLiteral("Node"), 1, false, full, messages);
    // name is passed to the loader by reference, so the caller sees whatever the loader left in
    // it; the refusal test expects it to be emptied.
    if (fileName)
        *fileName = name;
    return r;
}

// A successful load appends its block reference as the document's last figure, which is why the
// tests read it from there.
engine::InsertFigure *LastInsert(engine::Document &document)
{
    return engine::figure_cast<engine::InsertFigure>(document.Figures().last());
}

// Removes FILEVERSION and adds it again, so the property object holds a single entry with the new
// value. The default code 1040 is the one used for numbers, and the text case passes 1000.
void SetVersion(engine::Document &document, const QVariant &value, int code = 1040)
{
    engine::Figure *object = GetMainPropertyObject(document, SmartBlockPropertiesId);
    object->XProperties().Remove(QStringLiteral("FILEVERSION"));
    object->XProperties().Add(QStringLiteral("FILEVERSION"), code, value);
}

// What a document holds: figures with their records, layers, blocks and styles.
QStringList Contents(const engine::Document &document)
{
    QStringList out;
    for (const auto &f : document.Figures())
        out << f->Type() + ' ' + f->handle() + ' ' + f->Label() + ' ' + f->url() + ' ' +
                   f->LayerName() + ' ' + QString::number(f->HighLight());
    for (const auto &l : document.Layers())
        out << "layer " + l->name();
    for (const auto &b : document.Blocks())
        out << "block " + b->name();
    for (const auto &t : document.TextStyles())
        out << "style " + t->name();
    return out;
}

// A target drawing with content of its own.
void FillTarget(engine::Document &target)
{
    auto line = std::make_unique<engine::LineFigure>();
    line->setEndPoint({1, 1});
    target.AddFigure(std::move(line));
    target.Blocks().Add(QStringLiteral("Existing"));
    // The flag is cleared last, so the tests can expect it to stay false after a failed load.
    target.setModified(false);
}

TEST(SmartBlockFileProperties, WrittenInOrderAndReadBack)
{
    engine::Document document;
    document.Layers().Add(PropertiesLayerName);
    // The description mixes a comma, QChar(255), a semicolon and QChar(127) with text. The
    // read-back expects "Panel mainx", so all four are dropped on the way.
    WriteSmartBlockFileProperties(document, QStringLiteral("Panel, main") + QChar(255) +
                                                QStringLiteral(";x") + QChar(127));
    engine::Figure *object = document.Figures().last();
    EXPECT_EQ(object->Label(), SmartBlockPropertiesId);
    EXPECT_EQ(object->HighLight(), engine::DisplayState::Hidden);
    QStringList names;
    // Collects the property names in their stored order; the expected string fixes that order for
    // all twelve.
    for (int i = 0; i < object->XProperties().count(); ++i)
        names << object->XProperties().item(i)->name();
    EXPECT_EQ(names.join(' '), "FILEVERSION TYPE STYLE FILEINFODOUBLE1 FILEINFODOUBLE2 "
                               "FILEINFODOUBLE3 FILEINFODOUBLE4 FILEINFODOUBLE5 FILEINFODOUBLE6 "
                               "SNAPSPACING DESCRIPTION TEXT");
    SmartBlockFileInfo info;
    ASSERT_EQ(ReadSmartBlockFileProperties(document, info), 0);
    // The writer's defaults come back as version 1.0, type 10101 and style 1.
    EXPECT_EQ(info.FileVersion, 1.0f);
    EXPECT_EQ(info.Type, 10101);
    EXPECT_EQ(info.Style, 1);
    EXPECT_EQ(info.Description, "Panel mainx"); // the record separators never get in
    EXPECT_EQ(info.Text, "");

    engine::Document blank;
    blank.Layers().Add(PropertiesLayerName);
    // A description of three spaces is read back as a single space.
    WriteSmartBlockFileProperties(blank, QStringLiteral("   "));
    ASSERT_EQ(ReadSmartBlockFileProperties(blank, info), 0);
    EXPECT_EQ(info.Description, " ");

    engine::Document none;
    // version starts at 5 so the test can see that the overload with separate outputs sets it to 0
    // when the document has no property object.
    float version = 5;
    // A document without the property object gives -1 from both overloads.
    EXPECT_EQ(ReadSmartBlockFileProperties(none, info), -1);
    int32_t t = 0, s = 0;
    QString d, x;
    EXPECT_EQ(ReadSmartBlockFileProperties(none, version, t, s, d, x), -1);
    EXPECT_EQ(version, 0);
}

// Taking the first name into the block table must make the next call pick another one. The check
// below also expects the name to parse as an integer.
TEST(SmartBlockFileProperties, UniqueBlockNamesAvoidTakenOnes)
{
    engine::Document document;
    const QString first = GetUniqueBlockName(document);
    document.Blocks().Add(first);
    const QString second = GetUniqueBlockName(document);
    EXPECT_NE(first, second);
    EXPECT_FALSE(document.Blocks().FindName(second));
    bool number = false;
    second.toLongLong(&number);
    EXPECT_TRUE(number);
}

// Every refusal leaves the target's saved bytes and modified flag as they were, and shows one
// message naming the file.
TEST(SmartBlockLoad, RefusedFilesLeaveTheTargetUnchanged)
{
    testsupport::ScopedHome home;
    QTemporaryDir dir;
    const QString folder = dir.path();
    // Writes a good fixture file, then reads its bytes back, lets edit change them and rewrites
    // the file in place, giving a file that no longer reads back as the fixture wrote it.
    const auto damaged = [&](const QString &name, const std::function<void(QByteArray &)> &edit) {
        const QString path = WriteFile(folder, name);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QByteArray bytes = file.readAll();
        file.close();
        edit(bytes);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    };
    // A project file carries MAINPROPERTIES with a version but no Smart Block property object; the
    // table expects -3 for it.
    engine::Document project;
    project.Layers().Add(PropertiesLayerName);
    CreatePropertyObject(project, QStringLiteral("MAINPROPERTIES"))
        ->XProperties()
        .Add(QStringLiteral("FILEVERSION"), 1040, 1.0);
    project.Save(folder + "/project.vdf");
    // Graphic object and snippet files carry the main property object with their type.
    for (const char *type : {"GRAPHICOBJECTTYPE", "SNIPPETFILETYPE"}) {
        engine::Document other;
        other.Layers().Add(PropertiesLayerName);
        engine::Figure *o = CreatePropertyObject(other, QStringLiteral("MAINPROPERTIES"));
        o->XProperties().Add(QStringLiteral("FILEVERSION"), 1040, 1.0);
        o->XProperties().Add(QString::fromLatin1(type), 1040, 1.0);
        other.AddFigure(std::make_unique<engine::LineFigure>());
        other.Save(folder + "/" + QString::fromLatin1(type).toLower() + ".vdf");
    }
    // Picture bytes under a .vdf name, a folder named .vdf and an empty file all belong to the
    // unreadable group (-1).
    QImage png(4, 4, QImage::Format_RGB32);
    png.fill(Qt::white);
    png.save(folder + "/picture.png", "PNG");
    QFile::copy(folder + "/picture.png", folder + "/picture.vdf");
    QDir(folder).mkdir("folder.vdf");
    QFile(folder + "/empty.vdf").open(QIODevice::WriteOnly);

    // code is the ErrorNumber the load must return. Per the table: -3 for a bad version, a missing
    // Smart Block property object or another kind of file; -4 for version 2.0; -2 for missing page
    // data; -1 for files that cannot be read.
    struct Case
    {
        const char *what;
        QString path;
        int32_t code;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"version 0.5", WriteFile(folder, "v05.vdf", [](auto &d) { SetVersion(d, 0.5); }), -3},
        {"version NaN", WriteFile(folder, "vnan.vdf", [&](auto &d) { SetVersion(d, nan); }), -3},
        {"version as text",
         WriteFile(folder, "vtext.vdf", [](auto &d) { SetVersion(d, "one", 1000); }), -3},
        {"version 2.0", WriteFile(folder, "v2.vdf", [](auto &d) { SetVersion(d, 2.0); }), -4},
        {"no property object",
         WriteFile(
             folder, "noprops.vdf",
             [](auto &d) { d.DeleteFigure(GetMainPropertyObject(d, SmartBlockPropertiesId)); }),
         -3},
        {"no page information",
         WriteFile(folder, "nopage.vdf",
                   [](auto &d) {
                       d.DeleteFigure(
                           GetMainPropertyObject(d, QStringLiteral("PAGEINFOPROPERTIES")));
                   }),
         -2},
        {"no page rectangles",
         WriteFile(folder, "norects.vdf",
                   [](auto &d) {
                       // Removes the first two figures, which in the fixture's file are the page
                       // rectangles.
                       d.Figures().RemoveAt(0);
                       d.Figures().RemoveAt(0);
                   }),
         -2},
        {"a project file", folder + "/project.vdf", -3},
        {"a graphic object file", folder + "/graphicobjecttype.vdf", -3},
        {"a snippet file", folder + "/snippetfiletype.vdf", -3},
        {"truncated", damaged("cut.vdf", [](QByteArray &b) { b.chop(b.size() / 2); }), -1},
        {"a flipped byte", damaged("flip.vdf", [](QByteArray &b) { b[b.size() / 2] ^= 0x40; }), -1},
        {"empty", folder + "/empty.vdf", -1},
        {"a picture named .vdf", folder + "/picture.vdf", -1},
        {"a folder", folder + "/folder.vdf", -1},
        {"a missing file", folder + "/missing.vdf", -1},
    };
    // Each case gets a fresh harness and target, so the message count and the target's state come
    // from that case alone.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LoadHarness harness;
        engine::Document target;
        FillTarget(target);
        // The target's saved bytes before the load; after a refusal they must be identical.
        const QByteArray before = SavedBytes(target);
        QString name;
        const ErrorResult r = Load(target, c.path, &name);
        EXPECT_EQ(r.ErrorNumber, c.code) << qPrintable(r.ErrorText);
        EXPECT_EQ(SavedBytes(target), before);
        EXPECT_FALSE(target.modified());
        EXPECT_EQ(name, "");
        // Exactly one message per refusal, and it must carry both the file path and the returned
        // error text.
        ASSERT_EQ(harness.messages.texts.size(), 1);
        EXPECT_TRUE(harness.messages.texts[0].contains(c.path));
        EXPECT_TRUE(harness.messages.texts[0].contains(r.ErrorText));
        EXPECT_EQ(harness.messages.titles[0], "Error Loading File");
    }
}

// Version 2.0 is refused with -4, while 1.99 loads, and the reference's Label keeps it as "1.99".
TEST(SmartBlockLoad, VersionBelowTwoLoads)
{
    QTemporaryDir dir;
    LoadHarness harness;
    engine::Document target;
    const QString path = WriteFile(dir.path(), "v199.vdf", [](auto &d) { SetVersion(d, 1.99); });
    ASSERT_TRUE(Load(target, path).ok());
    EXPECT_EQ(GetLabelField(*LastInsert(target), LabelField::SmartBlockValue), "1.99");
}

// A cancel in the dialog returns -1 with empty text, raises no message and adds nothing to the
// target.
TEST(SmartBlockLoad, CancelledDialogGivesMinusOneWithoutMessage)
{
    LoadHarness harness;
    harness.cancel = true;
    engine::Document target;
    QString folder = "/tmp", name = "x", full;
    const ErrorResult r = LoadSmartBlockFile(target, nullptr, nullptr, "Insert A Smart Block",
                                             folder, name, "0", 0, 0, "", 1, true, full, true);
    EXPECT_EQ(r.ErrorNumber, -1);
    EXPECT_EQ(r.ErrorText, "");
    EXPECT_TRUE(harness.messages.texts.isEmpty());
    EXPECT_EQ(target.Figures().count(), 0);
}

TEST(SmartBlockLoad, InsertsOneLabelledReferenceAtTheOrigin)
{
    QTemporaryDir dir;
    LoadHarness harness;
    const QString path = WriteFile(dir.path(), "block.vdf", [](engine::Document &d) {
        // The description has a leading space, a comma, QChar(255) and a trailing space. The Label
        // below expects "Panel A", so the separators are dropped and the ends trimmed.
        engine::Figure *o = GetMainPropertyObject(d, SmartBlockPropertiesId);
        // Written past the writer, as a file from elsewhere might hold it.
        o->XProperties()
            .FindName("DESCRIPTION")
            ->setValue(QString(QStringLiteral(" Panel, A") + QChar(255) + QStringLiteral(" ")));
        o->XProperties().FindName("TEXT")->setValue(QStringLiteral("Main"));
    });
    harness.chosenFolder = dir.path();
    harness.chosenName = "block.vdf";
    engine::Document target;
    FillTarget(target);
    engine::Document scratch;
    QString folder = "/elsewhere", name = "old", full;
    ASSERT_TRUE(LoadSmartBlockFile(target, &scratch, nullptr, "Insert A Smart Block", folder, name,
                                   "Layer7", 3, 7, "Outlets", 1, true, full, true)
                    .ok());
    // The folder and name out-parameters take the dialog's choice in place of "/elsewhere" and
    // "old".
    EXPECT_EQ(folder, dir.path());
    EXPECT_EQ(name, "block.vdf");
    EXPECT_EQ(harness.startName, "old.vdf"); // the dialog starts with the extension added
    EXPECT_EQ(scratch.Figures().count(), 0); // the scratch is left empty

    engine::InsertFigure *insert = LastInsert(target);
    ASSERT_TRUE(insert);
    EXPECT_EQ(insert->LayerName(), "Layer7");
    // The fixture's content is 2 by 1, and the reference places its box with the corner at the
    // origin.
    const QRectF box = insert->GetBoundingBox();
    EXPECT_NEAR(box.left(), 0, 1e-9);
    EXPECT_NEAR(box.top(), 0, 1e-9);
    EXPECT_NEAR(box.width(), 2, 1e-9);
    EXPECT_NEAR(box.height(), 1, 1e-9);
    // The Label starts with the 3 and 7 passed in and then the file's type 10101 and style 1. It
    // goes on to the cleaned description "Panel A" and the text "Main", and the passed "Outlets"
    // and 1 come near the end.
    EXPECT_EQ(insert->Label(), "3,7,10101,1,1,1,1,1,0,100,2,1,Panel A,Main,,,Outlets,1,");
    // The block holds the figures without the page and property objects.
    engine::Block *block = insert->referencedBlock();
    ASSERT_TRUE(block);
    for (const auto &f : block->Figures()) {
        EXPECT_NE(f->LayerName().toUpper(), "PAPER");
        EXPECT_NE(f->LayerName().toUpper(), "PROPERTIES");
    }
    // Neither the block nor the target takes over the file's PAPER layer.
    EXPECT_FALSE(target.Layers().FindName("PAPER"));
}

// The target defines its own "nested" block before loading a file that has one of its own.
TEST(SmartBlockLoad, LoadingTwiceMakesTwoBlocksAndReusesNestedOnes)
{
    QTemporaryDir dir;
    LoadHarness harness;
    const QString path = WriteFile(dir.path(), "block.vdf");
    engine::Document target;
    engine::Block *nested = target.Blocks().Add(QStringLiteral("nested"));
    nested->Figures().Add(std::make_unique<engine::LineFigure>());
    ASSERT_TRUE(Load(target, path).ok());
    const QString first = LastInsert(target)->BlockName();
    ASSERT_TRUE(Load(target, path).ok());
    const QString second = LastInsert(target)->BlockName();
    EXPECT_NE(first, second);
    // The target's own "nested" was used, not replaced by the file's circle.
    ASSERT_EQ(target.Blocks().FindName("NESTED"), nested);
    EXPECT_EQ(nested->Figures().item(0)->Type(), "VDLINE");
    // The reserved blocks plus "nested" and the two loaded blocks: three in all, so no second
    // "nested" was added.
    EXPECT_EQ(target.Blocks().count(), engine::BlockTable::ReservedCount + 3);
}

TEST(SmartBlockLoad, TextBoxFramesAndTransparentBackgroundsAreHidden)
{
    QTemporaryDir dir;
    LoadHarness harness;
    const QString path = WriteFile(dir.path(), "block.vdf", [](engine::Document &d) {
        // Show every part, as a file from elsewhere might.
        for (const auto &f : d.Figures())
            if (f->LayerName() == "0")
                f->setHighLight(engine::DisplayState::Drawn);
    });
    engine::Document target;
    ASSERT_TRUE(Load(target, path).ok());
    int frames = 0, backgrounds = 0;
    for (const auto &f : LastInsert(target)->referencedBlock()->Figures()) {
        // The part kind is the url's text before the first QChar(127).
        const QString kind = f->url().section(QChar(127), 0, 0);
        if (kind == "TEXTBOX BOUNDRY" || kind == "TEXTBOX BACKGROUND") {
            EXPECT_EQ(f->HighLight(), engine::DisplayState::Hidden) << qPrintable(kind);
            (kind == "TEXTBOX BOUNDRY" ? frames : backgrounds)++;
        } else {
            EXPECT_EQ(f->HighLight(), engine::DisplayState::Drawn) << qPrintable(f->Type());
        }
    }
    // The counts match the fixture's five text boxes, each with one frame and one background.
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(backgrounds, 5);
}

TEST(SmartBlockLoad, PicturesComeAlongPixelForPixel)
{
    QTemporaryDir dir;
    LoadHarness harness;
    const QString path = WriteFile(dir.path(), "block.vdf");
    // With the picture file gone, the pixels checked below can only come from the image data
    // stored inside the .vdf.
    QFile::remove(dir.filePath("logo.png")); // the file carries its own copy
    engine::Document target;
    ASSERT_TRUE(Load(target, path).ok());
    const engine::ImageFigure *image = nullptr;
    for (const auto &f : LastInsert(target)->referencedBlock()->Figures())
        if (auto *i = engine::figure_cast<engine::ImageFigure>(f.get()))
            image = i;
    ASSERT_TRUE(image);
    auto definition = target.Images().FindName(image->ImageFileName());
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->image().pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(definition->image().pixel(0, 0), qRgb(255, 0, 0));
}

TEST(SmartBlockLoad, TextStylesMergeByFont)
{
    struct Case
    {
        const char *what;
        QString sourceName;
        QString targetName; // a target style with the same font; "" for none
        QString textStyleAfter;
    };
    const std::vector<Case> cases = {
        {"same font under another name: the texts take the target's", "Narrow", "Condensed",
         "Condensed"},
        {"no match: copied under its own name", "Narrow", "", "Narrow"},
        // Names are found ignoring case, so a file's "Standard" is its "STANDARD".
        {"STANDARD is never merged", "STANDARD", "Condensed", "STANDARD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        engine::Document source, target;
        engine::TextStyle *s = source.TextStyles().Add(c.sourceName);
        s->setFontName("Liberation Serif");
        auto text = std::make_unique<engine::TextFigure>();
        text->setStyleName(c.sourceName);
        engine::TextFigure *t =
            engine::figure_cast<engine::TextFigure>(source.AddFigure(std::move(text)));
        // The target's first style, STANDARD, gets a different font, so the last check can show it
        // was neither merged nor overwritten.
        target.TextStyles().item(0)->setFontName("Liberation Mono");
        if (!c.targetName.isEmpty())
            target.TextStyles().Add(c.targetName)->setFontName("liberation serif ");
        MergeTextStylesFrom(target, source);
        EXPECT_EQ(t->StyleName(), c.textStyleAfter);
        ASSERT_TRUE(target.TextStyles().FindName(c.textStyleAfter));
        EXPECT_EQ(target.TextStyles().FindName("STANDARD")->FontName(), "Liberation Mono");
    }
}

TEST(SmartBlockLoad, BasePointModeZeroCentresTheBlock)
{
    engine::Document source, target;
    auto rect = std::make_unique<engine::RectFigure>();
    rect->setInsertionPoint({3, 4});
    rect->setWidth(2);
    rect->setHeight(1);
    source.AddFigure(std::move(rect));
    // The rectangle spans x 3 to 5 and y 4 to 5. Mode 0 puts the base point at its centre (4,
    // 4.5), and mode 1 at its insertion point (3, 4).
    engine::Block *centred = MakeBlockFromFigures(target, source, 0);
    ASSERT_TRUE(centred);
    EXPECT_EQ(centred->BasePoint(), QPointF(4, 4.5));
    engine::Block *corner = MakeBlockFromFigures(target, source, 1);
    EXPECT_EQ(corner->BasePoint(), QPointF(3, 4));
    // Each call makes a new block, even from the same figures.
    EXPECT_NE(centred->name(), corner->name());
}

TEST(SmartBlockSave, TheDocumentIsBackInItsEditingStateOnEveryPath)
{
    QTemporaryDir dir;
    engine::Document document;
    smartblockfixture::FillBlock(document, dir.path());
    // A snapshot of the document; after every save, whether it succeeds or fails, the document
    // must list the same again.
    const QStringList before = Contents(document);
    // A bare name gets ".vdf" appended, while "upper.VDF" is kept as given, without a second
    // extension.
    ASSERT_TRUE(WriteSmartBlockFile(document, dir.path(), "named", "d").ok());
    EXPECT_TRUE(QFile::exists(dir.filePath("named.vdf")));
    ASSERT_TRUE(WriteSmartBlockFile(document, dir.path(), "upper.VDF", "d").ok());
    EXPECT_TRUE(QFile::exists(dir.filePath("upper.VDF")));
    EXPECT_EQ(Contents(document), before);
    const ErrorResult failed =
        WriteSmartBlockFile(document, dir.filePath("no/such/folder"), "x", "d");
    EXPECT_FALSE(failed.ok());
    EXPECT_FALSE(failed.ErrorText.isEmpty());
    EXPECT_EQ(Contents(document), before);
    // A name never leads out of its folder.
    QDir().mkpath(dir.filePath("blocks/sub"));
    // Every name here is refused with -1: parent steps, separators of either kind, a name holding
    // "..", and the empty name.
    for (const QString name : {"../escaped", "sub/inner", "sub\\inner", "..", "a..b", ""}) {
        const ErrorResult refused =
            WriteSmartBlockFile(document, dir.filePath("blocks"), name, "d");
        EXPECT_EQ(refused.ErrorNumber, -1) << name.toStdString();
        EXPECT_EQ(Contents(document), before);
    }
    // Together with the listings below, this shows that no refused name left a file in the parent
    // folder, in blocks or in blocks/sub.
    EXPECT_FALSE(QFile::exists(dir.filePath("escaped.vdf")));
    EXPECT_EQ(QDir(dir.filePath("blocks")).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QDir(dir.filePath("blocks/sub")).entryList(QDir::Files), QStringList());
}

} // namespace
