// The Reports window's settings panels (General, Costs, Page Layout) and their handlers, the
// page header's buttons and the paper.
#include "core/fonthelpers.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/listhelpers.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "document/projectinfo.h"
#include "libraries/frmbuildingblockitemeditor.h"
#include "libraries/smartblockfiles.h"
#include "platform/engine/document.h"
#include "platform/engine/figure.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "reports/frmreports.h"
#include "reports/reportservices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The swatch fills its background from the palette's Window colour, which SetSwatch sets.
QFrame *Swatch(QWidget *parent, const QString &name)
{
    auto *swatch = new QFrame(parent);
    swatch->setObjectName(name);
    swatch->setFixedSize(40, 20);
    swatch->setFrameShape(QFrame::Box);
    swatch->setAutoFillBackground(true);
    return swatch;
}

} // namespace

void frmReports::BuildGeneralPanel(QWidget *panel)
{
    auto *layout = new QVBoxLayout(panel);
    auto *type = new QGroupBox(QStringLiteral("Report Type"), panel);
    auto *typeLayout = new QVBoxLayout(type);
    // Option 0 is Simple and 1 Itemized; the number is stored as ReportType, and only Itemized
    // enables the column boxes.
    for (int i = 0; i < 2; ++i) {
        ctoptReportType[i] =
            new QRadioButton(i == 0 ? QStringLiteral("Simple") : QStringLiteral("Itemized"), type);
        typeLayout->addWidget(ctoptReportType[i]);
        connect(ctoptReportType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // toggled fires for the button being unchecked as well, so only the newly checked
            // button writes the setting; m_filling skips the changes FillControlsFromSettings
            // makes.
            if (m_filling || !on)
                return;
            Settings.ReportType = i;
            EnableColumnSettings(i == 1);
            RedrawReport();
        });
    }
    layout->addWidget(type);

    auto *header = new QGroupBox(QStringLiteral("Page Header"), panel);
    auto *headerLayout = new QVBoxLayout(header);
    lblHeaderName = new QLabel(header);
    lblHeaderName->setObjectName(QStringLiteral("lblHeaderName"));
    // The panel gives the label its width and the name is cut to it at every resize, so the
    // first cut, made before the window is laid out, never stays.
    lblHeaderName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The filter's Resize case cuts the header name to the label's new width through
    // ShowHeaderName.
    lblHeaderName->installEventFilter(this);
    headerLayout->addWidget(lblHeaderName);
    ctcmdSelectHeader = new QPushButton(QStringLiteral("Select Page Header..."), header);
    ctcmdEditHeader = new QPushButton(QStringLiteral("Edit Page Header..."), header);
    ctcmdRemoveHeader = new QPushButton(QStringLiteral("Remove Page Header..."), header);
    for (QPushButton *b : {ctcmdSelectHeader, ctcmdEditHeader, ctcmdRemoveHeader})
        headerLayout->addWidget(b);
    connect(ctcmdSelectHeader, &QPushButton::clicked, this, &frmReports::SelectPageHeader);
    connect(ctcmdEditHeader, &QPushButton::clicked, this, &frmReports::EditPageHeader);
    connect(ctcmdRemoveHeader, &QPushButton::clicked, this, &frmReports::RemovePageHeader);
    ctchkHeaderFirstPage = new QCheckBox(QStringLiteral("Put Header On First Page Only"), header);
    headerLayout->addWidget(ctchkHeaderFirstPage);
    layout->addWidget(header);

    ctchkIncludePageNumbers = new QCheckBox(QStringLiteral("Include Page Numbers"), panel);
    ctchkShowBorder = new QCheckBox(QStringLiteral("Show Border"), panel);
    layout->addWidget(ctchkIncludePageNumbers);
    layout->addWidget(ctchkShowBorder);
    layout->addStretch();

    // The setting is given as a pointer to a member of ReportSettings; any state but unchecked
    // stores 1.
    const auto check = [this](QCheckBox *box, int32_t ReportSettings::*setting) {
        connect(box, &QCheckBox::stateChanged, this, [this, setting](int state) {
            if (m_filling)
                return;
            Settings.*setting = state != Qt::Unchecked ? 1 : 0;
            RedrawReport();
        });
    };
    check(ctchkHeaderFirstPage, &ReportSettings::HeaderFirstPage);
    check(ctchkIncludePageNumbers, &ReportSettings::IncludePageNumbers);
    check(ctchkShowBorder, &ReportSettings::ShowBorder);
}

void frmReports::BuildCostsPanel(QWidget *panel)
{
    auto *layout = new QVBoxLayout(panel);
    auto *basis = new QGroupBox(QStringLiteral("Unit Cost"), panel);
    auto *basisLayout = new QVBoxLayout(basis);
    // Cost type 1 is "My Cost" and 2 is "Retail Cost"; those numbers go into CostType.
    for (int i : {1, 2}) {
        ctoptCostType[i] =
            new QRadioButton(i == 1 ? QStringLiteral("Unit Cost Is Based On \"My Cost\"")
                                    : QStringLiteral("Unit Cost Is Based On \"Retail Cost\""),
                             basis);
        basisLayout->addWidget(ctoptCostType[i]);
        connect(ctoptCostType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (m_filling || !on)
                return;
            Settings.CostType = i;
            RedrawReport();
        });
    }
    layout->addWidget(basis);
    auto *accuracy = new QGroupBox(QStringLiteral("Cost Accuracy"), panel);
    auto *accuracyLayout = new QVBoxLayout(accuracy);
    // Accuracy 0 is hundredths and 1 thousandths; that number is stored as CostAccuracyType.
    for (int i : {0, 1}) {
        ctoptCostAccuracy[i] = new QRadioButton(
            i == 0 ? QStringLiteral("1/100's") : QStringLiteral("1/1000's"), accuracy);
        accuracyLayout->addWidget(ctoptCostAccuracy[i]);
        connect(ctoptCostAccuracy[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (m_filling || !on)
                return;
            Settings.CostAccuracyType = i;
            RedrawReport();
        });
    }
    layout->addWidget(accuracy);

    auto *tax = new QGroupBox(QStringLiteral("Tax"), panel);
    auto *taxLayout = new QGridLayout(tax);
    taxLayout->addWidget(new QLabel(QStringLiteral("Tax Location"), tax), 0, 0);
    txtTaxLocation = new QLineEdit(tax);
    txtTaxLocation->setMaxLength(20);
    taxLayout->addWidget(txtTaxLocation, 0, 1);
    taxLayout->addWidget(new QLabel(QStringLiteral("Tax %"), tax), 1, 0);
    ctneditTaxValue = new QDoubleSpinBox(tax);
    // The tax percentage runs from −99.999 to 99.999 with three decimals.
    ctneditTaxValue->setRange(-99.999, 99.999);
    ctneditTaxValue->setDecimals(3);
    taxLayout->addWidget(ctneditTaxValue, 1, 1);
    ctchkIncludeTax = new QCheckBox(QStringLiteral("Include State Tax In Reports"), tax);
    taxLayout->addWidget(ctchkIncludeTax, 2, 0, 1, 2);
    layout->addWidget(tax);
    layout->addStretch();

    // Typing stores at once; the report is laid out when the box loses the focus.
    connect(txtTaxLocation, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_filling)
            Settings.TaxLocation = text.trimmed();
    });
    connect(ctneditTaxValue, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (!m_filling)
            Settings.TaxValue = float(value);
    });
    // The filter moves focus on Enter, selects the contents on focus in, and redraws on focus out.
    txtTaxLocation->installEventFilter(this);
    ctneditTaxValue->installEventFilter(this);
    connect(ctchkIncludeTax, &QCheckBox::stateChanged, this, [this](int state) {
        if (m_filling)
            return;
        Settings.IncludeTax = state != Qt::Unchecked ? 1 : 0;
        RedrawReport();
    });
}

// Events always go on to QDialog::eventFilter, except Return or Enter in the two tax boxes.
bool frmReports::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblHeaderName && event->type() == QEvent::Resize)
        ShowHeaderName();
    if (watched == txtTaxLocation || watched == ctneditTaxValue) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter moves from the location to the percentage, and from the percentage to the
            // Costs panel; the focus out that follows redraws the report.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (watched == txtTaxLocation)
                    ctneditTaxValue->setFocus();
                else
                    picSettings[2]->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // The select-all is queued so that it runs after the focus event is handled.
            if (watched == txtTaxLocation)
                QMetaObject::invokeMethod(txtTaxLocation, &QLineEdit::selectAll,
                                          Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(ctneditTaxValue, &QDoubleSpinBox::selectAll,
                                          Qt::QueuedConnection);
        } else if (event->type() == QEvent::FocusOut && !m_filling) {
            RedrawReport();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmReports::BuildPageLayoutPanel(QWidget *panel)
{
    auto *layout = new QVBoxLayout(panel);
    auto *paper = new QGroupBox(QStringLiteral("Paper"), panel);
    auto *paperLayout = new QVBoxLayout(paper);
    lblPaperInfo = new QLabel(paper);
    lblPaperInfo->setObjectName(QStringLiteral("lblPaperInfo"));
    ctcmdPaperType = new QPushButton(QStringLiteral("Change The Paper Type..."), paper);
    paperLayout->addWidget(lblPaperInfo);
    paperLayout->addWidget(ctcmdPaperType);
    connect(ctcmdPaperType, &QPushButton::clicked, this, &frmReports::ChangePaper);
    layout->addWidget(paper);

    // The lambda sets the caller's pointers through the references and returns the group's grid,
    // so the caller can add rows to it.
    const auto fontGroup = [&](const QString &title, QComboBox *&names, QComboBox *&sizes,
                               QCheckBox *&bold, QCheckBox *&italic, QPushButton *&color,
                               QFrame *&swatch, const QString &swatchName) {
        auto *group = new QGroupBox(title, panel);
        auto *grid = new QGridLayout(group);
        names = new QComboBox(group);
        sizes = new QComboBox(group);
        grid->addWidget(names, 0, 0, 1, 2);
        grid->addWidget(sizes, 0, 2);
        bold = new QCheckBox(QStringLiteral("Bold"), group);
        italic = new QCheckBox(QStringLiteral("Italic"), group);
        grid->addWidget(bold, 1, 0);
        grid->addWidget(italic, 1, 1);
        color = new QPushButton(QStringLiteral("Change Text Color..."), group);
        swatch = Swatch(group, swatchName);
        grid->addWidget(color, 2, 0, 1, 2);
        grid->addWidget(swatch, 2, 2);
        layout->addWidget(group);
        return grid;
    };
    fontGroup(QStringLiteral("Column Titles And Page Numbers"), ctcomboHeaderFontNames,
              ctcomboHeaderFontSizes, ctchkHeaderFontBold, ctchkHeaderFontItalic,
              ctcmdHeaderTextColor, picHeaderTextColor, QStringLiteral("picHeaderTextColor"));
    QGridLayout *items =
        fontGroup(QStringLiteral("Report Lines"), ctcomboFontNames, ctcomboFontSizes, ctchkFontBold,
                  ctchkFontItalic, ctcmdTextColor, picTextColor, QStringLiteral("picTextColor"));
    ctcmdTotalsColor = new QPushButton(QStringLiteral("Change Totals Color..."), panel);
    picTotalsColor = Swatch(panel, QStringLiteral("picTotalsColor"));
    // The totals colour button and its swatch form row 3 of the Report Lines group.
    items->addWidget(ctcmdTotalsColor, 3, 0, 1, 2);
    items->addWidget(picTotalsColor, 3, 2);

    auto *columns = new QWidget(panel);
    auto *columnLayout = new QGridLayout(columns);
    lblColumns = new QLabel(QStringLiteral("Columns"), columns);
    columnLayout->addWidget(lblColumns, 0, 0, 1, 2);
    // Each slot is an index into Settings.Columns; slot 5 has no box.
    const std::pair<int, const char *> captions[] = {
        {0, "Quantity"}, {1, "Manufacturers Name"}, {2, "Model Number"}, {3, "Description"},
        {4, "Type"},     {6, "Unit Price"},         {7, "Total Price"}};
    int row = 1, col = 0;
    for (const auto &[slot, caption] : captions) {
        auto *box = new QCheckBox(QString::fromLatin1(caption), columns);
        ctchkColumns[slot] = box;
        columnLayout->addWidget(box, row, col);
        // The boxes fill two columns per row, so the seven boxes take rows 1 to 4 and the last
        // stands alone.
        if (++col == 2)
            col = 0, ++row;
        connect(box, &QCheckBox::stateChanged, this, [this, s = slot](int state) {
            if (m_filling)
                return;
            Settings.Columns[size_t(s)] = state != Qt::Unchecked ? 1 : 0;
            RedrawReport();
        });
    }
    layout->addWidget(columns);
    layout->addStretch();

    const auto fontName = [this](QComboBox *combo, QString ReportSettings::*setting) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, setting](int index) {
            // An index of −1 means no item, which happens when a combo is cleared or a blank name
            // is selected; it writes nothing.
            if (m_filling || index < 0)
                return;
            Settings.*setting = combo->itemText(index);
            RedrawReport();
        });
    };
    fontName(ctcomboHeaderFontNames, &ReportSettings::HeaderFontName);
    fontName(ctcomboFontNames, &ReportSettings::FontName);
    const auto fontSize = [this](QComboBox *combo, int32_t ReportSettings::*setting) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, setting](int index) {
            if (m_filling || index < 0)
                return;
            // The size is the item's text read as a number; text that is no number gives 0.
            Settings.*setting = combo->itemText(index).toInt();
            RedrawReport();
        });
    };
    fontSize(ctcomboHeaderFontSizes, &ReportSettings::HeaderFontSize);
    fontSize(ctcomboFontSizes, &ReportSettings::FontSize);
    const auto check = [this](QCheckBox *box, int32_t ReportSettings::*setting) {
        connect(box, &QCheckBox::stateChanged, this, [this, setting](int state) {
            if (m_filling)
                return;
            Settings.*setting = state != Qt::Unchecked ? 1 : 0;
            RedrawReport();
        });
    };
    check(ctchkHeaderFontBold, &ReportSettings::HeaderFontBold);
    check(ctchkHeaderFontItalic, &ReportSettings::HeaderFontItalic);
    check(ctchkFontBold, &ReportSettings::FontBold);
    check(ctchkFontItalic, &ReportSettings::FontItalic);
    connect(ctcmdHeaderTextColor, &QPushButton::clicked, this,
            [this] { PickColor(Settings.HeaderTextColor, picHeaderTextColor); });
    connect(ctcmdTextColor, &QPushButton::clicked, this,
            [this] { PickColor(Settings.TextColor, picTextColor); });
    connect(ctcmdTotalsColor, &QPushButton::clicked, this,
            [this] { PickColor(Settings.TotalsColor, picTotalsColor); });
    for (QFrame *swatch : {picHeaderTextColor, picTextColor, picTotalsColor})
        swatch->installEventFilter(this);
}

void frmReports::PickColor(int32_t &setting, QFrame *swatch)
{
    // The hook returns the chosen palette index; 0 or less leaves the setting, the swatch and the
    // report unchanged.
    const int32_t index = CallHook(ReportColorPickerOverride(), this, setting);
    if (index <= 0)
        return;
    setting = index;
    SetSwatch(swatch, index);
    RedrawReport();
}

void frmReports::SetSwatch(QFrame *swatch, int32_t index)
{
    QPalette palette = swatch->palette();
    // An index of 0 or less shows palette entry 1.
    palette.setColor(QPalette::Window,
                     QColor::fromRgb(VDPro1->paletteEntry(index <= 0 ? 1 : index)));
    swatch->setPalette(palette);
}

void frmReports::FillControlsFromSettings()
{
    // m_filling stays on for the whole fill, so the handlers neither write back into Settings nor
    // redraw for each control.
    m_filling = true;
    // The font lists are filled only the first time, when the combos are still empty.
    for (QComboBox *combo : {ctcomboHeaderFontNames, ctcomboFontNames})
        if (combo->count() == 0)
            FillFontNameList(combo);
    for (QComboBox *combo : {ctcomboHeaderFontSizes, ctcomboFontSizes})
        if (combo->count() == 0)
            FillFontSizeList(combo);
    const auto selectName = [](QComboBox *combo, const QString &name) {
        // A blank stored name leaves the combo with no selection.
        combo->setCurrentIndex(name.trimmed().isEmpty() ? -1 : FindComboItemByText(combo, name));
    };
    selectName(ctcomboHeaderFontNames, Settings.HeaderFontName);
    selectName(ctcomboFontNames, Settings.FontName);
    const auto selectSize = [](QComboBox *combo, int32_t size) {
        int index = FindComboItemByText(combo, QString::number(size));
        // A size that is not in the list falls back to 8.
        if (index < 0)
            index = FindComboItemByText(combo, QStringLiteral("8"));
        combo->setCurrentIndex(index);
    };
    selectSize(ctcomboHeaderFontSizes, Settings.HeaderFontSize);
    selectSize(ctcomboFontSizes, Settings.FontSize);
    // Any report type but 1 selects Simple, any cost type but 1 selects Retail (2), and any
    // accuracy but 0 selects thousandths.
    ctoptReportType[Settings.ReportType == 1 ? 1 : 0]->setChecked(true);
    ctoptCostType[Settings.CostType == 1 ? 1 : 2]->setChecked(true);
    ctoptCostAccuracy[Settings.CostAccuracyType ? 1 : 0]->setChecked(true);
    ctchkHeaderFirstPage->setChecked(Settings.HeaderFirstPage);
    ctchkIncludePageNumbers->setChecked(Settings.IncludePageNumbers);
    ctchkShowBorder->setChecked(Settings.ShowBorder);
    ctchkIncludeTax->setChecked(Settings.IncludeTax);
    txtTaxLocation->setText(Settings.TaxLocation);
    ctneditTaxValue->setValue(double(Settings.TaxValue));
    ctchkHeaderFontBold->setChecked(Settings.HeaderFontBold);
    ctchkHeaderFontItalic->setChecked(Settings.HeaderFontItalic);
    ctchkFontBold->setChecked(Settings.FontBold);
    ctchkFontItalic->setChecked(Settings.FontItalic);
    for (auto it = ctchkColumns.begin(); it != ctchkColumns.end(); ++it)
        it.value()->setChecked(Settings.Columns[size_t(it.key())] != 0);
    SetSwatch(picHeaderTextColor, Settings.HeaderTextColor);
    SetSwatch(picTextColor, Settings.TextColor);
    SetSwatch(picTotalsColor, Settings.TotalsColor);
    EnableColumnSettings(Settings.ReportType == 1);
    m_filling = false;
}

void frmReports::EnableColumnSettings(bool on)
{
    lblColumns->setEnabled(on);
    for (QCheckBox *box : ctchkColumns)
        box->setEnabled(on);
}

void frmReports::ShowPaperInfo()
{
    lblPaperInfo->setText(ReportPaperInfoText(Settings.Paper));
}

void frmReports::ChangePaper()
{
    PageInfo paper = Settings.Paper;
    // The paper is edited on a copy; when the hook returns false the stored paper stays as it was.
    if (!CallHook(ReportPaperDialogSlot(), this, CurrentProjectInfo().MEASUREMENTSCALE, paper))
        return;
    paper.PRINTERNAME = paper.PRINTERNAME.trimmed();
    paper.PRINTERPORT = paper.PRINTERPORT.trimmed();
    paper.PAPERBINNAME = paper.PAPERBINNAME.trimmed();
    Settings.Paper = paper;
    ShowPaperInfo();
    RedrawReport();
    // After a new paper the whole page is zoomed to fit, not the view remembered for the old size.
    ZoomPreviewExtents();
}

// --- The page header ----------------------------------------------------------------------

void frmReports::UpdateHeaderButtons()
{
    // A header counts as set when its path is not blank, even if it failed to load.
    const bool set = !Settings.HeaderBlockPath.trimmed().isEmpty();
    ctcmdSelectHeader->setText(set ? QStringLiteral("Change Page Header...")
                                   : QStringLiteral("Select Page Header..."));
    // Editing needs the block; a header that failed to load can only be changed or removed.
    ctcmdEditHeader->setEnabled(set && !HeaderBlockName.isEmpty());
    ctcmdRemoveHeader->setEnabled(set);
    ctchkHeaderFirstPage->setEnabled(set);
    ShowHeaderName();
}

void frmReports::ShowHeaderName()
{
    const QString path = Settings.HeaderBlockPath.trimmed();
    if (path.isEmpty()) {
        lblHeaderName->setText(QStringLiteral("(Not Selected)"));
        return;
    }
    // The name shown is the file's complete base name in parentheses; "Top.Header.sbk" gives
    // "(Top.Header)".
    QString text = u'(' + QFileInfo(path).completeBaseName().trimmed() + u')';
    const QFontMetrics metrics(lblHeaderName->font());
    const int width = lblHeaderName->width();
    // A width of 0 means the label is not laid out yet, so nothing is cut; otherwise characters
    // are chopped until the text fits beside "...)", keeping at least one, e.g. "(Long...)".
    if (width > 0 && metrics.horizontalAdvance(text) > width) {
        const int room = width - metrics.horizontalAdvance(QStringLiteral("...)"));
        while (text.size() > 1 && metrics.horizontalAdvance(text) > room)
            text.chop(1);
        text += QStringLiteral("...)");
    }
    lblHeaderName->setText(text);
}

void frmReports::LoadStoredHeader()
{
    const QFileInfo file(Settings.HeaderBlockPath.trimmed());
    QString folder = file.absolutePath(), name = file.fileName(), fullPath;
    engine::Document &preview = *m_preview;
    const int before = preview.Figures().count();
    // The stored file is loaded without a dialog into the preview; the block it brings stays in
    // the preview while the single reference figure it adds is read and deleted.
    const ErrorResult r =
        LoadSmartBlockFile(preview, nullptr, nullptr, QString(), folder, name, QStringLiteral("0"),
                           0, 0, QString(), 1, false, fullPath, false);
    // The load counts as good only when it succeeds and adds exactly one figure.
    HeaderLoadFailed = !r.ok() || preview.Figures().count() != before + 1;
    if (HeaderLoadFailed) {
        // On failure the path is kept, so the header can still be changed or removed but not
        // edited.
        HeaderBlockName.clear();
    } else {
        engine::Figure *reference = preview.Figures().item(preview.Figures().count() - 1);
        // The description is field 13 of the reference's comma-separated label.
        HeaderDescription = GetDelimitedField(reference->Label(), 13, QStringLiteral(","));
        if (auto *insert = engine::figure_cast<engine::InsertFigure>(reference))
            HeaderBlockName = insert->BlockName();
        preview.DeleteFigure(reference);
    }
    UpdateHeaderButtons();
}

void frmReports::SelectPageHeader()
{
    QString folder = ::Settings().SmartBlockFolder, name, fullPath;
    engine::Document &preview = *m_preview;
    const int before = preview.Figures().count();
    // The dialog updates folder, name and fullPath; the folder is kept for the next dialog even
    // when nothing was chosen.
    const ErrorResult r = LoadSmartBlockFile(
        preview, nullptr, this, QStringLiteral("Insert A Smart Block Header"), folder, name,
        QStringLiteral("0"), 0, 0, QString(), 1, true, fullPath, true);
    ::Settings().SmartBlockFolder = folder;
    if (r.ok() && preview.Figures().count() == before + 1) {
        engine::Figure *reference = preview.Figures().item(preview.Figures().count() - 1);
        const auto *insert = engine::figure_cast<engine::InsertFigure>(reference);
        const QString block = insert ? insert->BlockName() : QString();
        // The new header's own description, never the one of the header it replaces.
        HeaderDescription = GetDelimitedField(reference->Label(), 13, QStringLiteral(","));
        preview.DeleteFigure(reference);
        // The old block is deleted only when its name differs from the new one, so choosing the
        // same header again keeps its block.
        if (!HeaderBlockName.isEmpty() && HeaderBlockName != block)
            preview.Blocks().Delete(HeaderBlockName);
        Settings.HeaderBlockPath = fullPath.trimmed();
        HeaderBlockName = block;
        HeaderLoadFailed = false;
        RedrawReport();
    }
    // The extents zoom and the button update run whether or not a header was chosen.
    ZoomPreviewExtents();
    UpdateHeaderButtons();
}

void frmReports::EditPageHeader()
{
    if (HeaderBlockName.isEmpty())
        return;
    frmBuildingBlockItemEditor editor(this);
    editor.Setup(*m_preview, HeaderBlockName, HeaderDescription);
    editor.exec();
    // A cancelled editor leaves the preview, the block and the path as they were.
    if (editor.PRV_Cancel)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // All figures are cleared before the rebuild; RedrawReport lays the pages out again.
    m_preview->Figures().clear();
    // The old block is deleted only when the editor returned a different name, ignoring case.
    if (!editor.PRV_RetBlockName.isEmpty() &&
        editor.PRV_RetBlockName.compare(HeaderBlockName, Qt::CaseInsensitive) != 0)
        m_preview->Blocks().Delete(HeaderBlockName);
    // The returned name is taken even when it is empty; UpdateHeaderButtons then disables Edit.
    HeaderBlockName = editor.PRV_RetBlockName;
    if (!editor.PRV_RetNewSavePath.trimmed().isEmpty())
        Settings.HeaderBlockPath = editor.PRV_RetNewSavePath.trimmed();
    RedrawReport();
    QApplication::restoreOverrideCursor();
    UpdateHeaderButtons();
}

void frmReports::RemovePageHeader()
{
    // The figures are cleared and the block deleted only when a header block is loaded; the path
    // and flags are cleared in every case.
    if (!HeaderBlockName.isEmpty())
        m_preview->Figures().clear(), m_preview->Blocks().Delete(HeaderBlockName);
    HeaderBlockName.clear();
    Settings.HeaderBlockPath.clear();
    HeaderLoadFailed = false;
    UpdateHeaderButtons();
    RedrawReport();
    ZoomPreviewExtents();
}
