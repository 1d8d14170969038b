// A fresh project with its working selection, an empty undo history and a resting drawing tool
// for the editor tests, with makers of the figures the editors change.
#pragma once

#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtools.h"
#include "canvas/hatchpatterns.h"
#include "canvas/textboxes.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "editing/editcommands.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/styles.h"
#include "properties/editprotocol.h"
#include "support/fakemainwindow.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace edittest {

inline const QString Sep = QString(QChar(TextBoxFieldSeparator));

class EditTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        CurrentProject().Reset();
        ResetUndoHistory();
        UndoStepLimit() = 25;
        UndoMemoryLimitBytes() = 0;
        LoadPenStyleTable();
        BuildHatchPatternTable();
        ActiveDrawingTool() = DrawingToolState();
        ProjectDocument().Selections().Add(WorkingSelectionName);
    }
    void TearDown() override
    {
        ActiveDrawingTool() = DrawingToolState();
        CurrentProject().Reset();
        ResetUndoHistory();
    }

public:
    // The makers are public so that tables of cases can call them.
    engine::Document &doc() { return ProjectDocument(); }
    engine::Selection &working() { return *WorkingSelection(); }
    void select(std::initializer_list<engine::Figure *> figures)
    {
        working().RemoveAll();
        for (engine::Figure *f : figures)
            working().AddItem(f);
    }

    // Every figure's full record and the styles: what undo and redo must give back.
    QByteArray Saved()
    {
        QByteArray out;
        for (const auto &f : doc().Figures()) {
            const engine::FigureRecord r = f->record();
            out +=
                r.handle.toUtf8() + '|' + QByteArray::number(r.order) + '|' + r.data.toHex() + '\n';
        }
        return out;
    }
    // One step recorded with the caption; undo gives back `before`, redo `after`.
    void ExpectOneStep(const QString &caption, const QByteArray &before)
    {
        const QByteArray after = Saved();
        EXPECT_EQ(UndoableStepCount(), 1);
        EXPECT_TRUE(UndoStepCaptionText().startsWith(caption + QStringLiteral(" (")))
            << UndoStepCaptionText().toStdString() << " for " << caption.toStdString();
        EXPECT_NE(after, before) << "the edit changed nothing";
        // Undo and redo select what they gave back; the figures' resting display is compared.
        UndoRedo(UndoStepPosition(), 0);
        ClearSelection(1);
        EXPECT_EQ(Saved().toStdString(), before.toStdString()) << "undo";
        UndoRedo(UndoStepPosition() + 1, 1);
        ClearSelection(1);
        EXPECT_EQ(Saved().toStdString(), after.toStdString()) << "redo";
    }

    template <class T> T *Add(int code, const QString &label)
    {
        auto f = engine::CreateFigure(code);
        auto *typed = engine::figure_cast<T>(f.get());
        f->setLabel(label);
        doc().AddFigure(std::move(f));
        return typed;
    }
    engine::RectFigure *Rect(double x = 0, const char *label = "1,0,-3,0,1,1,1,0,0,0,0,0,Rectangle")
    {
        auto *r = Add<engine::RectFigure>(10, QString::fromLatin1(label));
        r->setInsertionPoint({x, 0});
        r->setWidth(4);
        r->setHeight(2);
        return r;
    }
    // A wall outline (Label 1,1,1).
    engine::PolylineFigure *Wall()
    {
        auto *p =
            Add<engine::PolylineFigure>(2, QStringLiteral("1,1,1,1,0,0,0,0,0,0,0,0,Stud Wall"));
        p->setVertexList(QPolygonF({{0, 0}, {100, 0}, {100, 4}, {0, 4}}));
        p->setClosed(true);
        return p;
    }
    // An arc of the arc tool (a two-vertex polyline whose first segment bulges).
    engine::PolylineFigure *Arc(double bulge = 0.25)
    {
        auto *p = Add<engine::PolylineFigure>(2, QStringLiteral("1,0,-6,0,1,0,0,0,0,0,0,0,Arc"));
        p->appendVertex({0, 0}, bulge);
        p->appendVertex({10, 0});
        return p;
    }
    engine::InsertFigure *Symbol(double x, const QString &block = QStringLiteral("Duplex"))
    {
        if (!doc().Blocks().FindName(block)) {
            engine::Block *b = doc().Blocks().Add(block);
            auto c = engine::CreateFigure(5);
            static_cast<engine::CircleFigure *>(c.get())->setRadius(0.1);
            b->Figures().Add(std::move(c));
        }
        engine::InsertFigure *i = doc().AddBlockReference(block, {x, 0});
        i->setLabel(
            QStringLiteral("1,4,1,1,0,0,0,0,0,100,,0,Duplex Receptacle,Receptacles,0,,,0,"));
        return i;
    }
    // A text box (background, frame, primary and its lines), laid out.
    engine::Figure *TextBox(const QString &text = QStringLiteral("Kitchen lights"))
    {
        DrawingToolState s;
        s.penColor = 5;
        s.fillColor = 3;
        s.textBackgroundColor = 255;
        s.textStyle = std::make_shared<engine::TextStyle>(QStringLiteral("tool"));
        s.textStyle->setFontName(QStringLiteral("Liberation Sans"));
        s.textStyle->setFlags(1024);
        s.textStyle->setHeight(0.125);
        auto frame = std::make_unique<engine::RectFigure>();
        frame->setWidth(3);
        frame->setHeight(1);
        frame->setLabel(QStringLiteral("1,1,-7,0,1,1,1,0,0,0,0,0,,,0,,,1,"));
        QString t = text;
        engine::Figure *primary = CreateTextBoxParts(doc(), std::move(frame), s, t);
        LayoutTextBox(doc(), primary, false);
        return primary;
    }
    // Every part of the text box of `primary` in the working selection.
    void SelectTextBox(engine::Figure *primary)
    {
        working().RemoveAll();
        const QString id = primary->handle();
        for (const auto &f : doc().Figures())
            if (f.get() == primary || f->url().contains(id))
                working().AddItem(f.get());
    }
    engine::DimensionFigure *Dimension(double length,
                                       const QString &style = QStringLiteral("Standard"))
    {
        auto *d =
            Add<engine::DimensionFigure>(11, QStringLiteral("1,0,-10,0,1,0,0,0,0,0,0,0,Dimension"));
        d->setDefPoint1({0, 0});
        d->setDefPoint2({length, 0});
        d->setLinePosition({0, 1});
        d->setStyleName(style);
        return d;
    }

    testsupport::ScopedHome home;
    testsupport::FakeMainWindow window;
};

} // namespace edittest
