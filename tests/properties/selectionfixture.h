// A fresh project drawing with makers of labelled figures and the working selection "0",
// for the tests of the selection's common values and setup codes.
#pragma once

#include "canvas/drawingtools.h"
#include "canvas/textboxes.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "editing/selectionstate.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/selection.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace selectiontest {

// A Label with the given fields (1-based) and blanks up to field 20.
inline QString Label(std::initializer_list<std::pair<int, QString>> fields)
{
    // Twenty empty strings, so the join always gives 20 fields (19 commas). Field n goes to index
    // n-1, so n must be between 1 and 20. A repeated n keeps the later value.
    QStringList f(20);
    for (const auto &[n, value] : fields)
        f[n - 1] = value;
    return f.join(QLatin1Char(','));
}

// main, sub, kind, variant, interact type.
inline QString Label(int main, int sub, int kind, int variant = 0, int interact = 0)
{
    // For example, Label(1, 0, -3) gives "1,0,-3,0,0" followed by 15 blank fields.
    return Label({{1, QString::number(main)},
                  {2, QString::number(sub)},
                  {3, QString::number(kind)},
                  {4, QString::number(variant)},
                  {5, QString::number(interact)}});
}

class SelectionTest : public ::testing::Test
{
protected:
    // The project is global, so SetUp resets it to keep one test's figures out of the next.
    void SetUp() override { CurrentProject().Reset(); }
    void TearDown() override
    {
        CurrentProject().Reset();
        // The gathered state is global as well; TearDown clears it so values do not carry over
        // into the next test.
        CurrentSelection() = SelectionState();
    }
    engine::Document &doc() { return ProjectDocument(); }

    template <class T> T *Add(engine::ObjectKind kind, const QString &label)
    {
        // T must match kind. The typed pointer is used without a check.
        auto f = doc().CreateFigure(int(kind));
        auto *typed = engine::figure_cast<T>(f.get());
        // The label is set before AddFigure moves ownership to the document. The returned pointer
        // then points into the document's figure.
        typed->setLabel(label);
        doc().AddFigure(std::move(f));
        return typed;
    }
    // The default end points make a 3-4-5 line, so its length is 5.
    engine::LineFigure *Line(const QString &label, QPointF from = {0, 0}, QPointF to = {3, 4})
    {
        auto *f = Add<engine::LineFigure>(engine::ObjectKind::Line, label);
        f->setStartPoint(from);
        f->setEndPoint(to);
        return f;
    }
    engine::RectFigure *Rect(const QString &label, double w = 2, double h = 1)
    {
        auto *f = Add<engine::RectFigure>(engine::ObjectKind::Rect, label);
        f->setWidth(w);
        f->setHeight(h);
        return f;
    }
    // The bulge sits on the first vertex, which starts the only segment. The default vertices span
    // 2 by 1.
    engine::PolylineFigure *Polyline(const QString &label, double bulge = 0)
    {
        auto *f = Add<engine::PolylineFigure>(engine::ObjectKind::Polyline, label);
        f->appendVertex({0, 0}, bulge);
        f->appendVertex({2, 1});
        return f;
    }
    // The same scale is set on both axes.
    engine::InsertFigure *Insert(const QString &label, double scale = 1)
    {
        auto *f = Add<engine::InsertFigure>(engine::ObjectKind::Insert, label);
        f->setXscale(scale);
        f->setYscale(scale);
        return f;
    }
    engine::DimensionFigure *Dimension(const QString &label, QPointF def1, QPointF def2,
                                       QPointF linePosition)
    {
        auto *f = Add<engine::DimensionFigure>(engine::ObjectKind::Dimension, label);
        f->setDefPoint1(def1);
        f->setDefPoint2(def2);
        f->setLinePosition(linePosition);
        return f;
    }
    // A text box (background, frame, primary and its line texts); returns its primary.
    engine::Figure *TextBox(const QString &text, const DrawingToolState &settings = {},
                            QRectF box = {0, 0, 3, 1})
    {
        auto frame = std::make_unique<engine::RectFigure>();
        frame->setInsertionPoint(box.topLeft());
        frame->setWidth(box.width());
        frame->setHeight(box.height());
        frame->setLabel(Label(1, 0, -7));
        // A copy, because CreateTextBoxParts takes the text by non-const reference.
        QString used = text;
        // Ownership of the frame moves into the call, which adds the background, frame, primary
        // and line parts to the document and returns the primary.
        engine::Figure *primary = CreateTextBoxParts(doc(), std::move(frame), settings, used);
        LayoutTextBox(doc(), primary, false);
        return primary;
    }
    // Every figure of the drawing.
    std::vector<engine::Figure *> All()
    {
        // Raw pointers in document order; the document keeps ownership.
        std::vector<engine::Figure *> out;
        for (const auto &f : doc().Figures())
            out.push_back(f.get());
        return out;
    }
    void Select(const std::vector<engine::Figure *> &figures)
    {
        // The working selection is the one named "0". Add returns it whether it is new or
        // existing.
        engine::Selection *s = doc().Selections().Add(QStringLiteral("0"));
        // Emptied first, so every call replaces the selection. An empty vector leaves it existing
        // but with no items.
        s->RemoveAll();
        for (engine::Figure *f : figures)
            s->AddItem(f);
    }
    void SelectAll() { Select(All()); }
};

} // namespace selectiontest
