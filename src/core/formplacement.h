// A window's remembered placement in its settings section ("Form Left", "Form Top",
// "Form Width", "Form Height" in twips, "Form Maximized" 1 or 0), kept on the screen.
#pragma once

#include <QString>
#include <cstdint>

class QWidget;

struct FormPlacement
{
    int32_t Left = 0, Top = 0, Width = 0, Height = 0; // twips
    int32_t Maximized = 0;

    // Reads the section: the width and height default to the fractions of the screen, at least
    // 200 pixels and at most the screen; the window is centred unless told otherwise and keeps
    // 1800 twips on the screen. Values that cannot be read keep their defaults.
    void Load(const QString &section, double widthFraction, double heightFraction);
    // Puts the window there (maximized when the stored flag is set).
    void Apply(QWidget *window) const;
    // Notes the window's place while it is neither maximized nor hidden.
    void Remember(const QWidget *window);
    void Save(const QString &section, bool maximized) const;
};
