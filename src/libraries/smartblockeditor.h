// The Smart Block editor's work without its window: the copy of the block being edited, the
// selected item and its frame, stepping through the text boxes in their edit order, the item
// commands, editing a text box, and handing the result back (a new block of the caller's
// drawing) or writing it as a Smart Block file.
#pragma once

#include "libraries/smartblocktext.h"
#include "platform/errorresult.h"

#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Document;
class Figure;
class ImageFigure;
class InsertFigure;
} // namespace engine

// The frame's palette colours: a calculated text box, anything else.
inline constexpr int32_t CalculatedFrameColor = 42;
inline constexpr int32_t ItemFrameColor = 152;

class SmartBlockEditor
{
public:
    SmartBlockEditor();
    ~SmartBlockEditor();
    SmartBlockEditor(const SmartBlockEditor &) = delete;
    SmartBlockEditor &operator=(const SmartBlockEditor &) = delete;

    engine::Document &document() const { return *m_document; }
    const std::shared_ptr<engine::Document> &sharedDocument() const { return m_document; }

    // Copies the caller's block into the editor as loose figures, relinks its text boxes,
    // orders and computes the calculated ones. False (the editor empty) for a blank name or a
    // block the caller lacks.
    bool Setup(engine::Document &caller, const QString &blockName, const QString &description);
    bool hasBlock() const { return m_caller != nullptr; }
    const QString &BlockName() const { return m_blockName; }
    QString &Description() { return m_description; }

    // --- Selection -------------------------------------------------------------------------
    // A press on the drawing: selects the text box, symbol item or picture under the point;
    // anything else clears the selection.
    void MouseDown(const QPointF &point, double tolerance);
    // -1 backwards, any other value forwards; wraps around the highest edit order. A step that
    // finds no box leaves nothing selected.
    void SelectNextTextBox(int32_t direction);
    void ClearSelection();
    engine::Figure *SelectedTextBox() const { return m_textBox; }
    engine::Figure *SelectedBoundary() const { return m_boundary; }
    engine::InsertFigure *SelectedReference() const { return m_reference; }
    engine::ImageFigure *SelectedImage() const { return m_image; }
    int32_t CurrentEditOrder() const { return m_currentOrder; }

    // The frame drawn around the selection: shown, its box (drawing units) and palette colour.
    bool FrameShown() const { return m_framed != nullptr; }
    QRectF FrameRect() const;
    int32_t FrameColor() const { return m_frameColor; }

    // Toolbar buttons 6 to 10 (symbol, graphic object, image, edit text, clear).
    std::array<bool, 5> ItemButtons() const;

    // --- Item commands -----------------------------------------------------------------------
    // Empties the selected item: a text box's text (calculated boxes get their value back), a
    // symbol item's block, a picture. Nothing without a selection.
    void ClearSelectedItem();
    // Edits the selected text box through `ask` (text and justification in and out; false when
    // cancelled): calculated boxes are locked, number boxes refuse what is no number in range and
    // ask again with the old text. True when the text changed.
    using TextEntry = std::function<bool(QString &text, int32_t &justify)>;
    bool EditTextBoxText(const TextEntry &ask);
    // Fills the selected symbol item, fitted into its boundary.
    ErrorResult LoadLibrarySymbol(int32_t mainCategory, int32_t subCategory, int32_t itemType,
                                  int32_t index);
    ErrorResult InsertGraphicObject(const QString &path);
    // Puts a picture file into the selected image item (0 done; codes of
    // ReplaceImageItemPicture).
    int32_t ReplaceImage(const QString &file, QSize *pixels = nullptr);
    int32_t LastItemType = 0; // 0 library symbol, 1 graphic object

    const std::vector<CalculatedTextBox> &CalculatedBoxes() const { return m_calculated; }

    // --- Results ---------------------------------------------------------------------------
    // Makes the edited figures a new block of the caller's drawing (named from the tick
    // count) and drops the edited block there when no reference names it any more.
    ErrorResult CommitToCaller(QString &newBlockName);
    // Writes the edit as a Smart Block file; the description gets " (Edited)" once.
    ErrorResult SaveAs(const QString &folder, const QString &name);

private:
    void selectTextBoxItem();
    void frame(engine::Figure *figure, int32_t color);

    std::shared_ptr<engine::Document> m_document;
    engine::Document *m_caller = nullptr;
    QString m_blockName, m_description;
    engine::Figure *m_textBox = nullptr;
    engine::Figure *m_boundary = nullptr;
    engine::InsertFigure *m_reference = nullptr;
    engine::ImageFigure *m_image = nullptr;
    engine::Figure *m_framed = nullptr;
    int32_t m_frameColor = 142;
    int32_t m_currentOrder = 0;
    std::vector<CalculatedTextBox> m_calculated;
};
