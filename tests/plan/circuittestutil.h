// The circuit tests' project: the project document with power "Kitchen" (3 wires, 4 symbols and
// an ID text box), power "Living Room" and structured "Network", a fake project tree that keeps
// its nodes as text, and the undo slots of the circuits filled for the test's lifetime.
#pragma once

#include "canvas/figurerecords.h"
#include "canvas/textboxes.h"
#include "canvas/textboxselection.h"
#include "core/messagebox.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/versioninfo.h"
#include "editing/circuitcount.h"
#include "editing/copypaste.h"
#include "editing/editcommands.h"
#include "editing/editinghooks.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "plan/categorystates.h"
#include "plan/circuits.h"
#include "plan/wires.h"
#include "plantestutil.h"
#include "platform/engine/xproperty.h"
#include "platform/helper/klvdll.h"
#include "support/fakemainwindow.h"
#include "support/messageanswerer.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Lets gtest print a CircuitRecord in its failure messages as the record's text, with each
// separator shown as '|'.
inline void PrintTo(const CircuitRecord &r, std::ostream *os)
{
    *os << r.ToText().replace(QChar(0xFF), QLatin1Char('|')).toStdString();
}

namespace circuittest {

// The project tree as the circuits see it: nodes by sub category, each "name|tag".
struct FakeTree
{
    // The tree's nodes for each sub category, in order, each stored as "name|tag".
    QMap<int, QStringList> Nodes;
    // Starts on sub 4; DuplicateSelectedNode appends its copy to this sub category.
    int SelectedSub = 4;
    // Either a circuit's name or, when no circuit is selected, the sub category's description.
    QString SelectedText;
    QString SelectedTag;
    // Counts the calls to RefreshCategoryNodes.
    int Refreshes = 0;

    // Maps a sub category description, in any case, to 4 or 5. Any other text gives 0, which
    // AddCircuitNode rejects.
    static int SubOfText(const QString &text)
    {
        for (int s : {4, 5})
            if (GETDESCRIPTIONFORCATEGORYTYPE(1, s).compare(text, Qt::CaseInsensitive) == 0)
                return s;
        return 0;
    }
    // Compares only the name part before '|', in any case and without trimming; -1 when there is
    // no match.
    int IndexOf(int sub, const QString &name) const
    {
        const QStringList &list = Nodes[sub];
        for (int i = 0; i < list.size(); ++i)
            if (list[i].section(QLatin1Char('|'), 0, 0).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    QStringList Names(int sub) const
    {
        QStringList out;
        for (const QString &n : Nodes[sub])
            out << n.section(QLatin1Char('|'), 0, 0);
        return out;
    }
    // An empty or unknown name selects the sub category node itself, with tag "1,<sub>,0,0,2"; for
    // sub 4 this gives "1,4,0,0,2".
    void Select(int sub, const QString &name)
    {
        SelectedSub = sub;
        const int i = IndexOf(sub, name);
        SelectedText = i < 0 ? GETDESCRIPTIONFORCATEGORYTYPE(1, sub) : name;
        SelectedTag = i < 0 ? QStringLiteral("1,%1,0,0,2").arg(sub)
                            : Nodes[sub][i].section(QLatin1Char('|'), 1);
    }
    // Fills every circuit tree slot with a lambda that captures this, so the slots point into the
    // fixture until TearDown restores the saved ones.
    void Install()
    {
        CircuitTreeSlots &h = CircuitTreeSeam();
        h.AddCircuitNode = [this](const QString &subText, const QString &name, const QString &tag) {
            const int sub = SubOfText(subText);
            if (sub == 0)
                return false;
            Nodes[sub] << name + QLatin1Char('|') + tag;
            return true;
        };
        h.SelectSubCategoryNode = [this](int sub) { Select(sub, QString()); };
        h.SelectedNodeText = [this] { return SelectedText; };
        h.SelectedNodeTag = [this] { return SelectedTag; };
        // Appends to SelectedSub whatever node is selected, and then selects the new copy by its
        // text.
        h.DuplicateSelectedNode = [this](const QString &text, const QString &tag) {
            Nodes[SelectedSub] << text + QLatin1Char('|') + tag;
            Select(SelectedSub, text);
        };
        // Replaces only the name and keeps the node's tag; an unknown old name changes nothing.
        h.RenameCircuitNode = [this](int sub, const QString &oldText, const QString &newText) {
            const int i = IndexOf(sub, oldText);
            if (i >= 0)
                Nodes[sub][i] = newText + QLatin1Char('|') + Nodes[sub][i].section('|', 1);
        };
        // Removing the selected circuit moves the selection to its sub category node, whether or
        // not a node was found.
        h.RemoveCircuitNode = [this](int sub, const QString &name) {
            const int i = IndexOf(sub, name);
            if (i >= 0)
                Nodes[sub].removeAt(i);
            if (SelectedText.compare(name, Qt::CaseInsensitive) == 0)
                Select(sub, QString());
        };
        h.RefreshCategoryNodes = [this] { ++Refreshes; };
    }
};

class CircuitTest : public ::testing::Test
{
protected:
    // The seams are saved before anything overwrites them. The fixture's circuits are added
    // without undo, and the history is cleared at the end, so every test starts with zero undoable
    // steps.
    void SetUp() override
    {
        CurrentProject().Reset();
        ResetVersionInfoState(); // a project open for editing
        ResetUndoHistory();
        CurrentTreeSelection() = TreeSelection();
        m_savedTree = CircuitTreeSeam();
        m_savedUndo = UndoRestoreSeam();
        m_savedCurve = BuildCurvedWireSlot();
        tree.Install();
        // Undo and redo of circuit records go to RestoreCircuitUndoRecord on the project document.
        UndoRestoreSeam().RestoreCircuitRecord = [](const UndoRecord &r, int32_t d, int32_t k) {
            return RestoreCircuitUndoRecord(ProjectDocument(), r, d, k);
        };
        // Recounts after every undo or redo step; this is what keeps the counts equal to a fresh
        // recount in the tests.
        UndoRestoreSeam().StepListeners = {RecountCircuitsAfterStep};
        BuildCurvedWireSlot() = CurveWireIfCurved;
        plantest::MakePlan(doc());
        // MakePlan's own circuits make way for the fixture's.
        for (int sub : {4, 5})
            GetMainPropertyObject(doc(), GetCircuitPropertiesId(sub))->XProperties().RemoveAll();
        // "1;2" becomes each circuit's codes, and false records no undo step.
        for (const auto &[sub, name] :
             {std::pair{4, "Kitchen"}, std::pair{4, "Living Room"}, std::pair{5, "Network"}})
            ::AddCircuit(doc(), sub, QString::fromLatin1(name), QStringLiteral("1;2"), false);
        for (int i = 0; i < 3; ++i)
            Wire(4, QStringLiteral("Kitchen"), {{0, double(i)}, {2, double(i)}, {2, i + 2.0}});
        // The symbols carry " kitchen " with blanks and in lower case, so every count and look-up
        // must match names trimmed and in any case.
        for (int i = 0; i < 4; ++i)
            Symbol(4, QStringLiteral(" kitchen "), i);
        IdText = TextBox(4, QStringLiteral("Kitchen"), QStringLiteral("K-1 Lights"));
        Symbol(4, QStringLiteral("Living Room"), 9);
        Wire(5, QStringLiteral("Network"), {{0, 5}, {3, 5}});
        // Fills the counts: Kitchen 3 wires and 4 symbols, Living Room 0 and 1, Network 1 and 0.
        RecountCircuits(doc(), {4, 5});
        // Clears the steps recorded during setup, and marks the document unmodified.
        ResetUndoHistory();
        doc().setModified(false);
    }
    void TearDown() override
    {
        CurrentProject().Reset();
        ResetUndoHistory();
        CircuitTreeSeam() = m_savedTree;
        UndoRestoreSeam() = m_savedUndo;
        BuildCurvedWireSlot() = m_savedCurve;
    }
    engine::Document &doc() { return ProjectDocument(); }

    // Adds a polyline through the points on the sub category's layer, labelled with the circuit's
    // name. The kind defaults to 254 and the variant to 2.
    engine::PolylineFigure *Wire(int sub, const QString &circuit, std::vector<QPointF> points,
                                 int kind = 254, int variant = 2)
    {
        auto f = engine::CreateFigure(engine::ObjectKind::Polyline);
        auto *p = engine::figure_cast<engine::PolylineFigure>(f.get());
        for (const QPointF &pt : points)
            p->appendVertex(pt);
        p->setLayerName(GetCategoryLayerName(1, sub));
        p->setLabel(plantest::Label(1, sub, kind, variant, QStringLiteral("Wire"), circuit));
        doc().AddFigure(std::move(f));
        return p;
    }
    // Adds a "SYM" block reference at (x, 10), labelled with the circuit's name and kind 3 by
    // default.
    engine::Figure *Symbol(int sub, const QString &circuit, double x, int kind = 3)
    {
        engine::Figure *f = doc().AddBlockReference(QStringLiteral("SYM"), QPointF(x, 10));
        f->setLayerName(GetCategoryLayerName(1, sub));
        f->setLabel(plantest::Label(1, sub, kind, 0, QStringLiteral("Outlet"), circuit));
        return f;
    }
    // An ID text box: background, frame and primary text linked under the circuit's name.
    engine::Figure *TextBox(int sub, const QString &circuit, const QString &text)
    {
        const QString layer = GetCategoryLayerName(1, sub);
        // The character 127 joins the URL fields of the text box parts. For example, the
        // background's URL is "TEXTBOX BACKGROUND", three separators, "0", then a final separator.
        const QString sep = QString(QChar(127));
        auto rect = [&](const QString &kind) {
            auto f = engine::CreateFigure(engine::ObjectKind::Rect);
            f->setLayerName(layer);
            f->SetMember(QStringLiteral("InsertionPoint"), QPointF(0, 20));
            f->SetMember(QStringLiteral("Width"), 3.0);
            f->SetMember(QStringLiteral("Height"), 1.0);
            f->setLabel(plantest::Label(1, sub, -10, 0, QStringLiteral("Text Box"), circuit));
            f->setUrl(kind + sep + sep + sep + QStringLiteral("0") + sep);
            return doc().AddFigure(std::move(f));
        };
        engine::Figure *back = rect(QStringLiteral("TEXTBOX BACKGROUND"));
        engine::Figure *frame = rect(QStringLiteral("TEXTBOX BOUNDRY"));
        frame->setHighLight(engine::DisplayState::Hidden); // a frame rests hidden
        auto t = engine::CreateFigure(engine::ObjectKind::Text);
        t->setLayerName(layer);
        t->setLabel(plantest::Label(1, sub, -10, 0, QStringLiteral("Text Box"), circuit));
        t->setUrl(QStringLiteral("TEXTBOX PRIMARY") + sep + sep + sep + text + sep);
        engine::Figure *primary = doc().AddFigure(std::move(t));
        // The parts are linked under the trimmed circuit name, and the primary text is returned;
        // the tests use it as IdText.
        LinkTextBoxParts(primary, frame, back, circuit.trimmed(), true);
        return primary;
    }

    // A circuit that is not found fails the test, and a default record is returned.
    CircuitRecord Record(int sub, const QString &name)
    {
        CircuitRecord r;
        EXPECT_TRUE(ReadCircuitRecord(doc(), sub, name, r)) << name.toStdString();
        return r;
    }
    // Members' field 17 on the sub category's layer, sorted.
    QStringList MemberNames(int sub)
    {
        QStringList out;
        const QString layer = GetCategoryLayerName(1, sub);
        for (const auto &f : doc().Figures())
            if (f->LayerName() == layer && !GetLabelField(*f, LabelField::CircuitName).isEmpty())
                out << GetLabelField(*f, LabelField::CircuitName).trimmed();
        out.sort();
        return out;
    }
    int CountOnLayer(int sub)
    {
        int n = 0;
        for (const auto &f : doc().Figures())
            n += f->LayerName() == GetCategoryLayerName(1, sub);
        return n;
    }
    // The counts are what a fresh recount finds.
    void ExpectCountsFresh()
    {
        QMap<QString, std::pair<int, int>> stored;
        for (int sub : {4, 5})
            for (const QString &n : CircuitNames(doc(), sub)) {
                const CircuitRecord r = Record(sub, n);
                stored[QString::number(sub) + n] = {r.WireCount, r.SymbolCount};
            }
        RecountCircuits(doc(), {4, 5});
        for (int sub : {4, 5})
            for (const QString &n : CircuitNames(doc(), sub)) {
                const CircuitRecord r = Record(sub, n);
                EXPECT_EQ(stored[QString::number(sub) + n],
                          std::make_pair(r.WireCount, r.SymbolCount))
                    << n.toStdString();
            }
    }
    // One line per figure, holding its handle, draw order, layer, label, URL and data in hex, plus
    // one "name=value" line per circuit record. Sorting makes the comparison independent of list
    // order, while the draw order still lies in each line.
    std::vector<std::string> Saved()
    {
        std::vector<std::string> out;
        for (const auto &f : doc().Figures()) {
            const engine::FigureRecord r = f->record();
            const QByteArray line = r.handle.toUtf8() + '|' + QByteArray::number(r.order) + '|' +
                                    f->LayerName().toUtf8() + '|' + f->Label().toUtf8() + '|' +
                                    f->url().toUtf8() + '|' + r.data.toHex();
            out.push_back(line.toStdString());
        }
        for (int sub : {4, 5})
            if (engine::Figure *list = GetMainPropertyObject(doc(), GetCircuitPropertiesId(sub)))
                for (int i = 0; i < list->XProperties().count(); ++i) {
                    const QString line = list->XProperties().item(i)->name() + '=' +
                                         list->XProperties().item(i)->valueText();
                    out.push_back(line.toStdString());
                }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Lines of one snapshot missing from the other, for a readable failure.
    static std::string Diff(const std::vector<std::string> &a, const std::vector<std::string> &b)
    {
        std::string out;
        for (const std::string &line : a)
            if (std::find(b.begin(), b.end(), line) == b.end())
                out += "- " + line.substr(0, 200) + "\n";
        for (const std::string &line : b)
            if (std::find(a.begin(), a.end(), line) == a.end())
                out += "+ " + line.substr(0, 200) + "\n";
        return out;
    }
    int SelectionCount()
    {
        engine::Selection *s = doc().Selections().FindName(QStringLiteral("0"));
        // Counts selection set "0", or gives 0 when no such set exists.
        return s ? s->count() : 0;
    }

    FakeTree tree;
    engine::Figure *IdText = nullptr;
    testsupport::ScopedHome home;
    // Its TreeNodeText is the node that a pasted member joins.
    testsupport::FakeMainWindow window;

private:
    // The seams as they were before SetUp; TearDown puts them back.
    CircuitTreeSlots m_savedTree;
    UndoRestoreSlots m_savedUndo;
    std::function<void(engine::Figure *, double)> m_savedCurve;
};

} // namespace circuittest
