// Counting a selection with text boxes: a box counts once by the primary its parts name,
// whether its handle is the usual hex number or kept as other text, and parts naming the
// same primary in another spelling, or urls that are no part, count as they stand.
#include "canvas/textboxes.h"
#include "canvas/textboxselection.h"
#include "platform/engine/document.h"
#include "platform/engine/figurerecord.h"
#include "platform/engine/figures.h"
#include "platform/engine/selection.h"

#include <gtest/gtest.h>

namespace {

const QChar Sep(TextBoxFieldSeparator);

struct Part
{
    Part(const QString &url, const QString &handle = QString()) : url(url), handle(handle) {}
    QString url;
    QString handle; // "" for the one the document gives
};

int32_t Count(const std::vector<Part> &parts)
{
    engine::Document doc;
    engine::Selection *s = doc.Selections().Add(QStringLiteral("0"));
    for (const Part &p : parts) {
        engine::TextFigure f;
        f.setUrl(p.url);
        // A figure comes back from its record with the handle the record names.
        engine::FigureRecord record = f.record();
        record.handle = p.handle;
        engine::Figure *added = doc.RestoreFigure(record);
        if (!p.handle.isEmpty())
            EXPECT_EQ(added->handle(), p.handle);
        s->AddItem(added);
    }
    return CountSelectionItems(doc, QStringLiteral("0"));
}

QString Url(const QString &kind, const QString &primary = QString())
{
    return QStringLiteral("TEXTBOX ") + kind + Sep + primary + Sep + QStringLiteral("rest");
}

} // namespace

TEST(TextBoxCount, EachBoxCountsOnceByTheHandleItsPartsName)
{
    const QString primary = QStringLiteral("TEXTBOX PRIMARY") + Sep + QStringLiteral("frame");
    struct Case
    {
        const char *what;
        std::vector<Part> parts;
        int32_t count;
    };
    const Case cases[] = {
        {"usual handle, parts before and after",
         {{Url("SECONDARY", "A1")},
          {primary, "A1"},
          {Url("BOUNDRY", "A1")},
          {Url("BACKGROUND", "A1")}},
         1},
        {"a handle kept as text", {{primary, "a1"}, {Url("SECONDARY", "a1")}}, 1},
        {"parts of a primary not selected", {{Url("SECONDARY", "7F")}, {Url("BOUNDRY", "7F")}}, 1},
        {"other spellings name other boxes",
         {{primary, "7F"},
          {Url("SECONDARY", " 7F")},
          {Url("SECONDARY", "07F")},
          {Url("SECONDARY", "7f")}},
         4},
        {"two boxes and plain figures",
         {{primary, "10"},
          {Url("SECONDARY", "10")},
          {primary, "11"},
          {QString()},
          {QStringLiteral("http://x")}},
         4},
        {"blanks around the kind",
         {{QStringLiteral("  TEXTBOX SECONDARY  ") + Sep + QStringLiteral("B2")},
          {Url("SECONDARY", "B2")}},
         1},
        {"no part: other kinds and a url of one field",
         {{Url(" PRIMARY", "C3")}, {QStringLiteral("TEXTBOX")}, {QStringLiteral("TEXTBOX OTHER")}},
         3},
        {"a part without a second field",
         {{QStringLiteral("TEXTBOX SECONDARY")}, {Url("SECONDARY", "")}},
         1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Count(c.parts), c.count) << c.what;
}
