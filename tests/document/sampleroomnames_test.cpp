// The sample project names its rooms with text boxes: each shows its name, whole and linked,
// and survives the clean-up that runs when the project opens.
#include "core/textroutines.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"
#include "projectfiletestutil.h"

#include <QTemporaryDir>

namespace {

TEST(SampleRoomNames, AreTextBoxesShowingTheirNames)
{
    QTemporaryDir out;
    GenerateShippedFiles(out.path());
    engine::Document d;
    ASSERT_TRUE(d.Open(out.path() + "/documents/Tarvik Software/Kelvane 4.0/Project Samples/"
                                    "Zazi Vorivavo colored wires.vdf")
                    .ok());
    // Each url is split on this character: field 4 must equal the box's text, field 2 names the
    // frame's handle, and field 7 names a second handle that must also resolve to a figure.
    const QString sep(QChar(127));
    QStringList names;
    for (const auto &f : d.Figures()) {
        // Only figures for which ISOBJECTPARTOFTEXTBOX gives 1 are checked, and each must be a
        // TextFigure; the frame found through its url must give 3.
        if (ISOBJECTPARTOFTEXTBOX(f->url()) != 1)
            continue;
        const auto *primary = engine::figure_cast<engine::TextFigure>(f.get());
        ASSERT_NE(primary, nullptr);
        names << primary->TextString();
        EXPECT_EQ(GetDelimitedField(f->url(), 4, sep), primary->TextString()) << "one line each";
        EXPECT_EQ(GetDelimitedField(f->Label(), 3, ","), "-7") << "made as the text box tool";
        const engine::Figure *frame = d.FindFromHandle(GetDelimitedField(f->url(), 2, sep));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(ISOBJECTPARTOFTEXTBOX(frame->url()), 3);
        // The text's box must lie wholly inside its frame, and the room name is printed on failure
        // to show which one fell outside.
        EXPECT_TRUE(frame->GetBoundingBox().contains(primary->GetBoundingBox()))
            << primary->TextString().toStdString();
        EXPECT_NE(d.FindFromHandle(GetDelimitedField(f->url(), 7, sep)), nullptr);
    }
    // Sorting removes any dependence on the order Figures() returns them in, while a duplicated or
    // missing room would still make the lists differ.
    names.sort();
    EXPECT_EQ(names, QStringList({"Bedroom", "Kitchen", "Living Room"}));
}

} // namespace
