// A fresh project, a fake main window and a private home for the editing tests, with makers of
// every figure kind the undo history must give back whole.
#pragma once

#include "canvas/canvasinput.h"
#include "core/messagebox.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "editing/canvasediting.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"
#include "support/fakemainwindow.h"
#include "support/messageanswerer.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace editingtest {

// The canvas handlers reach the editing layer as the program connects them.
inline void ConnectCanvasToEditing()
{
    CanvasInputSlots &io = CanvasInputSeam();
    io.ClearSelection = ClearSelection;
    io.AddToSelection = AddToWorkingSelection;
    io.ToggleInSelection = ToggleInWorkingSelection;
    io.SelectWindow = SelectWindowOnCanvas;
    io.SelectionChanged = CanvasSelectionChanged;
    io.InsertPolylineVertex = [](engine::Figure *f, const QPointF &p) {
        InsertPolylineVertex(f, p);
    };
    io.DeletePolylineVertex = [](engine::Figure *f, int32_t v) { DeletePolylineVertex(f, v); };
    io.DeleteSelection = DeleteSelectionFromCanvas;
}

// Texts that the records must keep byte for byte.
inline QString Awkward()
{
    return QStringLiteral("a,b;c") + QChar(127) + QStringLiteral("d") + QChar(255);
}

class EditingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CurrentProject().Reset();
        ResetUndoHistory();
        CurrentTreeSelection() = TreeSelection();
        UndoMemoryLimitBytes() = 0;
        UndoStepLimit() = 25;
    }
    void TearDown() override
    {
        CurrentProject().Reset();
        ResetUndoHistory();
        UndoMemoryLimitBytes() = 0;
        UndoStepLimit() = 25;
    }
    engine::Document &doc() { return ProjectDocument(); }

    // The drawing's saved content: every figure's record (kind, handle, draw-order place and
    // every member and extended property, in the file's encoding) and the block contents. The
    // file itself also carries the next free handle, which rightly moves on when figures are
    // made and undone (handles are never given twice).
    QByteArray Saved()
    {
        QByteArray out;
        auto add = [&out](const engine::Figure &f) {
            const engine::FigureRecord r = f.record();
            out += r.handle.toUtf8() + '|' + r.block.toUtf8() + '|' + QByteArray::number(r.order) +
                   '|' + QByteArray::number(int(r.kind)) + '|' + r.data.toHex() + '\n';
        };
        for (const auto &f : doc().Figures())
            add(*f);
        for (int i = 0; i < doc().Blocks().count(); ++i)
            for (const auto &f : doc().Blocks().item(i)->Figures())
                add(*f);
        return out;
    }
    // The drawing file's bytes.
    QByteArray SavedFile()
    {
        const QString path = home.path() + QStringLiteral("/snapshot.vdf");
        EXPECT_TRUE(doc().Save(path).ok());
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    template <class T> T *Add(int code)
    {
        auto f = engine::CreateFigure(code);
        auto *typed = engine::figure_cast<T>(f.get());
        doc().AddFigure(std::move(f));
        typed->setLabel(QStringLiteral("1,0,-1,0,,,,,0,100,,,Figure ") + Awkward());
        typed->setUrl(QStringLiteral("x") + Awkward());
        typed->setToolTip(QStringLiteral("tip"));
        return typed;
    }

    engine::LineFigure *Line(double y = 0)
    {
        auto *f = Add<engine::LineFigure>(3);
        f->setStartPoint({0, y});
        f->setEndPoint({4, y + 1});
        return f;
    }
    engine::PolylineFigure *Polyline(bool closed = false)
    {
        auto *f = Add<engine::PolylineFigure>(2);
        f->appendVertex({0, 0}, 0.3);
        f->appendVertex({2, 0}, -0.2);
        f->appendVertex({2, 2}, 0);
        f->setClosed(closed);
        return f;
    }

    testsupport::ScopedHome home;
    testsupport::FakeMainWindow window;
};

} // namespace editingtest
