// Remembered window placement: a window's place and size kept in its settings section.
#include "core/formplacement.h"

#include "core/globals.h"
#include "core/registry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace {

// Twips per pixel, raised to at least 1 so that Apply never divides by zero.
int TwipsX()
{
    return std::max(1, Globals().TwipsPerPixelX);
}
int TwipsY()
{
    return std::max(1, Globals().TwipsPerPixelY);
}

QRect ScreenArea()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a fixed 1024 by 768 area stands in.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

void FormPlacement::Load(const QString &section, double widthFraction, double heightFraction)
{
    const QRect screen = ScreenArea();
    // The screen size is converted to twips, the unit every stored value uses.
    const int sw = screen.width() * TwipsX(), sh = screen.height() * TwipsY();
    // A number beyond the 32-bit range (a damaged settings file) cannot be read either: it has
    // no int32_t, so it keeps the default.
    auto read = [&section](const QString &name, double fallback) {
        const double value = ReadRegistryNumber(section, name, fallback);
        // A NaN fails both comparisons, so it also falls back to the default.
        return value > double(std::numeric_limits<int32_t>::min()) - 1.0 &&
                       value < double(std::numeric_limits<int32_t>::max()) + 1.0
                   ? value
                   : fallback;
    };
    Maximized = read(QStringLiteral("Form Maximized"), 0) != 0 ? 1 : 0;
    Width = int32_t(read(QStringLiteral("Form Width"), sw * widthFraction));
    // Width is capped at the screen width, but the 200-pixel floor is applied last and wins on a
    // narrower screen; for height, the screen cap wins instead.
    Width = std::max(std::min(Width, sw), 200 * TwipsX());
    Height = int32_t(read(QStringLiteral("Form Height"), sh * heightFraction));
    Height = std::min(std::max(Height, 200 * TwipsY()), sh);
    Left = int32_t(read(QStringLiteral("Form Left"), (sw - Width) / 2.0));
    // At least 1800 twips of the window stay inside each edge; for example, with sw 28800 and
    // Width 14400, Left is kept between -12600 and 27000.
    Left = std::max(std::min(Left, sw - 1800), 1800 - Width);
    Top = int32_t(read(QStringLiteral("Form Top"), (sh - Height) / 2.0));
    Top = std::max(std::min(Top, sh - 1800), 1800 - Height);
}

void FormPlacement::Apply(QWidget *window) const
{
    const QRect screen = ScreenArea();
    // Twips are divided back to pixels, with integer division truncating, and the widget's own
    // minimum size is never undercut.
    window->setGeometry(screen.left() + Left / TwipsX(), screen.top() + Top / TwipsY(),
                        std::max(Width / TwipsX(), window->minimumWidth()),
                        std::max(Height / TwipsY(), window->minimumHeight()));
    // The geometry is set first, so it is the normal placement the window returns to when it
    // leaves the maximized state.
    if (Maximized != 0)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void FormPlacement::Remember(const QWidget *window)
{
    // A maximized or hidden window keeps the last normal placement rather than recording a
    // full-screen or stale one.
    if (window->isMaximized() || !window->isVisible())
        return;
    const QRect screen = ScreenArea();
    // The inner geometry, as Apply sets it.
    Left = (window->geometry().x() - screen.left()) * TwipsX();
    Top = (window->geometry().y() - screen.top()) * TwipsY();
    Width = window->width() * TwipsX();
    Height = window->height() * TwipsY();
}

void FormPlacement::Save(const QString &section, bool maximized) const
{
    WriteRegistryValue(section, QStringLiteral("Form Width"), QString::number(Width));
    WriteRegistryValue(section, QStringLiteral("Form Height"), QString::number(Height));
    WriteRegistryValue(section, QStringLiteral("Form Left"), QString::number(Left));
    WriteRegistryValue(section, QStringLiteral("Form Top"), QString::number(Top));
    // The maximized flag comes from the caller, since Remember does not record it.
    WriteRegistryValue(section, QStringLiteral("Form Maximized"),
                       maximized ? QStringLiteral("1") : QStringLiteral("0"));
}
