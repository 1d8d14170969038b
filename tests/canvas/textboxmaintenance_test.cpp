// The clean-up after opening: figures whose Label lacks its three leading fields go, and lines
// of text boxes left without their box; texts and complete figures stay; each removal is
// listed.
#include "canvas/drawingtools.h"
#include "canvas/textboxes.h"
#include "canvas/textboxmaintenance.h"
#include "core/textroutines.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"

#include <gtest/gtest.h>

namespace {

TEST(CleanProjectFigures, RemovesFiguresWithIncompleteLabels)
{
    struct Case
    {
        const char *Label;
        bool Text;
        bool Stays;
    };
    const Case cases[] = {
        {"1,2,3", false, true},     // complete
        {"1,2,3,4,5", false, true}, // more fields
        {"TITLE", false, true},     // a name of its own, no fields
        {"1,2", false, true},       // two fields: a name of its own too
        {"1,2,", false, false},     // three fields, the third blank
        {"1,,-3", false, false},    // a field missing
        {"", false, false},         // no Label at all
        {" , ,x", false, false},    // blank fields
        {"   ", false, false},      // only blanks
        {" , ", false, true},       // two fields: kept whatever they hold
        {"1,2, ,4", false, false},  // the third of four fields blank
        {"1,2,3, ", false, true},   // a blank beyond the third field is no matter
        {"", true, true},           // texts follow the text boxes' rule
    };
    engine::Document d;
    for (const Case &c : cases) {
        std::unique_ptr<engine::Figure> f;
        if (c.Text)
            f = std::make_unique<engine::TextFigure>();
        else
            f = std::make_unique<engine::LineFigure>();
        f->setLabel(QString::fromLatin1(c.Label));
        d.AddFigure(std::move(f));
    }
    QStringList removed;
    EXPECT_EQ(CleanProjectFigures(d, &removed), 6);
    ASSERT_EQ(removed.size(), 6);
    EXPECT_TRUE(removed.join('|').contains("\"1,,-3\""));
    QStringList kept;
    for (int i = 0; i < d.Figures().count(); ++i)
        kept << d.Figures().item(i)->Label();
    EXPECT_EQ(kept, QStringList({"1,2,3", "1,2,3,4,5", "TITLE", "1,2", " , ", "1,2,3, ", ""}));
}

TEST(CleanProjectFigures, LinesLeftWithoutTheirBoxGoAndNothingElseOfTheBox)
{
    engine::Document d;
    const QString sep = QString(QChar(TextBoxFieldSeparator));
    // A whole box with one listed line.
    auto frame = std::make_unique<engine::RectFigure>();
    frame->setWidth(4);
    frame->setHeight(2);
    frame->setLabel(QStringLiteral("1,1,-7,"));
    QString text = QStringLiteral("Kitchen");
    engine::Figure *primary = CreateTextBoxParts(d, std::move(frame), DrawingToolState(), text);
    auto addLine = [&](const QString &primaryHandle) {
        auto line = std::make_unique<engine::TextFigure>();
        line->setLabel(QStringLiteral("1,1,-7,"));
        line->setUrl(QStringLiteral("TEXTBOX SECONDARY") + sep + primaryHandle);
        return d.AddFigure(std::move(line));
    };
    engine::Figure *listed = addLine(primary->handle());
    engine::Figure *unlisted = addLine(primary->handle());
    engine::Figure *orphan = addLine(QStringLiteral("FFFF"));
    // A wall named in field 6 with the listed line.
    auto wall = std::make_unique<engine::PolylineFigure>();
    wall->setLabel(QStringLiteral("1,1,1,"));
    engine::Figure *w = d.AddFigure(std::move(wall));
    QString url = primary->url();
    SetDelimitedField(url, 6, listed->handle() + QStringLiteral(",") + w->handle(), sep);
    primary->setUrl(url);
    const QString keptHandles[] = {primary->handle(), listed->handle(), w->handle()};
    const QString goneHandles[] = {unlisted->handle(), orphan->handle()};
    // A box without its frame keeps its primary.
    d.DeleteFigure(d.Figures().item(1));

    QStringList removed;
    EXPECT_EQ(CleanProjectFigures(d, &removed), 2);
    EXPECT_EQ(removed.size(), 2);
    for (const QString &h : keptHandles)
        EXPECT_NE(d.FindFromHandle(h), nullptr) << h.toStdString();
    for (const QString &h : goneHandles)
        EXPECT_EQ(d.FindFromHandle(h), nullptr) << h.toStdString();
}

} // namespace
