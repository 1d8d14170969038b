// Keeps a document's modified flag across work that only changes what is shown (views, the
// selection, rulers): only a change of the drawing marks the project modified.
#pragma once

#include "platform/engine/document.h"

// Puts the flag back as it was when the guard was made, on every way out.
class KeepModifiedFlag
{
public:
    explicit KeepModifiedFlag(engine::Document &document)
        : m_document(document), m_modified(document.modified())
    {
    }
    ~KeepModifiedFlag() { m_document.setModified(m_modified); }
    KeepModifiedFlag(const KeepModifiedFlag &) = delete;
    KeepModifiedFlag &operator=(const KeepModifiedFlag &) = delete;

private:
    engine::Document &m_document;
    bool m_modified;
};
