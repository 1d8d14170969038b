// The routines of higher layers that the snippet paste calls: the circuits it looks up and
// creates, turning hidden categories and circuits on, the project tree and the view's centre.
// The program fills them; an empty slot does nothing (no circuit is then found or made).
#pragma once

#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>

namespace engine {
class Document;
} // namespace engine

struct SnippetSlots
{
    // Position of the circuit in its sub category's list (-1 when absent), how many circuits
    // the sub category holds, and the most it may hold.
    std::function<int32_t(engine::Document &, int32_t subCategory, const QString &name)>
        FindCircuitIndex;
    std::function<int32_t(engine::Document &, int32_t subCategory)> CountCircuitsInCategory;
    std::function<int32_t(int32_t subCategory)> MaxCircuitsInCategory;
    // Adds a circuit with the codes of its category's "All" library organizer (none when that
    // is missing or unreadable), its tree node and its own undo step.
    std::function<void(engine::Document &, int32_t mainCategory, int32_t subCategory,
                       const QString &name)>
        AddCircuit;
    // Shows the category or circuit of the key (and, for a wire, the circuit's wires) when it
    // is hidden; locks are left alone. True when something had to be turned on.
    std::function<bool(engine::Document &, int32_t mainCategory, int32_t subCategory,
                       const QString &name, bool wire)>
        TurnTargetOn;
    // Sets the project tree's check marks again after categories were turned on.
    std::function<void()> RefreshCategoryNodes;
};
SnippetSlots &SnippetSeam();

// A stand-in a test may put in place of the canvas view's own centre.
struct SnippetOverrides
{
    // The centre of the canvas's current view (by default the canvas view's own).
    std::function<QPointF()> ViewCenter;
};
SnippetOverrides &SnippetOverride();
