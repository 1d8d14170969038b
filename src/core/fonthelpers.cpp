// Font lists and the dialog font: families come from the font database, scalable ones only.
#include "core/fonthelpers.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

QFont DialogFont(double pointSize)
{
    static const QString family = [] {
        const QString wanted = QStringLiteral("Microsoft Sans Serif");
        if (QFontDatabase::hasFamily(wanted))
            return wanted;
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    QFont font(family);
    font.setPointSizeF(pointSize);
    return font;
}

QFont CaptionFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return font;
}

int CaptionWidth(const QWidget &window)
{
    const int bar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QFontMetrics(CaptionFont()).horizontalAdvance(window.windowTitle()) + 4 * bar;
}

int32_t AddTrueTypeFontName(const QString &family, QComboBox *combo)
{
    if (combo && !family.isEmpty() && QFontDatabase::isScalable(family))
        combo->addItem(family);
    return 1;
}

void FillFontNameList(QComboBox *combo)
{
    for (const QString &family : QFontDatabase::families()) {
        // Private families (names starting with '.') are the system's own, not for users.
        if (!family.startsWith(u'.'))
            AddTrueTypeFontName(family, combo);
    }
}
