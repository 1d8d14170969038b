// The Smart Block editor's work without its window.
#include "libraries/smartblockeditor.h"

#include "canvas/figurerecords.h"
#include "canvas/textboxes.h"
#include "canvas/textboxselection.h"
#include "core/messagebox.h"
#include "libraries/smartblockfiles.h"
#include "libraries/smartblockitems.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"

#include <cmath>

// The editor works on a document of its own; sharedDocument lets a view hold the same one.
SmartBlockEditor::SmartBlockEditor() : m_document(std::make_shared<engine::Document>()) {}
SmartBlockEditor::~SmartBlockEditor() = default;

bool SmartBlockEditor::Setup(engine::Document &caller, const QString &blockName,
                             const QString &description)
{
    // Both checks come before any member changes, so a refused call leaves the editor's earlier
    // state as it was.
    if (blockName.trimmed().isEmpty() || !caller.Blocks().FindName(blockName))
        return false;
    engine::Document &doc = *m_document;
    ClearSelection();
    m_currentOrder = 0;
    m_caller = &caller;
    m_blockName = blockName;
    m_description = description;
    engine::ChangeBatch batch(&doc);
    // Starts at 1, so the caller's first text style is not copied.
    for (int i = 1; i < caller.TextStyles().count(); ++i)
        doc.CopyTextStyleFrom(caller, caller.TextStyles().item(i)->name());
    doc.CopyBlockFrom(caller, blockName);
    // One reference at the origin, exploded, turns the block's figures into loose figures in block
    // coordinates. CommitToCaller depends on this when it keeps the base at (0, 0).
    engine::Figure *reference = doc.AddBlockReference(blockName, QPointF(0, 0));
    doc.Explode(reference);
    MarkTextBoxLinks(doc, QStringLiteral("_"));
    RelinkCopiedTextBoxes(doc);
    for (const auto &f : doc.Figures())
        ApplyTextBoxVisibilityRule(*f);
    // The calculated boxes are ordered only after the links are relinked and the visibility rule
    // is applied. The ordered list is kept in m_calculated and reused by every later
    // recalculation.
    std::vector<CalculationOrderEntry> work = BuildCalculationWorkList(doc);
    m_calculated = OrderCalculatedTextBoxes(doc, work);
    RecalculateTextBoxes(doc, m_calculated);
    doc.Purge(QStringLiteral("ALL"));
    // Copying the block in is not counted as an edit.
    doc.setModified(false);
    return true;
}

void SmartBlockEditor::ClearSelection()
{
    // Clearing m_framed hides the frame, but m_frameColor keeps its last value.
    m_textBox = m_boundary = m_framed = nullptr;
    m_reference = nullptr;
    m_image = nullptr;
}

void SmartBlockEditor::frame(engine::Figure *figure, int32_t color)
{
    m_framed = figure;
    // A negative colour moves the frame and keeps the previous colour.
    if (figure && color >= 0)
        m_frameColor = color;
}

QRectF SmartBlockEditor::FrameRect() const
{
    return m_framed ? m_framed->GetBoundingBox() : QRectF();
}

void SmartBlockEditor::selectTextBoxItem()
{
    engine::Document &doc = *m_document;
    ResolveTextBoxPrimary(doc, m_textBox, false);
    // m_textBox is tested again after the resolve call; when it is null, the frame is removed and
    // nothing more is done.
    if (!m_textBox) {
        frame(nullptr, -1);
        return;
    }
    engine::Figure *part = m_textBox;
    engine::Figure *boundary = GetTextBoxFrameRect(doc, part, false);
    const bool calculated = GetUrlValue(*m_textBox, SmartBlockTextField::CalculationKind) != 0;
    // The frame goes around the box's boundary rectangle when there is one, or else around the
    // box. A nonzero calculation kind chooses the calculated colour.
    frame(boundary ? boundary : m_textBox, calculated ? CalculatedFrameColor : ItemFrameColor);
}

void SmartBlockEditor::MouseDown(const QPointF &point, double tolerance)
{
    engine::Document &doc = *m_document;
    engine::Figure *f = doc.FigureAt(point, tolerance);
    if (!f) {
        // An empty box with a hidden frame and background still answers a click inside it.
        const QRectF around(point - QPointF(tolerance, tolerance),
                            QSizeF(2 * tolerance, 2 * tolerance));
        // The square has sides of twice the tolerance around the point. When several part-3
        // figures contain the point, the last one listed wins.
        for (engine::Figure *candidate : doc.FiguresIn(around))
            if (ISOBJECTPARTOFTEXTBOX(candidate->url()) == 3 &&
                candidate->GetBoundingBox().contains(point))
                f = candidate;
    }
    // The selection is cleared only after the hit test, so a press on empty space leaves nothing
    // selected.
    ClearSelection();
    if (!f)
        return;
    if (ISOBJECTPARTOFTEXTBOX(f->url()) != 0) {
        m_textBox = f;
        selectTextBoxItem();
        if (m_textBox) {
            const int32_t order =
                int32_t(std::lround(GetUrlValue(*m_textBox, SmartBlockTextField::EditOrder)));
            // Only a positive edit order is remembered, so SelectNextTextBox later steps on from
            // this box.
            if (order > 0)
                m_currentOrder = order;
        }
        return;
    }
    const int32_t kind = GetItemPartKind(f->url());
    if (kind != 0) {
        const int index = doc.Figures().indexOf(f);
        // Item parts are expected as a neighbouring pair in the figure list: the boundary (kind 2)
        // directly before its reference (kind 1). A hit on either part finds the other at index -
        // 1 or index + 1.
        engine::Figure *boundary = kind == 2 ? f : doc.Figures().item(index - 1);
        engine::Figure *reference = kind == 1 ? f : doc.Figures().item(index + 1);
        auto *insert = engine::figure_cast<engine::InsertFigure>(reference);
        // A pair that is not there as the file promises is no item.
        if (!boundary || !insert || GetItemPartKind(boundary->url()) != 2 ||
            GetItemPartKind(insert->url()) != 1)
            return;
        m_boundary = boundary;
        m_reference = insert;
        frame(boundary, ItemFrameColor);
        return;
    }
    // Any other figure kind leaves nothing selected.
    if (auto *image = engine::figure_cast<engine::ImageFigure>(f)) {
        m_image = image;
        frame(image, ItemFrameColor);
    }
}

void SmartBlockEditor::SelectNextTextBox(int32_t direction)
{
    engine::Document &doc = *m_document;
    const int32_t highest = GetHighestEditOrder(doc);
    if (highest <= 0)
        return;
    const int32_t d = direction == -1 ? -1 : 1;
    if (m_currentOrder == 0)
        m_currentOrder = d == -1 ? 1 : highest;
    const int32_t g =
        m_textBox ? int32_t(std::lround(GetUrlValue(*m_textBox, SmartBlockTextField::EditOrder)))
                  : m_currentOrder;
    // A selected box with edit order 0 is not part of the sequence, so nothing moves.
    if (g == 0)
        return;
    int32_t t = g + d;
    if (t == 0)
        t = highest;
    else if (t == highest + 1)
        t = 1;
    ClearSelection();
    // When no box carries order t, the selection stays empty and m_currentOrder keeps its old
    // value.
    m_textBox = FindTextBoxByEditOrder(doc, t);
    if (m_textBox) {
        m_currentOrder = t;
        selectTextBoxItem();
    }
}

std::array<bool, 5> SmartBlockEditor::ItemButtons() const
{
    // A text box comes first, then a symbol item, then a picture, so only one set of buttons
    // applies.
    if (m_textBox)
        return {false, false, false, true, true};
    if (m_reference)
        return {true, true, false, false, true};
    if (m_image)
        return {false, false, true, false, true};
    return {false, false, false, false, false};
}

void SmartBlockEditor::ClearSelectedItem()
{
    engine::Document &doc = *m_document;
    if (m_textBox) {
        SetTextBoxText(doc, m_textBox, QString());
        // The recalculation gives the calculated boxes their values again, including those that
        // depend on the emptied box.
        RecalculateTextBoxes(doc, m_calculated);
    } else if (m_reference) {
        // A symbol item is emptied by pointing it at the block "VDDIM_NONE" and hiding it.
        m_reference->setBlockName(QStringLiteral("VDDIM_NONE"));
        m_reference->setHighLight(engine::DisplayState::Hidden);
        m_reference->Update();
    } else if (m_image) {
        m_image->setImageFileName(QString());
        m_image->Update();
    }
}

bool SmartBlockEditor::EditTextBoxText(const TextEntry &ask)
{
    if (!m_textBox || !ask)
        return false;
    engine::Document &doc = *m_document;
    // A calculated box is refused before `ask` is ever called.
    if (GetUrlValue(*m_textBox, SmartBlockTextField::CalculationKind) != 0) {
        SmartBlockMessageOverride()(LockedTextBoxMessage(*m_textBox), MsgFlags::Information,
                                    QStringLiteral("Textbox Is Locked"));
        return false;
    }
    const QString old = GetUrlField(*m_textBox, SmartBlockTextField::Text);
    const int32_t valueType =
        int32_t(std::lround(GetUrlValue(*m_textBox, SmartBlockTextField::ValueType)));
    auto *text = engine::figure_cast<engine::TextFigure>(m_textBox);
    // Each pass starts again from the old text and the box's current justification, so a refused
    // number is offered again as the old text.
    for (;;) {
        QString entered = old;
        int32_t justify = text ? text->HorJustify() : 0;
        if (!ask(entered, justify))
            return false;
        // Only value types 1 and 2 are checked; any other text is stored as it was entered.
        if (valueType == 1 || valueType == 2) {
            const NumberEntryCheck check = CheckNumberEntry(entered);
            if (check == NumberEntryCheck::OutOfRange) {
                SmartBlockMessageOverride()(
                    QStringLiteral("Number and currency values must be within "
                                   "the range of 99999 to -99999."),
                    MsgFlags::Information, QStringLiteral("Valid Numbers"));
                continue;
            }
            if (check == NumberEntryCheck::InvalidCharacters) {
                SmartBlockMessageOverride()(
                    QStringLiteral("The text being entered contains invalid "
                                   "characters. Valid characters are "
                                   "'0123456789.-'."),
                    MsgFlags::Information, QStringLiteral("Invalid Charaters"));
                continue;
            }
        }
        // The text is stored and recalculated even when unchanged; only the return value reports a
        // change.
        SetTextBoxText(doc, m_textBox, entered, justify);
        RecalculateTextBoxes(doc, m_calculated);
        return entered != old;
    }
}

ErrorResult SmartBlockEditor::LoadLibrarySymbol(int32_t mainCategory, int32_t subCategory,
                                                int32_t itemType, int32_t index)
{
    // Only a symbol-item press in MouseDown sets both the reference and the boundary. The fit
    // happens only after a load that succeeds.
    if (!m_reference || !m_boundary)
        return ErrorResult::badInput(QStringLiteral("No symbol item is selected"));
    ErrorResult r = LoadLibrarySymbolIntoItem(*m_document, *m_reference, mainCategory, subCategory,
                                              itemType, index);
    if (r.ok())
        FitItemInBoundary(*m_boundary, *m_reference);
    return r;
}

ErrorResult SmartBlockEditor::InsertGraphicObject(const QString &path)
{
    if (!m_reference || !m_boundary)
        return ErrorResult::badInput(QStringLiteral("No symbol item is selected"));
    ErrorResult r = LoadGraphicObjectIntoItem(*m_document, *m_reference, path);
    if (r.ok())
        FitItemInBoundary(*m_boundary, *m_reference);
    return r;
}

int32_t SmartBlockEditor::ReplaceImage(const QString &file, QSize *pixels)
{
    // 1 means no picture item is selected.
    if (!m_image)
        return 1;
    return ReplaceImageItemPicture(*m_document, *m_image, file, pixels);
}

ErrorResult SmartBlockEditor::CommitToCaller(QString &newBlockName)
{
    if (!m_caller)
        return ErrorResult::badInput(QStringLiteral("No Smart Block is open in the editor"));
    ErrorResult made;
    // The figures are in block coordinates already: the new block keeps its base at (0, 0).
    engine::Block *block = MakeBlockFromFigures(*m_caller, *m_document, -1, &made);
    if (!block)
        return made;
    newBlockName = block->name();
    // The old block is deleted only when nothing uses it. References to it in the caller are not
    // pointed at the new block here.
    if (!m_caller->Blocks().isUsed(m_blockName))
        m_caller->Blocks().Delete(m_blockName);
    return ErrorResult::success();
}

ErrorResult SmartBlockEditor::SaveAs(const QString &folder, const QString &name)
{
    // The trimmed description is kept in the editor. The suffix test stops a second " (Edited)",
    // and an empty description stays empty.
    m_description = m_description.trimmed();
    if (!m_description.isEmpty() && !m_description.endsWith(QLatin1String(" (Edited)")))
        m_description += QStringLiteral(" (Edited)");
    return WriteSmartBlockFile(*m_document, folder, name, m_description);
}
