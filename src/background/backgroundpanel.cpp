// The background-image section of the properties panel.
#include "background/backgroundpanel.h"

#include "background/backgroundimages.h"
#include "background/backgroundrecord.h"
#include "core/fileio.h"
#include "document/pageselector.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace {

// Offsets within the section for the page selector, and the fixed height of the row below it.
constexpr int SelectorTop = 36;
constexpr int SelectorLeft = 17;
constexpr int RowHeight = 62;

QString addCaption()
{
    return QStringLiteral("Add Background Image...");
}

// The section's width follows the panel it stands in.
int sectionWidth(QWidget *section)
{
    // A parent narrower than 101 pixels, or no parent at all, gives a fallback width of 260.
    QWidget *parent = section->parentWidget();
    return parent && parent->width() > 100 ? parent->width() : 260;
}

void layoutRow(BackgroundImageSectionControls &c, int width)
{
    QWidget *row = c.picBackgroundImageSelect;
    // The row is never narrower than the check box's left edge (178) plus the box, so the box
    // always fits. A width of 260 gives 260 − 34 = 226 when the box is small.
    const int box = c.ctchkBackgroundImageVisible->sizeHint().width() + 4;
    row->resize(std::max(width - 2 * SelectorLeft, 178 + box), RowHeight);
    c.lblFileCaption->setGeometry(0, 0, 30, 18);
    c.lblFileName->setGeometry(32, 0, row->width() - 32, 18);
    c.ctcmdPropertiesEditBackgroundImage->setGeometry(0, 24, 170, 28);
    c.ctchkBackgroundImageVisible->setGeometry(178, 28, box, 20);
}

} // namespace

BackgroundImageSectionControls &BackgroundImageSection()
{
    // A single shared set. The QPointer members become null once their widgets are destroyed,
    // which BackgroundImagePanel and SetBackgroundImageButtonEnabled test before use.
    static BackgroundImageSectionControls controls;
    return controls;
}

QWidget *CreateBackgroundImageSection(QWidget *propertiesPanel)
{
    BackgroundImageSectionControls &c = BackgroundImageSection();
    // Built with the row at y 90 and a height of 90 plus one row. BackgroundImagePanel later moves
    // the row and resizes the section for the page grid.
    auto *section = new QWidget(propertiesPanel);
    section->setObjectName(QStringLiteral("picPropertiesGeneral25"));
    section->setAutoFillBackground(true);
    c.picPropertiesGeneral25 = section;
    c.lblTitle = new QLabel(QStringLiteral("Page Background Image Selection:"), section);
    c.lblTitle->setObjectName(QStringLiteral("lblPropertiesMainPageInfo8"));
    c.lblTitle->setGeometry(8, 8, 240, 20);
    c.vdPageSelect1 = new engine::DrawingView(section);
    c.vdPageSelect1->setObjectName(QStringLiteral("vdPageSelect1"));
    c.vdPageSelect1->setGeometry(SelectorLeft, SelectorTop, 200, 46);
    c.picBackgroundImageSelect = new QWidget(section);
    c.picBackgroundImageSelect->setObjectName(QStringLiteral("picBackgroundImageSelect"));
    c.lblFileCaption = new QLabel(QStringLiteral("File:"), c.picBackgroundImageSelect);
    c.lblFileCaption->setObjectName(QStringLiteral("lblPropertiesMainPageInfo17"));
    c.lblFileName = new QLabel(QStringLiteral("<No Image Loaded>"), c.picBackgroundImageSelect);
    c.lblFileName->setObjectName(QStringLiteral("lblPropertiesMainPageInfo16"));
    c.lblFileName->setTextFormat(Qt::PlainText);
    c.ctcmdPropertiesEditBackgroundImage =
        new QPushButton(addCaption(), c.picBackgroundImageSelect);
    c.ctcmdPropertiesEditBackgroundImage->setObjectName(
        QStringLiteral("ctcmdPropertiesEditBackgroundImage"));
    c.ctchkBackgroundImageVisible =
        new QCheckBox(QStringLiteral("Visible"), c.picBackgroundImageSelect);
    c.ctchkBackgroundImageVisible->setObjectName(QStringLiteral("ctchkBackgroundImageVisible"));
    // Shown only once the highlighted page has an image.
    c.ctchkBackgroundImageVisible->hide();
    layoutRow(c, sectionWidth(section));
    c.picBackgroundImageSelect->move(SelectorLeft, 90);
    section->resize(sectionWidth(section), 90 + RowHeight);
    // The section is the context object, so the handlers stop firing when the section is
    // destroyed.
    QObject::connect(c.ctcmdPropertiesEditBackgroundImage, &QPushButton::clicked, section,
                     [] { EditBackgroundImageButtonClick(); });
    QObject::connect(c.ctchkBackgroundImageVisible, &QCheckBox::toggled, section,
                     [] { BackgroundImageVisibleChanged(); });
    section->hide();
    SetPageSelectView(1, c.vdPageSelect1);
    return section;
}

int32_t BackgroundImagePanel(int32_t mode, int32_t visible, int32_t left, int32_t top)
{
    BackgroundImageSectionControls &c = BackgroundImageSection();
    QWidget *section = c.picPropertiesGeneral25;
    if (!section)
        return 0;
    if (mode == 0) {
        section->hide();
        return 0;
    }
    if (mode == -1) {
        section->show();
        return 0;
    }
    if (mode == -2) {
        int32_t row = 0, column = 0;
        const int32_t page = HighlightPageSelectPage(1, row, column);
        engine::ImageFigure *image =
            page > 0 ? GetBackgroundImageObject(ProjectDocument(), row, column) : nullptr;
        QCheckBox *box = c.ctchkBackgroundImageVisible;
        // A non-empty Tag makes BackgroundImageVisibleChanged ignore the toggles that setChecked
        // raises during this refresh. The Tag is cleared once the refresh is done.
        box->setProperty("Tag", QStringLiteral("1"));
        if (!image) {
            c.lblFileName->setText(QStringLiteral("<No Image Loaded>"));
            box->hide();
            box->setChecked(false);
            c.ctcmdPropertiesEditBackgroundImage->setText(addCaption());
        } else {
            BackgroundImageRecord record;
            // The parse result is ignored. For a short url, the path is the whole url, trimmed.
            ParseBackgroundImageRecord(image->url(), record);
            c.lblFileName->setText(cFileIO().GetFileName(record.SourceImagePath));
            c.lblFileName->setToolTip(record.SourceImagePath);
            box->show();
            // Checked only for the Drawn state.
            box->setChecked(image->HighLight() == engine::DisplayState::Drawn);
            c.ctcmdPropertiesEditBackgroundImage->setText(
                QStringLiteral("Edit Background Image..."));
        }
        if (page > 0)
            DrawPageOutline(1, GetPageInfoString(1, page));
        PlacePageSelectThumbnails();
        box->setProperty("Tag", QString());
        c.ctcmdPropertiesEditBackgroundImage->update();
        return 0;
    }

    // Any mode other than 0, -1 and -2 is a placement. The mode is kept in the section's Tag.
    section->setProperty("Tag", QString::number(mode));
    // A left of -1 keeps the current position.
    if (left != -1 && (section->x() != left || section->y() != top))
        section->move(left, top);
    const int width = sectionWidth(section);
    section->resize(width, section->height());
    layoutRow(c, width);
    const PageInfo &info = DocumentPageInfo()[1];
    int rowTop = 90;
    // With a single row or column the selector stays 46 high. Otherwise the row below starts at
    // 120, 160 or 190 for 2, 3 or more rows, and the selector fills the gap: 3 rows give 160 − 36
    // − 8 = 116.
    if (info.PAGECOLUMNS < 2 || info.PAGEROWS < 2) {
        c.vdPageSelect1->resize(width - 2 * SelectorLeft, 46);
    } else {
        rowTop = info.PAGEROWS == 2 ? 120 : info.PAGEROWS == 3 ? 160 : 190;
        c.vdPageSelect1->resize(width - 2 * SelectorLeft, rowTop - SelectorTop - 8);
    }
    c.picBackgroundImageSelect->move(SelectorLeft, rowTop);
    section->resize(std::max(width, c.picBackgroundImageSelect->width() + 2 * SelectorLeft),
                    rowTop + c.picBackgroundImageSelect->height());
    // The bottom edge is taken before visibility changes, so it is returned even when the section
    // ends up hidden.
    const int32_t bottom = section->y() + section->height();
    section->setVisible(visible != 0);
    // The page selector shows only at PRINTLOCKLEVEL 1.
    c.vdPageSelect1->setVisible(CurrentVersionInfo().PRINTLOCKLEVEL == 1);
    return bottom;
}

void SetBackgroundImageButtonEnabled(bool enabled)
{
    if (QPushButton *button = BackgroundImageSection().ctcmdPropertiesEditBackgroundImage)
        button->setEnabled(enabled);
}

void EditBackgroundImageButtonClick()
{
    int32_t row = 0, column = 0;
    const int32_t page = HighlightPageSelectPage(1, row, column);
    SetBackgroundImageButtonEnabled(false);
    // Lets the disabled button repaint before the editing cycle runs. The button is re-enabled
    // even when no page is highlighted.
    QApplication::processEvents();
    if (page > 0)
        SetBackgroundImageProcedure(page);
    SetBackgroundImageButtonEnabled(true);
}

void BackgroundImageVisibleChanged()
{
    QCheckBox *box = BackgroundImageSection().ctchkBackgroundImageVisible;
    // Returns while a refresh has set the Tag, and returns when no page is highlighted.
    if (!box || !box->property("Tag").toString().isEmpty())
        return;
    int32_t row = 0, column = 0;
    if (HighlightPageSelectPage(1, row, column) <= 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetBackgroundImageVisible(row, column, box->isChecked());
    QApplication::restoreOverrideCursor();
}
