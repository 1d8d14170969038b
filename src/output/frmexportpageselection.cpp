// The export dialog: panels, settings with their limits, the Export button's rule with its
// visible reasons, base-name and new-folder checks, Escape, and the export run.
#include "output/frmexportpageselection.h"

#include "core/colortable.h"
#include "core/fileio.h"
#include "core/inputdialogs.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/updatecheck.h"
#include "document/project.h"
#include "output/exportrun.h"
#include "output/pageselectiongrid.h"
#include "platform/helper/klvdll.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString PdfSection = QStringLiteral("PDF Export Settings");
const QString ExportSection = QStringLiteral("Export Settings");
// The position of each name is its bit in AllowedImageFormats: bit 0 is BMP, bit 6 is TIF.
const char *const FormatNames[] = {"BMP", "EMF", "GIF", "JPG", "PNG", "TGA", "TIF"};

int readNumber(const QString &section, const QString &name, int fallback)
{
    return ReadRegistryInteger(section, name, fallback);
}

// The label is red and starts hidden. EnableExportCommand shows it while its rule is not met.
QLabel *warningLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 50, 50));
    label->setPalette(palette);
    label->hide();
    return label;
}

// This is the default for the Creator box when the PDF settings hold none, made from the major,
// minor and revision numbers of the release.
QString programCreator()
{
    const ReleaseVersion v = ProgramReleaseVersion();
    return QStringLiteral("Kelvane v%1.%2.%3").arg(v.Major).arg(v.Minor).arg(v.Revision);
}

} // namespace

// Only bits 0 to 6 are read; higher bits are ignored. Example: 17 (bits 0 and 4) gives BMP and
// PNG, in table order. A value of 0 gives an empty list.
QStringList AllowedImageFormats(int32_t allowedBits)
{
    QStringList formats;
    for (int bit = 0; bit < 7; ++bit)
        if (allowedBits & (1 << bit))
            formats << QString::fromLatin1(FormatNames[bit]);
    return formats;
}

frmExportPageSelection::frmExportPageSelection(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setMinimumWidth(13905 / 15);
    auto *outer = new QVBoxLayout(this);

    // The option strip: four buttons, the sum caption, the progress box.
    auto *strip = new QHBoxLayout;
    // The group is exclusive, so exactly one of the four option buttons stays checked. Its id, 0
    // to 3, reaches ChooseOption.
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < 4; ++i) {
        ctOption1[size_t(i)] = new QPushButton(this);
        ctOption1[size_t(i)]->setCheckable(true);
        ctOption1[size_t(i)]->setObjectName(QStringLiteral("ctOption1_%1").arg(i));
        group->addButton(ctOption1[size_t(i)], i);
        strip->addWidget(ctOption1[size_t(i)]);
    }
    ctOption1[0]->setText(QStringLiteral("Select Pages"));
    ctOption1[3]->setText(QStringLiteral("ZIP File Settings"));
    connect(group, &QButtonGroup::idClicked, this, &frmExportPageSelection::ChooseOption);
    strip->addStretch(1);
    // The progress box stays hidden until InitExportProgress shows it at the start of a page's
    // writing.
    picProgressBar = new QWidget(this);
    auto *progressLayout = new QHBoxLayout(picProgressBar);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    lblProgressCaption = new QLabel(picProgressBar);
    SonicProBar1 = new QProgressBar(picProgressBar);
    SonicProBar1->setRange(0, 100);
    progressLayout->addWidget(lblProgressCaption);
    progressLayout->addWidget(SonicProBar1);
    picProgressBar->hide();
    strip->addWidget(picProgressBar);
    outer->addLayout(strip);

    picDisplay = new QStackedWidget(this);
    // Panel 0: the grid, its preview and "Open Folder".
    auto *pages = new QWidget(picDisplay);
    auto *pagesLayout = new QVBoxLayout(pages);
    PageSelectionGridOptions options;
    Grid = new PageSelectionGrid(options, pages);
    // The grid calls back whenever its selection changes, so the Export rule is checked again. It
    // asks fillPreview when a page needs to be drawn.
    Grid->MainCommandStateChanged = [this] { EnableExportCommand(); };
    Grid->FillPreview = [this](int32_t c, int32_t n) { fillPreview(c, n); };
    pagesLayout->addWidget(Grid, 1);
    ctcheckOpenFolder = new QCheckBox(
        QStringLiteral("Open The Folder That Contains The Exported Files When Finished Exporting"),
        pages);
    pagesLayout->addWidget(ctcheckOpenFolder);
    // At this point the strip holds the four buttons (0-3), the stretch (4) and the progress box
    // (5). Inserting at 5 puts the selection count after the stretch and before the progress box.
    strip->insertWidget(5, Grid->totalPagesSelectedLabel());
    picDisplay->addWidget(pages);
    // These stack indexes are the ones ChooseOption maps the option buttons to.
    picDisplay->addWidget(buildLocationPanel(0)); // 1: image location
    picDisplay->addWidget(buildPdfPanel());       // 2: PDF settings
    picDisplay->addWidget(buildLocationPanel(1)); // 3: PDF location
    picDisplay->addWidget(buildZipPanel());       // 4: ZIP
    outer->addWidget(picDisplay, 1);

    picSettingsWarning = new QWidget(this);
    picSettingsWarning->setFixedHeight(20);
    outer->addWidget(picSettingsWarning);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Command1[0] = new QPushButton(QStringLiteral("Export Selected Pages"), this);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    // Both buttons start disabled. EnableExportCommand enables Export; Cancel is enabled by the
    // wrapped grid callback below.
    for (QPushButton *b : Command1) {
        b->setEnabled(false);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->setSpacing(20);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    connect(Command1[0], &QPushButton::clicked, this,
            &frmExportPageSelection::ExportSelectedPagesClicked);
    connect(Command1[1], &QPushButton::clicked, this, &frmExportPageSelection::CancelClicked);

    ctOption1[0]->setChecked(true);
    picDisplay->setCurrentIndex(0);

    // The preview's background is white; its palette the program's.
    engine::DrawingView *preview = Grid->preview();
    preview->setBackgroundText(QStringLiteral("(255,255,255)"));

    // The Cancel button comes alive once the rows are built.
    const auto built = Grid->MainCommandStateChanged;
    // This wraps the callback set above and keeps a copy of it, so each change enables Cancel and
    // still checks the Export rule. Assigning without the copy would drop EnableExportCommand.
    Grid->MainCommandStateChanged = [this, built] {
        Command1[1]->setEnabled(true);
        built();
    };

    // During the run this lets pending key presses reach eventFilter, so an Escape typed while a
    // page is written sets the cancel flag.
    State.ProcessEvents = [] { QCoreApplication::processEvents(); };
    // The view size is read after ZoomExtents, so the grid keeps the size at which the whole page
    // is visible.
    State.ShowPreview = [this] {
        engine::DrawingView *view = Grid->preview();
        view->ZoomExtents();
        Grid->ExtentsViewSize = view->ViewSize();
        view->Redraw();
    };
    // The step argument is not used. The bar is reset to 0 for each new caption.
    State.InitExportProgress = [this](const QString &caption, double) {
        lblProgressCaption->setText(caption);
        SonicProBar1->setValue(0);
        picProgressBar->show();
        picProgressBar->raise();
        picProgressBar->repaint();
    };
    State.ShowExportProgress = [this](double value) {
        SonicProBar1->setValue(int(value));
        SonicProBar1->repaint();
    };
    // The filter is application-wide, so key presses to any child widget pass through eventFilter
    // first. The destructor removes it so the application never calls into a destroyed dialog.
    qApp->installEventFilter(this);
}

frmExportPageSelection::~frmExportPageSelection()
{
    qApp->removeEventFilter(this);
}

// Element 0 is the image location panel and element 1 the PDF one. Each has its own model, tree,
// folder, folder label and base-name box, indexed by `element`.
QWidget *frmExportPageSelection::buildLocationPanel(int element)
{
    auto *panel = new QWidget(picDisplay);
    auto *layout = new QGridLayout(panel);
    m_model[size_t(element)] = new QFileSystemModel(panel);
    m_model[size_t(element)]->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model[size_t(element)]->setRootPath(QDir::rootPath());
    QTreeView *tree = new QTreeView(panel);
    tree->setModel(m_model[size_t(element)]);
    // Only the name column is kept. The model is filtered to folders without "." and "..", so only
    // folders can be picked.
    for (int column = 1; column < 4; ++column)
        tree->hideColumn(column);
    tree->setHeaderHidden(true);
    tree->setObjectName(QStringLiteral("dir1_%1").arg(element));
    dir1[size_t(element)] = tree;
    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, element](const QModelIndex &index) {
                // An invalid index leaves the stored folder as it was, but the Export rule is
                // still checked again.
                if (index.isValid()) {
                    m_folder[size_t(element)] = m_model[size_t(element)]->filePath(index);
                    lblFolder[size_t(element)]->setText(
                        QDir::toNativeSeparators(m_folder[size_t(element)]));
                }
                EnableExportCommand();
            });
    lblFolder[size_t(element)] = new QLabel(panel);
    layout->addWidget(new QLabel(QStringLiteral("Folder:"), panel), 0, 0);
    layout->addWidget(lblFolder[size_t(element)], 0, 1, 1, 2);
    layout->addWidget(tree, 1, 0, 1, 3);
    auto *create = new QPushButton(QStringLiteral("Create New Folder..."), panel);
    connect(create, &QPushButton::clicked, this, &frmExportPageSelection::CreateNewFolder);
    (element == 0 ? ctcmdCreateNewFolder : ctcmdPDFCreateNewFolder) = create;
    layout->addWidget(create, 2, 0);
    layout->addWidget(new QLabel(QStringLiteral("Base Name:"), panel), 3, 0);
    auto *base = new QLineEdit(panel);
    base->setMaxLength(100);
    base->setObjectName(QStringLiteral("txtBaseFileName_%1").arg(element));
    base->setToolTip(QStringLiteral(
        "Export file names are a combination of the base name, document type and page number. "
        "Example: Kitchen_Floorplan1"));
    txtBaseFileName[size_t(element)] = base;
    connect(base, &QLineEdit::textChanged, this, [this, element] { baseNameChanged(element); });
    layout->addWidget(base, 3, 1);
    // Element 0 uses warning 1 and element 1 uses warning 2, the indexes EnableExportCommand shows
    // for a missing base name of an image or a PDF export.
    const int warning = element == 0 ? 1 : 2;
    lblSettingsWarning[size_t(warning)] =
        warningLabel(QStringLiteral("<-- Enter a base file name (without an extension)."), panel);
    layout->addWidget(lblSettingsWarning[size_t(warning)], 3, 2);
    if (element == 0) {
        layout->addWidget(new QLabel(QStringLiteral("File Format:"), panel), 4, 0);
        ctCombo1 = new QComboBox(panel);
        connect(ctCombo1, &QComboBox::currentTextChanged, this, [this](const QString &text) {
            // An empty text, as the combo gives while it is cleared, keeps the previous extension.
            if (!text.isEmpty())
                ExportFileExtension = text;
            EnableExportCommand();
        });
        layout->addWidget(ctCombo1, 4, 1);
        lblSettingsWarning[6] = warningLabel(QStringLiteral("<-- Select a format."), panel);
        layout->addWidget(lblSettingsWarning[6], 4, 2);
    }
    layout->setColumnStretch(1, 1);
    return panel;
}

QWidget *frmExportPageSelection::buildPdfPanel()
{
    // The writer does not encrypt, so no password, permission or encryption controls are
    // offered: they would promise a protection the file does not have.
    auto *panel = new QWidget(picDisplay);
    auto *form = new QFormLayout(panel);
    // Each box is limited to 100 characters and gets an object name, then is added as a captioned
    // form row.
    auto box = [panel, form](const QString &caption, const QString &name) {
        auto *edit = new QLineEdit(panel);
        edit->setMaxLength(100);
        edit->setObjectName(name);
        form->addRow(caption, edit);
        return edit;
    };
    txtTitle = box(QStringLiteral("Title:"), QStringLiteral("txtTitle"));
    txtAuthor = box(QStringLiteral("Author:"), QStringLiteral("txtAuthor"));
    txtSubject = box(QStringLiteral("Subject:"), QStringLiteral("txtSubject"));
    txtKeywords = box(QStringLiteral("Keywords:"), QStringLiteral("txtKeywords"));
    txtCreator = box(QStringLiteral("Creator:"), QStringLiteral("txtCreator"));
    txtProducer = box(QStringLiteral("Producer:"), QStringLiteral("txtProducer"));
    ctchkEmbedFonts = new QCheckBox(panel);
    form->addRow(QStringLiteral("Embed Fonts:"), ctchkEmbedFonts);
    return panel;
}

QWidget *frmExportPageSelection::buildZipPanel()
{
    auto *panel = new QWidget(picDisplay);
    auto *layout = new QVBoxLayout(panel);
    ctoptCompressType[0] = new QRadioButton(QStringLiteral("Do Not Create A ZIP File"), panel);
    ctoptCompressType[1] =
        new QRadioButton(QStringLiteral("Create A ZIP File From The Exported Documents"), panel);
    ctcheckDeleteFiles = new QCheckBox(
        QStringLiteral(
            "Delete The Individual Exported Documents After They Have Been Added To The ZIP File"),
        panel);
    for (QRadioButton *option : ctoptCompressType) {
        layout->addWidget(option);
        // Both buttons are connected, so whichever one changes, the delete box follows the state
        // of "Create".
        connect(option, &QRadioButton::toggled, this,
                [this] { ctcheckDeleteFiles->setEnabled(ctoptCompressType[1]->isChecked()); });
    }
    layout->addWidget(ctcheckDeleteFiles);
    layout->addStretch(1);
    ctoptCompressType[0]->setChecked(true);
    ctcheckDeleteFiles->setEnabled(false);
    return panel;
}

void frmExportPageSelection::Setup(int32_t exportType, const QString &baseFileName,
                                   int32_t allowedFormats)
{
    ExportType = exportType;
    State.ExportType = exportType;
    // The PDF export uses location panel element 1 and the image export element 0. Every
    // base-name, folder and warning lookup below goes through this index.
    LocationPanelIndex = exportType == 1 ? 1 : 0;
    if (exportType == 1) {
        setWindowTitle(QStringLiteral("  Export To PDF"));
        ctOption1[1]->setText(QStringLiteral("PDF Settings"));
        ctOption1[2]->setText(QStringLiteral("File Location"));
        ctOption1[2]->show();
        txtAuthor->setText(
            ReadRegistryValue(PdfSection, QStringLiteral("Author"), QString()).trimmed());
        txtTitle->setText(
            ReadRegistryValue(PdfSection, QStringLiteral("Title"), QString()).trimmed());
        txtSubject->setText(
            ReadRegistryValue(PdfSection, QStringLiteral("Subject"), QString()).trimmed());
        txtKeywords->setText(
            ReadRegistryValue(PdfSection, QStringLiteral("Keywords"), QString()).trimmed());
        txtCreator->setText(
            ReadRegistryValue(PdfSection, QStringLiteral("Creator"), programCreator()).trimmed());
        txtProducer->setText(ReadRegistryValue(PdfSection, QStringLiteral("Producer"),
                                               QStringLiteral("Tarvik Software, Inc"))
                                 .trimmed());
        // The stored number is clamped to 0..1 before it is compared: 5 becomes 1 and checks the
        // box, while -3 becomes 0 and leaves it clear.
        ctchkEmbedFonts->setChecked(
            std::clamp(readNumber(PdfSection, QStringLiteral("Embed Fonts"), 0), 0, 1) == 1);
        ExportFileExtension = QStringLiteral("PDF");
    } else {
        setWindowTitle(QStringLiteral("  Export To Image"));
        ctOption1[1]->setText(QStringLiteral("File Location"));
        ctOption1[2]->hide();
        const QStringList formats = AllowedImageFormats(allowedFormats);
        // Signals stay blocked while the list is refilled, so the combo's currentTextChanged
        // handler neither changes ExportFileExtension nor runs the rule in mid-refill.
        ctCombo1->blockSignals(true);
        ctCombo1->clear();
        ctCombo1->addItems(formats);
        ExportFileExtension =
            ReadRegistryValue(ExportSection, QStringLiteral("Image Format"), QString()).trimmed();
        // The stored format is matched ignoring case and replaced by the list's own spelling, so
        // "png" becomes "PNG". A missing or unlisted format falls back to the first one allowed.
        // With no formats, the index is -1 and the combo stays empty, so warning 6 shows and
        // Export stays off.
        bool listed = false;
        for (const QString &f : formats)
            if (f.compare(ExportFileExtension, Qt::CaseInsensitive) == 0) {
                listed = true;
                ExportFileExtension = f;
            }
        if ((ExportFileExtension.isEmpty() || !listed) && !formats.isEmpty())
            ExportFileExtension = formats.first();
        ctCombo1->setCurrentIndex(int(formats.indexOf(ExportFileExtension)));
        ctCombo1->blockSignals(false);
        // Stored values are clamped: an image height of 5000 becomes 4000 and 10 becomes 25; a
        // quality of 0 becomes 1.
        ImageHeight =
            std::clamp(readNumber(ExportSection, QStringLiteral("Image Height"), 2000), 25, 4000);
        ImageQuality =
            std::clamp(readNumber(ExportSection, QStringLiteral("Image Quality"), 75), 1, 100);
    }
    State.ImageHeight = ImageHeight;
    State.ImageQuality = ImageQuality;
    // Any stored value of 1 or more picks "Create A ZIP File"; anything else picks the other
    // button.
    ctoptCompressType[readNumber(ExportSection, QStringLiteral("Create Zip File"), 0) >= 1 ? 1 : 0]
        ->setChecked(true);
    ctcheckOpenFolder->setChecked(
        std::clamp(readNumber(ExportSection, QStringLiteral("Open Folder"), 0), 0, 1) == 1);
    ctcheckDeleteFiles->setChecked(
        readNumber(ExportSection, QStringLiteral("Delete Export Files"), 0) >= 1);
    // This is set explicitly because checking a button that is already checked emits no toggled
    // signal.
    ctcheckDeleteFiles->setEnabled(ctoptCompressType[1]->isChecked());

    // The name is cut at its first dot and then reduced to the file's own name:
    // "C:/jobs/Kitchen.prj" becomes "C:/jobs/Kitchen" and then "Kitchen".
    const int dot = int(baseFileName.indexOf(QLatin1Char('.')));
    QString base = dot >= 0 ? baseFileName.left(dot) : baseFileName;
    // A project file name is a path: its base name is the file's own name.
    base = QFileInfo(base).fileName().trimmed();
    if (QFileInfo(baseFileName).fileName().startsWith(QLatin1Char('.')))
        base.clear();
    txtBaseFileName[size_t(LocationPanelIndex)]->setText(base);
    // This is called directly because setText emits textChanged only when the text actually
    // changes. Invalid characters are still removed and the rule is checked even then.
    baseNameChanged(LocationPanelIndex);
    // The folder of the last export, else the Documents folder: never the file system's root
    // with nothing chosen.
    if (!setFolder(LocationPanelIndex, Settings().ExportFolder))
        setFolder(LocationPanelIndex, GETSPECIALFOLDERLOCATION(SpecialFolder::UserDocuments));

    // The state copies the preview's palette only after SetVectorDrawPalette has run on it, so
    // written pages use the same colours as the preview.
    ViewPalette palette(*Grid->preview());
    SetVectorDrawPalette(palette);
    Grid->preview()->setBackgroundText(QStringLiteral("(255,255,255)"));
    State.palette = Grid->preview()->enginePalette();
    EnableExportCommand();
}

// A blank path or one that is not a folder returns false and changes nothing, which lets Setup
// fall back to the Documents folder. Masking `element` with 1 keeps the index at 0 or 1.
bool frmExportPageSelection::setFolder(int element, const QString &path)
{
    if (path.trimmed().isEmpty() || !IsFolder(path))
        return false;
    const QString clean = QDir::cleanPath(path);
    m_folder[size_t(element & 1)] = clean;
    lblFolder[size_t(element & 1)]->setText(QDir::toNativeSeparators(clean));
    const QModelIndex index = m_model[size_t(element & 1)]->index(clean);
    dir1[size_t(element & 1)]->setCurrentIndex(index);
    dir1[size_t(element & 1)]->scrollTo(index);
    m_folder[size_t(element & 1)] = clean;
    return true;
}

// The clamp only limits which button is checked. The panel map is: 0 to 0; 1 to 2 for a PDF export
// and 1 for an image; 2 to 3; 3 to 4; any other value shows panel 0.
void frmExportPageSelection::ChooseOption(int option)
{
    ctOption1[size_t(std::clamp(option, 0, 3))]->setChecked(true);
    int panel = 0;
    if (option == 1)
        panel = ExportType == 1 ? 2 : 1;
    else if (option == 2)
        panel = 3;
    else if (option == 3)
        panel = 4;
    picDisplay->setCurrentIndex(panel);
}

// Export is enabled only when all of these hold: the base name is not blank, the folder exists, at
// least one page is selected, an image export has a format chosen, and no run is going. Only the
// base-name and format reasons get a visible warning.
void frmExportPageSelection::EnableExportCommand()
{
    int32_t selected = 0;
    for (int32_t c = FirstPageCategory; c <= LastPageCategory; ++c)
        selected += GETTOTALBITSSET(DocumentPageInfo()[size_t(c)].EXPORTSELECTIONBITS, 0);
    const bool named = !txtBaseFileName[size_t(LocationPanelIndex)]->text().trimmed().isEmpty();
    bool rule = true;
    if (ExportType == 1) {
        lblSettingsWarning[2]->setVisible(!named);
    } else {
        lblSettingsWarning[1]->setVisible(!named);
        const bool chosen = ctCombo1->currentIndex() >= 0;
        lblSettingsWarning[6]->setVisible(!chosen);
        rule = chosen;
    }
    // The files need a folder to go to.
    const bool located = IsFolder(folder(LocationPanelIndex));
    Command1[0]->setEnabled(named && located && selected > 0 && rule && !m_running);
}

void frmExportPageSelection::baseNameChanged(int element)
{
    // box->setText below emits textChanged, which calls this method again. The flag ends that
    // nested call at once, so the message shows only once.
    if (BaseNameBusy)
        return;
    BaseNameBusy = true;
    QLineEdit *box = txtBaseFileName[size_t(element)];
    const QString invalid = GETFOLDERNAMEINVALIDCHARACTERS();
    QString cleaned;
    // Every character found in the invalid set is dropped and the rest keep their order. If '?' is
    // in the set, "A?B" becomes "AB".
    for (QChar c : box->text())
        if (!invalid.contains(c))
            cleaned.append(c);
    if (cleaned != box->text()) {
        ShowMessage(QStringLiteral("One or more invalid file name characters will be removed.") +
                        QStringLiteral("\n\n") +
                        QStringLiteral("File names cannot contain the characters ") + invalid,
                    MsgFlags::Information, QStringLiteral("Invalid Characters"));
        box->setText(cleaned);
    }
    BaseNameBusy = false;
    EnableExportCommand();
}

void frmExportPageSelection::CreateNewFolder()
{
    frmTextInput input(this);
    input.Setup(QStringLiteral("New Folder"), 0, QStringLiteral("Folder Name:"), QString(), 0, 1,
                true, GETFOLDERNAMEINVALIDCHARACTERS(), 200, 0, 0, true, 0);
    // PRV_Canceled is checked before the text is used, so a cancelled input creates nothing.
    input.exec();
    if (input.PRV_Canceled)
        return;
    const QString name = input.Text1->text();
    if (name.startsWith(QLatin1Char('.'))) {
        ShowMessage(QStringLiteral("Folder names cannot begin with a period."),
                    MsgFlags::Information, QStringLiteral("Folder Name"));
        return;
    }
    // The new folder is made inside the folder currently chosen on the active location panel. The
    // chosen folder itself is left as it was.
    const QString path = JoinPath(folder(LocationPanelIndex), name);
    if (IsFolder(path)) {
        ShowMessage(QStringLiteral("The folder '") + name + QStringLiteral("' already exists."),
                    MsgFlags::Information, QStringLiteral("Folder Already Exists"));
        return;
    }
    const ErrorResult made = CreateFolderIfMissing(path);
    if (!made.ok())
        ShowMessage(
            QStringLiteral("The following error occurred while trying to create the new folder: ") +
                QStringLiteral("\n\n") + made.ErrorText,
            MsgFlags::Exclamation, QStringLiteral("Folder Creation Error"));
}

// The page is built with `write` false into the preview's own document. The name is passed only as
// BuildExportPage requires, and any failure text is dropped.
void frmExportPageSelection::fillPreview(int32_t category, int32_t page)
{
    const QString base = txtBaseFileName[size_t(LocationPanelIndex)]->text();
    QString failure;
    BuildExportPage(State, Grid->preview()->document(), false, category, page,
                    folder(LocationPanelIndex),
                    ExportFileNameOf(base, category, page, ExportFileExtension), failure);
}

void frmExportPageSelection::SaveExportSettings()
{
    // Any command running in the preview is cancelled before the settings are stored.
    Grid->preview()->CancelCommand();
    if (ExportType == 1) {
        WriteRegistryValue(PdfSection, QStringLiteral("Author"), txtAuthor->text().trimmed());
        WriteRegistryValue(PdfSection, QStringLiteral("Title"), txtTitle->text().trimmed());
        WriteRegistryValue(PdfSection, QStringLiteral("Subject"), txtSubject->text().trimmed());
        WriteRegistryValue(PdfSection, QStringLiteral("Keywords"), txtKeywords->text().trimmed());
        WriteRegistryValue(PdfSection, QStringLiteral("Creator"), txtCreator->text().trimmed());
        WriteRegistryValue(PdfSection, QStringLiteral("Producer"), txtProducer->text().trimmed());
        // Passwords are never kept: one stored in clear by an older version is blanked.
        for (const QString &secret :
             {QStringLiteral("Master Password"), QStringLiteral("User Password")})
            if (!ReadRegistryValue(PdfSection, secret, QString()).isEmpty())
                WriteRegistryValue(PdfSection, secret, QString());
        WriteRegistryValue(PdfSection, QStringLiteral("Embed Fonts"),
                           ctchkEmbedFonts->isChecked() ? QStringLiteral("1")
                                                        : QStringLiteral("0"));
    } else {
        WriteRegistryValue(ExportSection, QStringLiteral("Image Format"), ExportFileExtension);
        WriteRegistryValue(ExportSection, QStringLiteral("Image Height"),
                           QString::number(ImageHeight));
        WriteRegistryValue(ExportSection, QStringLiteral("Image Quality"),
                           QString::number(ImageQuality));
    }
    WriteRegistryValue(ExportSection, QStringLiteral("Create Zip File"),
                       ctoptCompressType[1]->isChecked() ? QStringLiteral("1")
                                                         : QStringLiteral("0"));
    WriteRegistryValue(ExportSection, QStringLiteral("Open Folder"),
                       ctcheckOpenFolder->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    WriteRegistryValue(ExportSection, QStringLiteral("Delete Export Files"),
                       ctcheckDeleteFiles->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// The guard matters because processEvents during the run can deliver another click.
void frmExportPageSelection::ExportSelectedPagesClicked()
{
    if (m_running)
        return;
    const QString base = txtBaseFileName[size_t(LocationPanelIndex)]->text();
    const QString dir = folder(LocationPanelIndex);
    QStringList names;
    const int32_t n = ListExportFilesToOverwrite(dir, base, ExportFileExtension, names);
    // The question is asked only when some target file already exists. Any answer but Yes returns
    // before the folder or the settings are saved.
    if (n != 0 && ShowMessage(OverwriteQuestionText(names), MsgFlags::YesNo | MsgFlags::Question,
                              QStringLiteral("Overwrite Files")) != MsgResult::Yes)
        return;
    Settings().ExportFolder = dir;
    SaveExportSettings();
    // Only an Escape typed during this run cancels it.
    State.EscapeKeyPressed = false;
    State.ImageHeight = ImageHeight;
    State.ImageQuality = ImageQuality;
    // While m_running is set, reject and closeEvent refuse to close the dialog, and the Export
    // rule keeps the button off.
    m_running = true;
    Command1[0]->setEnabled(false);
    ExportRunChoices choices;
    choices.Folder = dir;
    choices.BaseName = base;
    choices.Extension = ExportFileExtension;
    choices.CreateZip = ctoptCompressType[1]->isChecked();
    choices.DeleteFiles = ctcheckDeleteFiles->isChecked();
    choices.OpenFolder = ctcheckOpenFolder->isChecked();
    ExportSelectedPages(State, Grid->preview()->document(), choices);
    m_running = false;
    // The dialog is accepted after every run, whatever its outcome; the closing message has
    // already been shown by ExportSelectedPages.
    accept();
}

void frmExportPageSelection::CancelClicked()
{
    if (m_running) {
        // A page is being written: stop the run at its next check; the dialog closes after it.
        State.EscapeKeyPressed = true;
        return;
    }
    // close() goes through closeEvent, which stores the settings.
    close();
}

void frmExportPageSelection::reject()
{
    // Escape is the writer's cancel key, not the dialog's.
    if (m_running)
        return;
    QDialog::reject();
}

void frmExportPageSelection::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        // While a run is going, a close request becomes a cancel request and the window stays
        // open.
        State.EscapeKeyPressed = true;
        event->ignore();
        return;
    }
    // The flag keeps the settings from being written a second time if another close event arrives.
    if (!m_settingsSaved) {
        SaveExportSettings();
        m_settingsSaved = true;
    }
    QDialog::closeEvent(event);
}

bool frmExportPageSelection::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    // Only key presses aimed at this dialog or one of its child widgets are handled. Everything
    // else passes on untouched.
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Escape) {
        State.EscapeKeyPressed = true;
        return true; // Escape never closes the dialog
    }
    // Any key that produces text clears a pending Escape. In a base-name box, a character from the
    // invalid set is dropped before it reaches the box; pasted text is still cleaned by
    // baseNameChanged.
    if (!key->text().isEmpty()) {
        State.EscapeKeyPressed = false;
        for (QLineEdit *base : txtBaseFileName)
            if (watched == base && GETFOLDERNAMEINVALIDCHARACTERS().contains(key->text()))
                return true; // refused
    }
    return QDialog::eventFilter(watched, event);
}
