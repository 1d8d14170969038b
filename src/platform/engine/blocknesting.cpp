// Block references that nest: a block may never contain itself (directly or through
// other blocks), and what one block draws, references expanded, stays bounded.
#include "platform/engine/document.h"

#include <QSet>

namespace engine {

bool Document::blockWouldContainItself(const Block &block, const QString &referenced) const
{
    // A blank name refers to no block, so it can close no loop.
    if (referenced.trimmed().isEmpty())
        return false;
    // Walks the blocks `referenced` reaches; meeting `block` closes a loop.
    QSet<const Block *> seen;
    std::vector<const Block *> todo;
    // If `referenced` names no block in the table, the only possible loop is a reference to the
    // block's own name, compared ignoring case.
    if (const Block *start = m_blocks.FindName(referenced))
        todo.push_back(start);
    else
        return referenced.compare(block.name(), Qt::CaseInsensitive) == 0;
    // Example: `block` is A and `referenced` is B, B references C, and C references A. The walk
    // pops B and pushes C, pops C and pushes A, then pops A and returns true.
    while (!todo.empty()) {
        const Block *b = todo.back();
        todo.pop_back();
        if (b == &block)
            return true;
        // `seen` stops revisiting blocks reached by several paths, and ends cycles that do not
        // pass through `block`.
        if (seen.contains(b))
            continue;
        seen.insert(b);
        for (const auto &f : b->Figures())
            if (const auto *insert = figure_cast<InsertFigure>(f.get()))
                if (const Block *next = m_blocks.FindName(insert->BlockName()))
                    todo.push_back(next);
    }
    return false;
}

bool Document::blockContainsItself(const Block &block) const
{
    // Each reference in the block is asked whether its target leads back. Rename calls this after
    // the new name is already in the table.
    for (const auto &f : block.Figures())
        if (const auto *insert = figure_cast<InsertFigure>(f.get()))
            if (blockWouldContainItself(block, insert->BlockName()))
                return true;
    return false;
}

ErrorResult Document::checkBlockNesting(qint64 maxExpanded) const
{
    // Depth-first over the block graph without recursion (a hostile file may chain
    // thousands of blocks); each block's expanded figure count is computed once.
    constexpr int MaxDepth = 64;
    // Open marks blocks on the current stack path; Done blocks have their totals stored in
    // `expanded` and `depth`.
    enum State : uint8_t { Unseen, Open, Done };
    QHash<const Block *, State> state;
    QHash<const Block *, qint64> expanded;
    QHash<const Block *, int> depth; // levels of references below a block
    struct Frame
    {
        const Block *block;
        int next = 0;
        qint64 count = 0;
        int depth = 0;
    };
    for (const auto &root : m_blocks) {
        if (state.value(root.get(), Unseen) != Unseen)
            continue;
        std::vector<Frame> stack{{root.get()}};
        state.insert(root.get(), Open);
        while (!stack.empty()) {
            Frame &top = stack.back();
            const FigureList &figures = top.block->Figures();
            if (top.next < figures.count()) {
                const Figure *f = figures.item(top.next++);
                const auto *insert = figure_cast<InsertFigure>(f);
                const Block *child = insert ? m_blocks.FindName(insert->BlockName()) : nullptr;
                // A figure that is not a reference, or a reference to a missing block, counts as
                // one figure.
                if (!child) {
                    ++top.count;
                    continue;
                }
                switch (state.value(child, Unseen)) {
                // Meeting a block that is still open means the path came back to a block above it
                // on the stack.
                case Open:
                    return ErrorResult::failure(
                        FileError::UnsupportedType,
                        QStringLiteral("The drawing file is damaged: block \"%1\" contains itself.")
                            .arg(child->name()));
                case Done:
                    // Example: Q holds 3 lines, and P holds 2 lines and a reference to Q. Q
                    // finishes with 3, so P's count is 2 + 1 + 3 = 6, and P's depth is Q's 0 + 1 =
                    // 1.
                    top.count += 1 + expanded.value(child);
                    top.depth = std::max(top.depth, depth.value(child) + 1);
                    if (top.depth > MaxDepth)
                        return ErrorResult::failure(
                            FileError::OutOfMemory,
                            QStringLiteral("The drawing is too large: its blocks nest more than "
                                           "%1 deep.")
                                .arg(MaxDepth));
                    break;
                case Unseen:
                    state.insert(child, Open);
                    // Stepping back makes the same reference be read again once the child is Done,
                    // and then it goes through the Done case.
                    --top.next;               // counted once the child is done
                    stack.push_back({child}); // `top` is stale from here
                    continue;
                }
                // The limit is checked here, after a finished reference has added its whole
                // expansion.
                if (top.count > maxExpanded)
                    return ErrorResult::failure(
                        FileError::OutOfMemory,
                        QStringLiteral("The drawing is too large: block \"%1\" draws more than "
                                       "%2 figures.")
                            .arg(top.block->name())
                            .arg(maxExpanded));
                continue;
            }
            // The totals are stored so that later parents reuse them without walking this block
            // again.
            expanded.insert(top.block, top.count);
            depth.insert(top.block, top.depth);
            state.insert(top.block, Done);
            stack.pop_back();
        }
    }
    return ErrorResult::success();
}

} // namespace engine

namespace engine {

bool FigureList::mayHold(const Figure &figure) const
{
    const auto *insert = figure_cast<InsertFigure>(&figure);
    // Lists outside a block, or with no document, accept any figure. A reference is refused only
    // when it would make its own block contain itself.
    return !insert || !m_block || !m_document ||
           !m_document->blockWouldContainItself(*m_block, insert->BlockName());
}

} // namespace engine
