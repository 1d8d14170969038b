// A window's remembered placement read from its settings section.
#include "core/formplacement.h"
#include "core/registry.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

const QString Section = QStringLiteral("Placement Test");

// Loads a new FormPlacement from the test section with 0.75 for both fractions, so each call reads
// whatever the section holds at that moment.
FormPlacement Loaded()
{
    FormPlacement p;
    p.Load(Section, 0.75, 0.75);
    return p;
}

} // namespace

TEST(FormPlacement, NumbersThatCannotBeReadKeepTheirDefaults)
{
    testsupport::ScopedHome home;
    // Loaded before anything is written to the section, so it holds the values that unreadable
    // numbers must fall back to.
    const FormPlacement defaults = Loaded();
    struct Case
    {
        const char *width, *left;
        bool read; // false: the default
    };
    const Case cases[] = {
        {"6000", "2000", true},
        {"6000.9", "2000.9", true}, // the fraction is dropped
        {"abc", "", false},
        {"99999999999", "-99999999999", false}, // beyond the 32-bit range: a damaged file
        {"2147483648", "-2147483649", false},
        {"1e300", "-1e300", false},
        {"inf", "nan", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        WriteRegistryValue(Section, QStringLiteral("Form Width"), QString::fromLatin1(c.width));
        WriteRegistryValue(Section, QStringLiteral("Form Left"), QString::fromLatin1(c.left));
        // Maximized reuses the width text, so a readable number such as 6000 is expected to give 1
        // and an unreadable one 0.
        WriteRegistryValue(Section, QStringLiteral("Form Maximized"), QString::fromLatin1(c.width));
        const FormPlacement p = Loaded();
        EXPECT_EQ(p.Width, c.read ? 6000 : defaults.Width);
        EXPECT_EQ(p.Left, c.read ? 2000 : defaults.Left);
        EXPECT_EQ(p.Maximized, c.read ? 1 : 0);
        // Height is never written, so it keeps its default in every case.
        EXPECT_EQ(p.Height, defaults.Height);
    }
}
