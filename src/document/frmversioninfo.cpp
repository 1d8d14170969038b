// The owner information and access level window, and the Owner Information command.
#include "document/frmversioninfo.h"

#include "core/colortable.h"
#include "core/filefilters.h"
#include "core/fileio.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "document/projectdocument.h"
#include "document/versioninfo.h"
#include "platform/helper/klvdll.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Twip measurements are divided by this to get pixels; e.g. AreaLeft is 240 / 15 = 16 pixels.
constexpr int TwipsPerPixel = 15;
constexpr int AreaLeft = 240 / TwipsPerPixel;
constexpr int AreaTop = 255 / TwipsPerPixel;
constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 28;
constexpr int LogoWidth = 250; // the scratch picture a new logo is fitted into
constexpr int LogoHeight = 150;

// The labels, the lengths and the constructor's targets array are parallel: entry i of each
// belongs to the same owner box.
const char *const OwnerLabels[11] = {
    "Owner Name:",         "Owner Company:",  "Owner Adress 1:", "Owner Adress 2:",
    "Owner Adress 3:",     "Owner Adress 4:", "Owner Phone:",    "Owner E-Mail Address:",
    "Owner WEB Site URL:", "Designer Name:",  "Design Date:"};
const int OwnerLengths[11] = {70, 70, 70, 70, 70, 70, 30, 255, 255, 70, 25};

// The filter name is updated through its reference argument, but it is written back to settings
// only when a file was chosen, so cancelling keeps the earlier filter.
QString DefaultChooser()
{
    // No current image, the logo folder, no PDF; the last chosen picture type comes first.
    const QString filter = GetPictureFileFilter(true);
    const QString pattern =
        GetFilterPattern(GetFilterIndexByName(Settings().ImageBrowseFilter, filter), filter);
    QString filterName = Settings().ImageBrowseFilter;
    const QString file =
        ChooseImageFile(QString(), Settings().LogoFolder, false, pattern, filterName);
    if (!file.isEmpty())
        Settings().ImageBrowseFilter = filterName;
    return file;
}

} // namespace

// One function object shared by every window, returned by reference so that it can be replaced.
// BrowseForImage calls whatever it holds, and an empty one makes browsing do nothing.
std::function<QString()> &frmVersionInfo::ChooseLogoFileOverride()
{
    static std::function<QString()> chooser = DefaultChooser;
    return chooser;
}

// Builds all four areas (owner info, edit, print and export access) at once, all hidden; Setup
// shows the one for its mode. Each control writes straight into its PRV_ field as it changes, so
// the fields already hold the user's choices when OK is pressed.
frmVersionInfo::frmVersionInfo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVersionInfo"));
    setModal(true);

    picOwner = new QFrame(this);
    picOwner->setObjectName(QStringLiteral("picOwner"));
    QString *targets[11] = {&PRV_Name,     &PRV_Company,      &PRV_Address1,  &PRV_Address2,
                            &PRV_Address3, &PRV_Address4,     &PRV_Phone,     &PRV_EMail,
                            &PRV_URL,      &PRV_DesignerName, &PRV_DesignDate};
    for (int i = 0; i < 11; ++i) {
        auto *label = new QLabel(QString::fromLatin1(OwnerLabels[i]), picOwner);
        label->setGeometry(0, i * 30 + 4, 150, 20);
        txtOwner[i] = new QLineEdit(picOwner);
        txtOwner[i]->setObjectName(QStringLiteral("txtOwner%1").arg(i));
        txtOwner[i]->setMaxLength(OwnerLengths[i]);
        txtOwner[i]->setGeometry(155, i * 30, 420, 24);
        txtOwner[i]->installEventFilter(this);
        QString *target = targets[i];
        // Each box mirrors its text into its field on every change, including the setText calls
        // made by Setup.
        connect(txtOwner[i], &QLineEdit::textChanged, this,
                [target](const QString &t) { *target = t; });
    }
    auto *logoLabel = new QLabel(QStringLiteral("Company Logo"), picOwner);
    logoLabel->setGeometry(0, 11 * 30 + 6, 150, 20);
    picLogoArea = new QFrame(picOwner);
    picLogoArea->setObjectName(QStringLiteral("picLogoArea"));
    picLogoArea->setFrameShape(QFrame::Box);
    picLogoArea->setGeometry(155, 11 * 30 + 6, LogoWidth + 4, LogoHeight + 4);
    imgLogo = new QLabel(picLogoArea);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->hide();
    cmdBrowseImage = new QPushButton(QStringLiteral("Browse For Image..."), picOwner);
    cmdBrowseImage->setGeometry(155 + LogoWidth + 14, 11 * 30 + 6, 150, ButtonHeight);
    cmdRemoveImage = new QPushButton(QStringLiteral("Remove Image..."), picOwner);
    cmdRemoveImage->setGeometry(155 + LogoWidth + 14, 11 * 30 + 40, 150, ButtonHeight);
    cmdRemoveImage->setEnabled(false);
    chkDisplayOnLoad = new QCheckBox(
        QStringLiteral("Display this information each time the project is loaded"), picOwner);
    chkDisplayOnLoad->setGeometry(0, 11 * 30 + LogoHeight + 16, 560, 24);
    connect(cmdBrowseImage, &QPushButton::clicked, this, &frmVersionInfo::BrowseForImage);
    connect(cmdRemoveImage, &QPushButton::clicked, this, &frmVersionInfo::RemoveImage);
    // Bit 0 of PRV_FlagBits is the display-on-load flag, and the other bits are left as they are.
    // This is connected to clicked, so Setup's setChecked does not pass through here; Setup sets
    // PRV_FlagBits itself.
    connect(chkDisplayOnLoad, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            SETBIT(PRV_FlagBits, 0);
        else
            CLEARBIT(PRV_FlagBits, 0);
    });
    picOwner->hide();

    // Creates an area with one radio button per caption, stacked 26 pixels apart. Radio buttons
    // that share a parent exclude each other, so each area holds a single choice.
    auto options = [this](QFrame *&area, const char *name, auto &buttons,
                          std::initializer_list<const char *> captions) {
        area = new QFrame(this);
        area->setObjectName(QString::fromLatin1(name));
        int i = 0;
        for (const char *c : captions) {
            buttons[size_t(i)] = new QRadioButton(QString::fromLatin1(c), area);
            buttons[size_t(i)]->setGeometry(0, i * 26, 260, 24);
            ++i;
        }
        area->hide();
    };
    options(picEditAccess, "picEditAccess", optEdit,
            {"No Display, No Editing", "Display, No Editing", "Display, Editing"});
    options(picPrintAccess, "picPrintAccess", optPrint,
            {"Do Not Allow Printing", "Allow Printing"});
    options(picExportAccess, "picExportAccess", optExport, {"All Types", "Selected Types", "None"});
    // The edit and print levels are the index of the checked button.
    for (int i = 0; i < 3; ++i)
        connect(optEdit[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                PRV_EditType = i;
        });
    for (int i = 0; i < 2; ++i)
        connect(optPrint[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                PRV_PrintType = i;
        });
    // Any export choice recomputes PRV_ExportType from all the buttons and boxes.
    for (QRadioButton *o : optExport)
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ExportOptionChosen();
        });
    lblImageFormats = new QLabel(QStringLiteral("Image Formats:"), picExportAccess);
    lblImageFormats->setGeometry(280, 0, 120, 20);
    lblPdf = new QLabel(QStringLiteral("PDF:"), picExportAccess);
    lblPdf->setGeometry(280, 56, 120, 20);
    // The index in this table is the bit in the export mask. Bits 7 and 8 have no box, so
    // chkFormat holds null there, and every loop over it checks for null.
    const char *formats[10] = {"BMP", "EMF", "GIF",   "JPG",   "PNG",
                               "TGA", "TIF", nullptr, nullptr, "PDF"};
    for (int bit = 0; bit < 10; ++bit) {
        if (!formats[bit])
            continue;
        chkFormat[size_t(bit)] = new QCheckBox(QString::fromLatin1(formats[bit]), picExportAccess);
        chkFormat[size_t(bit)]->setObjectName(QStringLiteral("chkFormat%1").arg(bit));
        // The image formats sit in one row, 52 pixels apart; the PDF box (bit 9) goes on its own
        // line under the PDF label.
        chkFormat[size_t(bit)]->setGeometry(bit == 9 ? 280 : 280 + bit * 52, bit == 9 ? 76 : 22, 52,
                                            24);
        // This is connected to clicked, not toggled, so Setup's setChecked calls do not change the
        // mask; ExportOptionChosen rebuilds it from the boxes instead.
        connect(chkFormat[size_t(bit)], &QCheckBox::clicked, this, [this, bit](bool on) {
            if (on)
                SETBIT(PRV_ExportType, bit);
            else
                CLEARBIT(PRV_ExportType, bit);
        });
    }
    // The format boxes start disabled; only the "Selected Types" choice enables them.
    EnableExportFormatBoxes(false);

    const char *captions[2] = {"OK", "Cancel"};
    for (int i = 0; i < 2; ++i) {
        cmdButton[size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdButton[size_t(i)]->setObjectName(QStringLiteral("cmdButton%1").arg(i));
        cmdButton[size_t(i)]->setAutoDefault(false);
    }
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { Finish(false); });
    connect(cmdButton[1], &QPushButton::clicked, this, &frmVersionInfo::reject);

    for (QWidget *w :
         {static_cast<QWidget *>(picOwner), static_cast<QWidget *>(picLogoArea),
          static_cast<QWidget *>(picEditAccess), static_cast<QWidget *>(picPrintAccess),
          static_cast<QWidget *>(picExportAccess)})
        SetControlColor(w, 0, QPalette::Window);
    SetControlColor(cmdBrowseImage, 12, QPalette::ButtonText);
    SetControlColor(cmdRemoveImage, 12, QPalette::ButtonText);
}

frmVersionInfo::~frmVersionInfo() = default;

// Short form for the access-level modes, with empty owner fields and no flag bits.
void frmVersionInfo::Setup(int32_t setup_type, int32_t access_level)
{
    Setup(setup_type, access_level, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, 0);
}

// setup_type 1 shows the owner info, 2 the editing level, 3 the printing level and 4 the export
// level; any other value shows no area. access_level is the current level for modes 2-4. Areas
// shown by an earlier call stay shown.
void frmVersionInfo::Setup(int32_t setup_type, int32_t access_level, const QString &owner_name,
                           const QString &company_name, const QString &address1,
                           const QString &address2, const QString &address3,
                           const QString &address4, const QString &phone_number,
                           const QString &email_address, const QString &web_url,
                           const QString &designer_name, const QString &design_date,
                           int32_t flag_bits)
{
    m_setupType = setup_type;
    m_accessLevel = access_level;
    switch (setup_type) {
    case 1: {
        setWindowTitle(QStringLiteral("Project Owner Information"));
        resize(9600 / TwipsPerPixel, 9300 / TwipsPerPixel);
        picOwner->move(AreaLeft, AreaTop);
        picOwner->show();
        const QString texts[11] = {owner_name, company_name,  address1,     address2,
                                   address3,   address4,      phone_number, email_address,
                                   web_url,    designer_name, design_date};
        for (int i = 0; i < 11; ++i)
            txtOwner[size_t(i)]->setText(texts[i].trimmed());
        PRV_FlagBits = flag_bits;
        chkDisplayOnLoad->setChecked(EXAMINEBIT(flag_bits, 0) != 0);
        QString logo;
        // The project's stored logo is extracted to a temporary file, shown and then deleted at
        // once, so only the pixmap in imgLogo remains. A nonzero result leaves no logo shown.
        if (ExtractOwnerLogoImage(logo) == 0) {
            ShowLogoImage(logo);
            DeleteFileProcedure(logo);
        }
        // Remove is enabled only when a logo picture is showing.
        cmdRemoveImage->setEnabled(!imgLogo->pixmap().isNull());
        break;
    }
    case 2:
        setWindowTitle(QStringLiteral("Editing Access Level"));
        resize(7800 / TwipsPerPixel, 3000 / TwipsPerPixel);
        picEditAccess->move(AreaLeft, AreaTop);
        picEditAccess->show();
        break;
    case 3:
        setWindowTitle(QStringLiteral("Printing Access Level"));
        resize(6000 / TwipsPerPixel, 3000 / TwipsPerPixel);
        picPrintAccess->move(AreaLeft, AreaTop);
        picPrintAccess->show();
        break;
    case 4:
        setWindowTitle(QStringLiteral("Exporting Access Level"));
        resize(9600 / TwipsPerPixel, 4800 / TwipsPerPixel);
        picExportAccess->move(AreaLeft, AreaTop);
        picExportAccess->show();
        break;
    default:
        break;
    }
    // The choosers start from the current level even before the window is shown.
    if (setup_type == 2 && access_level >= 0 && access_level <= 2) {
        optEdit[size_t(access_level)]->setChecked(true);
        PRV_EditType = access_level;
    } else if (setup_type == 3 && access_level >= 0 && access_level <= 1) {
        optPrint[size_t(access_level)]->setChecked(true);
        PRV_PrintType = access_level;
    } else if (setup_type == 4) {
        // The mode 4 level is -1 for all types, a positive mask of format bits for selected types,
        // and "None" for anything else. For example, 17 (bits 0 and 4) checks BMP and PNG and
        // selects "Selected Types", while 0 or -2 selects "None".
        if (access_level > 0)
            for (int bit = 0; bit < 10; ++bit)
                if (chkFormat[size_t(bit)])
                    chkFormat[size_t(bit)]->setChecked(EXAMINEBIT(access_level, bit) != 0);
        optExport[access_level == -1 ? 0 : (access_level > 0 ? 1 : 2)]->setChecked(true);
        // This is called directly because a button that is already checked emits no toggled, and
        // the boxes' setChecked fires no clicked. Without it PRV_ExportType would miss the bits
        // just set.
        ExportOptionChosen();
    }
}

// Focus is placed only on the first show; m_activated keeps later shows from moving it. Mode 4
// focuses "Selected Types" only for a positive mask.
void frmVersionInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    switch (m_setupType) {
    case 1:
        txtOwner[0]->setFocus();
        break;
    case 2:
        if (m_accessLevel >= 0 && m_accessLevel <= 2)
            optEdit[size_t(m_accessLevel)]->setFocus();
        break;
    case 3:
        if (m_accessLevel >= 0 && m_accessLevel <= 1)
            optPrint[size_t(m_accessLevel)]->setFocus();
        break;
    case 4:
        if (m_accessLevel > 0)
            optExport[1]->setFocus();
        break;
    default:
        break;
    }
}

// The access areas span the width minus their left offset on both sides and leave two button
// heights at the bottom. The buttons are centred 1.8 button heights above the bottom with a
// 20-pixel gap. For example, at 640 pixels wide OK starts at (640 - 180 - 20) / 2 = 220.
void frmVersionInfo::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    for (QFrame *area : {picEditAccess, picPrintAccess, picExportAccess})
        area->resize(w - 2 * area->x(), h - area->y() - 2 * ButtonHeight);
    picOwner->resize(w - 2 * AreaLeft, h - AreaTop - 2 * ButtonHeight);
    const int left = (w - 2 * ButtonWidth - 300 / TwipsPerPixel) / 2;
    const int top = h - (ButtonHeight * 18) / 10;
    cmdButton[0]->setGeometry(left, top, ButtonWidth, ButtonHeight);
    cmdButton[1]->setGeometry(left + ButtonWidth + 300 / TwipsPerPixel, top, ButtonWidth,
                              ButtonHeight);
}

// Handles owner boxes only. Focus selects the whole text, posted with a zero timer so that it runs
// after the box has handled the focus event. Enter moves to the next box, or clicks OK from the
// last one (Design Date), and is then swallowed.
bool frmVersionInfo::eventFilter(QObject *watched, QEvent *event)
{
    const auto it = std::find(txtOwner.begin(), txtOwner.end(), watched);
    if (it != txtOwner.end()) {
        QLineEdit *box = *it;
        if (event->type() == QEvent::FocusIn) {
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                const auto index = size_t(it - txtOwner.begin());
                if (index + 1 < txtOwner.size())
                    txtOwner[index + 1]->setFocus();
                else
                    cmdButton[0]->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmVersionInfo::EnableExportFormatBoxes(bool enabled)
{
    for (QCheckBox *box : chkFormat)
        if (box)
            box->setEnabled(enabled);
    lblImageFormats->setEnabled(enabled);
    lblPdf->setEnabled(enabled);
}

// PRV_ExportType is -1 for all types, 0 for none, and for selected types a mask rebuilt from the
// checked format boxes. For example, BMP and PDF give bits 0 and 9, which is 513. "Selected Types"
// with no box checked gives 0, the same as "None".
void frmVersionInfo::ExportOptionChosen()
{
    const bool selected = optExport[1]->isChecked();
    EnableExportFormatBoxes(selected);
    if (optExport[0]->isChecked()) {
        PRV_ExportType = -1;
    } else if (selected) {
        PRV_ExportType = 0;
        for (int bit = 0; bit < 10; ++bit)
            if (chkFormat[size_t(bit)] && chkFormat[size_t(bit)]->isChecked())
                SETBIT(PRV_ExportType, bit);
    } else {
        PRV_ExportType = 0;
    }
}

// Returns "" on success, or the reader's error text. The label is first stretched to the frame's
// content area so the image can be scaled to fit it with its aspect ratio kept. It is then shrunk
// to the fitted size and centred in the frame. A failed read leaves the label cleared and hidden.
QString frmVersionInfo::ShowLogoImage(const QString &imageFilePath)
{
    imgLogo->hide();
    imgLogo->setGeometry(0, 0, picLogoArea->contentsRect().width(),
                         picLogoArea->contentsRect().height());
    QImageReader reader(imageFilePath);
    const QImage image = reader.read();
    if (image.isNull()) {
        imgLogo->clear();
        return reader.errorString();
    }
    const QPixmap fitted = QPixmap::fromImage(
        image.scaled(imgLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    imgLogo->setPixmap(fitted);
    imgLogo->setGeometry((picLogoArea->width() - fitted.width()) / 2,
                         (picLogoArea->height() - fitted.height()) / 2, fitted.width(),
                         fitted.height());
    imgLogo->show();
    return QString();
}

// The chosen folder becomes the next starting folder even when the picture cannot be read.
// PRV_NewLogoFilePath is set only for a readable picture; after a failed read no logo is shown, no
// new path is kept, and Remove is disabled.
void frmVersionInfo::BrowseForImage()
{
    const QString file = ChooseLogoFileOverride() ? ChooseLogoFileOverride()() : QString();
    if (file.isEmpty())
        return;
    Settings().LogoFolder = QFileInfo(file).absolutePath();
    PRV_NewLogoFilePath.clear();
    if (ShowLogoImage(file).isEmpty())
        PRV_NewLogoFilePath = file;
    cmdRemoveImage->setEnabled(!PRV_NewLogoFilePath.isEmpty());
}

// Removing clears any newly chosen picture and marks the stored logo for deletion.
// EditOwnerInformation acts on that mark only when no new path is set.
void frmVersionInfo::RemoveImage()
{
    if (ShowMessage(QStringLiteral("Would you like to remove the image?"),
                    MsgFlags::YesNo | MsgFlags::Question,
                    QStringLiteral("Remove Image")) == MsgResult::Yes) {
        imgLogo->clear();
        imgLogo->hide();
        PRV_NewLogoFilePath.clear();
        PRV_DeleteLogoImage = true;
    }
    cmdRemoveImage->setEnabled(!PRV_NewLogoFilePath.isEmpty());
}

// OK and Cancel both end here, so PRV_Canceled is set before the dialog closes. QDialog::reject is
// called directly because this class's reject() calls back into this method.
void frmVersionInfo::Finish(bool canceled)
{
    PRV_Canceled = canceled;
    hide();
    if (canceled)
        QDialog::reject();
    else
        accept();
}

void frmVersionInfo::reject()
{
    Finish(true);
}

namespace {

// Fits the chosen logo into the scratch picture size and writes it to a temporary file; "" when
// the picture cannot be read or written.
QString ConvertLogo(const QString &source)
{
    const QImage image = QImageReader(source).read();
    if (image.isNull())
        return QString();
    // Uses the program's temp folder when one is set, else the system one.
    const QString folder = Globals().TempFolder.isEmpty() ? QDir::tempPath() : Globals().TempFolder;
    QString extension = cFileIO().GetExtension(source).toLower();
    // The source's extension is kept when Qt can write that format, e.g. "jpg"; otherwise a PNG is
    // written.
    if (!QImageWriter::supportedImageFormats().contains(extension.toLatin1()))
        extension = QStringLiteral("png");
    const QString name = UniqueFileName(folder, QStringLiteral(".") + extension);
    if (name.isEmpty())
        return QString();
    const QString path = QDir(folder).filePath(name);
    // The picture is scaled to fit 250 x 150 with its aspect kept; e.g. 1000 x 300 becomes 250 x
    // 75. It is saved at quality 100, and a partly written file is removed on failure.
    const QImage fitted =
        image.scaled(LogoWidth, LogoHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!fitted.save(path, nullptr, 100)) {
        QFile::remove(path);
        return QString();
    }
    return path;
}

void ShowImageError(const QString &path, const QString &error)
{
    ShowMessage(QStringLiteral("The following error occurred while trying to store the image "
                               "file '") +
                    path + QStringLiteral("':\n\n") + error,
                MsgFlags::Exclamation, QStringLiteral("Image Error"));
}

} // namespace

// A non-empty show callback is used instead of exec. A false result or a cancel leaves everything
// unchanged. On accept, the trimmed fields go into the project's version info and also become the
// default owner info in settings, and the logo is replaced or removed. The project is marked
// modified only when the info or the logo actually changed.
void EditOwnerInformation(const std::function<bool(frmVersionInfo &)> &show)
{
    VersionInfo &v = CurrentVersionInfo();
    frmVersionInfo window;
    window.Setup(1, 0, v.OWNERNAME, v.OWNERCOMPANY, v.OWNERADDRESS1, v.OWNERADDRESS2,
                 v.OWNERADDRESS3, v.OWNERADDRESS4, v.OWNERPHONE, v.OWNEREMAIL, v.OWNERWEB,
                 v.CREATENAME, v.CREATEDATE, v.FLAGBITS);
    const bool accepted = show ? show(window) : (window.exec() == QDialog::Accepted);
    if (!accepted || window.PRV_Canceled)
        return;

    // Snapshot taken before the copy, used at the end to detect a change.
    const VersionInfo before = v;
    v.OWNERNAME = window.PRV_Name.trimmed();
    v.OWNERCOMPANY = window.PRV_Company.trimmed();
    v.OWNERADDRESS1 = window.PRV_Address1.trimmed();
    v.OWNERADDRESS2 = window.PRV_Address2.trimmed();
    v.OWNERADDRESS3 = window.PRV_Address3.trimmed();
    v.OWNERADDRESS4 = window.PRV_Address4.trimmed();
    v.OWNERPHONE = window.PRV_Phone.trimmed();
    v.OWNEREMAIL = window.PRV_EMail.trimmed();
    v.OWNERWEB = window.PRV_URL.trimmed();
    v.CREATENAME = window.PRV_DesignerName.trimmed();
    v.CREATEDATE = window.PRV_DesignDate.trimmed();
    v.FLAGBITS = window.PRV_FlagBits;

    VersionInfo &owner = Settings().DefaultOwnerInfo;
    // Member pointers copy the eleven text fields into the defaults.
    for (QString VersionInfo::*field :
         {&VersionInfo::OWNERNAME, &VersionInfo::OWNERCOMPANY, &VersionInfo::OWNERADDRESS1,
          &VersionInfo::OWNERADDRESS2, &VersionInfo::OWNERADDRESS3, &VersionInfo::OWNERADDRESS4,
          &VersionInfo::OWNERPHONE, &VersionInfo::OWNEREMAIL, &VersionInfo::OWNERWEB,
          &VersionInfo::CREATENAME, &VersionInfo::CREATEDATE})
        owner.*field = v.*field;
    owner.FLAGBITS = v.FLAGBITS;

    bool logoChanged = false;
    const QString newLogo = window.PRV_NewLogoFilePath.trimmed();
    if (!newLogo.isEmpty()) {
        // A logo that cannot be converted keeps the one the project has.
        const QString temp = ConvertLogo(newLogo);
        if (temp.isEmpty()) {
            ShowImageError(newLogo, QStringLiteral("The image could not be converted. The "
                                                   "existing logo was kept."));
        } else {
            const ErrorResult r = WriteOwnerLogoImage(temp);
            if (r.ok())
                logoChanged = true;
            else
                ShowImageError(temp, r.ErrorText);
            // The converted temporary file is deleted whether or not the write succeeded.
            DeleteFileProcedure(temp);
        }
    } else if (window.PRV_DeleteLogoImage) {
        QString current;
        // A removal counts as a change only when the project had a logo and clearing it succeeded.
        const bool hadLogo = GetOwnerLogoFileName(current, ProjectDocument()) == 0;
        const ErrorResult r = WriteOwnerLogoImage(QString());
        logoChanged = hadLogo && r.ok();
    }
    if (logoChanged || !(before == v))
        MarkProjectModified();
}
