// Taking a figure's record, restoring it in place, and re-creating a figure from it.
#include "platform/engine/figurerecord.h"

#include "platform/engine/binarystream.h"
#include "platform/engine/document.h"
#include "platform/engine/fieldtable.h"

namespace engine {

bool DecodeFigureRecord(Figure &fresh, const FigureRecord &record, QString *fault)
{
    if (fresh.kind() != record.kind) {
        *fault = QStringLiteral("the record is of another kind");
        return false;
    }
    BinaryReader in(record.data.constData(), record.data.size());
    int unknown = 0;
    return decodeFigureFields(fresh, in, fault, &unknown);
}

namespace {

// A detached figure holding the record's members; nullptr with `error` set on bad data.
// `operation` names the work for a message; it is asked for only when one is needed (undo
// restores thousands of figures at a time).
template <typename Operation>
std::unique_ptr<Figure> figureFrom(const FigureRecord &record, const Operation &operation,
                                   ErrorResult *error)
{
    std::unique_ptr<Figure> f = CreateFigure(record.kind);
    if (!f) {
        *error = ErrorResult::badInput(
            QStringLiteral("%1: the record holds no figure kind.").arg(operation()));
        return nullptr;
    }
    QString fault;
    if (!DecodeFigureRecord(*f, record, &fault)) {
        *error = ErrorResult::invalidData(
            QStringLiteral("%1: the record is damaged (%2).").arg(operation(), fault));
        return nullptr;
    }
    return f;
}

} // namespace

FigureRecord Figure::record() const
{
    FigureRecord r;
    r.kind = m_kind;
    r.handle = handle();
    if (m_block)
        r.block = m_block->name();
    if (m_document)
        r.order = (m_block ? m_block->Figures() : m_document->Figures()).indexOf(this);
    // Encoded into a buffer kept for the next record, then copied at its size: one allocation
    // of the right size per record (an edit of thousands of figures records each of them).
    thread_local QByteArray scratch;
    scratch.resize(0);
    encodeFigureFields(*this, scratch);
    r.data = QByteArray(scratch.constData(), scratch.size());
    return r;
}

ErrorResult Figure::restore(const FigureRecord &record)
{
    const auto operation = [this] { return QStringLiteral("Restoring a %1").arg(Type()); };
    if (record.kind != m_kind)
        return ErrorResult::badInput(
            QStringLiteral("%1: the record is of another kind.").arg(operation()));
    ErrorResult error;
    std::unique_ptr<Figure> from = figureFrom(record, operation, &error);
    if (!from)
        return error;
    if (const auto *insert = figure_cast<InsertFigure>(from.get());
        insert && m_block && m_document &&
        m_document->blockWouldContainItself(*m_block, insert->BlockName()))
        return ErrorResult::badInput(QStringLiteral("%1: block \"%2\" would contain itself.")
                                         .arg(operation(), m_block->name()));
    auto *image = figure_cast<ImageFigure>(this);
    const QString oldPicture = image ? image->m_fileName : QString();
    copyFigureFields(*this, *from, false);
    if (image && image->m_fileName.compare(oldPicture, Qt::CaseInsensitive) != 0)
        image->m_definition =
            m_document ? m_document->Images().FindName(image->m_fileName) : nullptr;
    changed();
    return ErrorResult::success();
}

Figure *Document::RestoreFigure(const FigureRecord &record, ErrorResult *error)
{
    ErrorResult local;
    ErrorResult &e = error ? *error : local;
    e = ErrorResult::success();
    const QString operation = QStringLiteral("Re-creating a figure");
    FigureList *list = &m_figures;
    if (!record.block.isEmpty()) {
        Block *b = m_blocks.FindName(record.block);
        if (!b) {
            e = ErrorResult::badInput(
                QStringLiteral("%1: block \"%2\" is missing.").arg(operation, record.block));
            return nullptr;
        }
        list = &b->Figures();
    }
    std::unique_ptr<Figure> f = figureFrom(
        record, [&operation] { return operation; }, &e);
    if (!f)
        return nullptr;
    f->setHandle(record.handle); // kept when free (the list gives a new one otherwise)
    if (auto *image = figure_cast<ImageFigure>(f.get()))
        image->m_definition = m_images.FindName(image->m_fileName);
    Figure *added = list->Insert(record.order < 0 ? list->count() : record.order, std::move(f));
    if (!added)
        e = ErrorResult::badInput(
            QStringLiteral("%1: block \"%2\" would contain itself.").arg(operation, record.block));
    return added;
}

} // namespace engine
