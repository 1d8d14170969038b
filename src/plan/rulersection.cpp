// The Ruler Options section: its setter and handlers. Every change goes to the selected ruler's
// settings, rebuilds it where its drawing depends on the change and shows it again; none is an
// undo step and none marks the project changed.
#include "plan/rulersection.h"

#include "canvas/canvasviews.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/propertiespanelinterface.h"
#include "core/registry.h"
#include "core/textroutines.h"
#include "document/pageinfo.h"
#include "document/project.h"
#include "document/projectinfo.h"
#include "plan/rulers.h"
#include "plan/symbolplacement.h"
#include "platform/helper/klvdll.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Dynamic property name that marks a control as being filled by code: the text "-1" means the
// handlers must ignore the signals it emits meanwhile.
const char *const TagName = "Tag";

bool Guarded(const QObject *control)
{
    // Only the exact text "-1" counts as guarded. An empty tag, "0" or an unset property all let
    // the handlers run.
    return control->property(TagName).toString() == QLatin1String("-1");
}

void SetTag(QObject *control, const QString &tag)
{
    control->setProperty(TagName, tag);
}

// Holds the one registered section. QPointer turns null by itself once that widget is destroyed,
// so CurrentRulerSection then returns null.
QPointer<RulerSection> &Registered()
{
    static QPointer<RulerSection> section;
    return section;
}

bool Checked(const QCheckBox *box)
{
    return box->isChecked();
}

QString PageRulerSection()
{
    // Setting key per tree category, so each page category keeps its own alignment choice;
    // category 3, for example, gives "Page Ruler 3".
    return QStringLiteral("Page Ruler ") + QString::number(CurrentTreeSelection().Category);
}

QString FormatProjectLength(double inches)
{
    return FormatLengthText(inches, false, ProjectLengthSettings(CurrentProjectInfo()),
                            GETFORMATEDTEXTFROMINCHES);
}

// Fills a check box under its guard; a state below 0 hides it.
void FillCheck(QCheckBox *box, int32_t state)
{
    // A negative state hides the box and leaves its checked state and tag as they were.
    if (state < 0) {
        box->setVisible(false);
        return;
    }
    // setChecked is wrapped in the guard so that a direct handler call made meanwhile sees a
    // tagged box and returns without writing a setting.
    SetTag(box, QStringLiteral("-1"));
    box->setChecked(state != 0);
    box->setVisible(true);
    SetTag(box, QStringLiteral("0"));
}

} // namespace

RulerSection::RulerSection(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picPropertiesGeneral24"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    ctchkRulerDisplayGrid = new QCheckBox(QStringLiteral("Display Grid"), this);
    ctchkRulerShowTicMarks = new QCheckBox(QStringLiteral("Display Tic Marks"), this);
    ctchkRulerSolidBackground = new QCheckBox(QStringLiteral("Solid Background"), this);
    ctchkRulerAutoSize = new QCheckBox(QStringLiteral("Auto Size To Page"), this);
    ctchkRulerLocked = new QCheckBox(QStringLiteral("Lock In Place"), this);
    const char *captions[4] = {"Column:", "Row:", "Page Alignment:", "Tic Increment:"};
    for (int i = 0; i < 4; ++i)
        lblPropertiesRuler[i] = new QLabel(QString::fromLatin1(captions[i]), this);
    ctcomboPropertiesPageRulerTicIncrement = new QComboBox(this);
    txtPropertiesFloorPlanRulerTicIncrement = new QLineEdit(this);
    ctcmdPropertiesFloorPlanTicIncrementSet =
        new QPushButton(QStringLiteral("Set Increment"), this);
    // Stays disabled until the text is edited by hand (see the textChanged connection), so Return
    // and the button only apply real edits.
    ctcmdPropertiesFloorPlanTicIncrementSet->setEnabled(false);
    for (int i = 0; i < 2; ++i)
        ctcomboPropertiesRulerPage[i] = new QComboBox(this);
    ctcmdPropertiesRulerAlign[0] = new QPushButton(QStringLiteral("Align With Page Edge"), this);
    ctcmdPropertiesRulerAlign[1] = new QPushButton(QStringLiteral("Align With Margin Edge"), this);

    int row = 0;
    for (QCheckBox *box : {ctchkRulerDisplayGrid, ctchkRulerShowTicMarks, ctchkRulerSolidBackground,
                           ctchkRulerAutoSize, ctchkRulerLocked})
        layout->addWidget(box, row++, 0, 1, 2);
    layout->addWidget(lblPropertiesRuler[3], row++, 0, 1, 2);
    // The page ruler's combo and the floor-plan ruler's text box with its button share this row;
    // the setter shows only one of the two per code.
    layout->addWidget(ctcomboPropertiesPageRulerTicIncrement, row, 0, 1, 2);
    layout->addWidget(txtPropertiesFloorPlanRulerTicIncrement, row, 0);
    layout->addWidget(ctcmdPropertiesFloorPlanTicIncrementSet, row++, 1);
    layout->addWidget(lblPropertiesRuler[2], row++, 0, 1, 2);
    layout->addWidget(lblPropertiesRuler[1], row, 0);
    layout->addWidget(lblPropertiesRuler[0], row++, 1);
    layout->addWidget(ctcomboPropertiesRulerPage[0], row, 0);
    layout->addWidget(ctcomboPropertiesRulerPage[1], row++, 1);
    // One under the other: side by side they are wider than a narrow panel.
    layout->addWidget(ctcmdPropertiesRulerAlign[0], row++, 0);
    layout->addWidget(ctcmdPropertiesRulerAlign[1], row++, 0);

    // QAbstractButton::clicked is not emitted by setChecked, so these handlers run on user clicks
    // or direct calls, not when the setter fills the boxes.
    connect(ctchkRulerLocked, &QCheckBox::clicked, this, [this] { ctchkRulerLocked_Click(); });
    connect(ctchkRulerAutoSize, &QCheckBox::clicked, this, [this] { ctchkRulerAutoSize_Click(); });
    connect(ctchkRulerSolidBackground, &QCheckBox::clicked, this,
            [this] { ctchkRulerSolidBackground_Click(); });
    connect(ctchkRulerDisplayGrid, &QCheckBox::clicked, this,
            [this] { ctchkRulerDisplayGrid_Click(); });
    connect(ctchkRulerShowTicMarks, &QCheckBox::clicked, this,
            [this] { ctchkRulerShowTicMarks_Click(); });
    // currentIndexChanged also fires on clear, addItems and setCurrentIndex, which is why the
    // setter tags this combo while it refills it.
    connect(ctcomboPropertiesPageRulerTicIncrement, &QComboBox::currentIndexChanged, this,
            [this] { ctcomboPropertiesPageRulerTicIncrement_Click(); });
    connect(ctcmdPropertiesFloorPlanTicIncrementSet, &QPushButton::clicked, this,
            [this] { ctcmdPropertiesFloorPlanTicIncrementSet_Click(); });
    // textChanged also fires on setText, so text written under the guard leaves the Set button
    // disabled.
    connect(txtPropertiesFloorPlanRulerTicIncrement, &QLineEdit::textChanged, this, [this] {
        if (!Guarded(txtPropertiesFloorPlanRulerTicIncrement))
            ctcmdPropertiesFloorPlanTicIncrementSet->setEnabled(true);
    });
    txtPropertiesFloorPlanRulerTicIncrement->installEventFilter(this);
    for (int i = 0; i < 2; ++i) {
        connect(ctcomboPropertiesRulerPage[i], &QComboBox::currentIndexChanged, this,
                [this, i] { ctcomboPropertiesRulerPage_Click(i); });
        connect(ctcmdPropertiesRulerAlign[i], &QPushButton::clicked, this,
                [this, i] { ctcmdPropertiesRulerAlign_Click(i); });
    }
    // The section starts hidden; SetRulerOptionsSection shows it.
    setVisible(false);
}

bool RulerSection::eventFilter(QObject *watched, QEvent *event)
{
    // Events of any other watched object pass through untouched.
    if (watched != txtPropertiesFloorPlanRulerTicIncrement)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Remembers the text on entry so that Escape can restore it.
        m_focusText = txtPropertiesFloorPlanRulerTicIncrement->text();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return applies only when the Set button is enabled, i.e. after an unapplied edit.
        // Otherwise the key goes on to the line edit as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            ctcmdPropertiesFloorPlanTicIncrementSet->isEnabled()) {
            ctcmdPropertiesFloorPlanTicIncrementSet_Click();
            ReturnFocusToCanvas();
            // Consumes the key so that the line edit does not also handle it.
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Restoring the text under the guard keeps textChanged from enabling the button again,
            // and the button is then disabled explicitly.
            SetTag(txtPropertiesFloorPlanRulerTicIncrement, QStringLiteral("-1"));
            txtPropertiesFloorPlanRulerTicIncrement->setText(m_focusText);
            SetTag(txtPropertiesFloorPlanRulerTicIncrement, QString());
            ctcmdPropertiesFloorPlanTicIncrementSet->setEnabled(false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RulerSection::afterOptionChange(bool redraw)
{
    // Shared tail of the check box handlers; only the redraw is optional.
    ClearSymbolCursorFlags();
    ReturnFocusToCanvas();
    if (redraw)
        RedrawCanvas();
}

void RulerSection::ctchkRulerLocked_Click()
{
    const int32_t r = GetSelectedRulerIndex();
    // Returns before writing anything when the box is being filled by code or no ruler is selected
    // (negative index).
    if (Guarded(ctchkRulerLocked) || r < 0)
        return;
    const bool locked = Checked(ctchkRulerLocked);
    SetRulerSetting(r, 2, locked ? 1 : 0);
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->SetRotationAndPositionEnabled(!locked);
    ReturnFocusToCanvas();
}

void RulerSection::ctchkRulerAutoSize_Click()
{
    const int32_t r = GetSelectedRulerIndex();
    if (Guarded(ctchkRulerAutoSize) || r < 0)
        return;
    const bool autoSize = Checked(ctchkRulerAutoSize);
    SetRulerSetting(r, 3, autoSize ? 1 : 0);
    RebuildRuler(r, QString());
    SetVisibleRuler(r, false);
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->SetSizeButtonsEnabled(!autoSize);
    afterOptionChange(true);
}

void RulerSection::ctchkRulerSolidBackground_Click()
{
    const int32_t r = GetSelectedRulerIndex();
    if (Guarded(ctchkRulerSolidBackground) || r < 0)
        return;
    SetRulerSetting(r, 4, Checked(ctchkRulerSolidBackground) ? 1 : 0);
    RebuildRuler(r, QString());
    SetVisibleRuler(r, false);
    afterOptionChange(true);
}

void RulerSection::ctchkRulerDisplayGrid_Click()
{
    const int32_t r = GetSelectedRulerIndex();
    if (Guarded(ctchkRulerDisplayGrid) || r < 0)
        return;
    SetRulerSetting(r, 5, Checked(ctchkRulerDisplayGrid) ? 1 : 0);
    SetVisibleRuler(r, false); // refreshes the grid layers
    afterOptionChange(true);
}

void RulerSection::ctchkRulerShowTicMarks_Click()
{
    const int32_t r = GetSelectedRulerIndex();
    if (Guarded(ctchkRulerShowTicMarks) || r < 0)
        return;
    const bool show = Checked(ctchkRulerShowTicMarks);
    // Solid background can be changed only while tic marks show. The setter applies the same rule
    // when it fills the section.
    ctchkRulerSolidBackground->setEnabled(show);
    SetRulerSetting(r, 26, show ? 1 : 0);
    RebuildRuler(r, QString());
    SetVisibleRuler(r, false);
    afterOptionChange(true);
}

void RulerSection::ctcomboPropertiesPageRulerTicIncrement_Click()
{
    QComboBox *combo = ctcomboPropertiesPageRulerTicIncrement;
    const int32_t r = GetSelectedRulerIndex();
    // currentIndex is -1 while the combo is empty, for example during clear, so nothing is written
    // then.
    if (Guarded(combo) || r < 0 || combo->currentIndex() < 0)
        return;
    // Always writes ruler 0, the page ruler, whatever ruler is selected. The combo is shown only
    // for code 1, the page ruler.
    SetRulerSetting(0, 14, combo->currentText());
    BuildPageRuler(QString());
    SetVisibleRuler(r, false);
    RedrawCanvas();
}

void RulerSection::ctcmdPropertiesFloorPlanTicIncrementSet_Click()
{
    QLineEdit *box = txtPropertiesFloorPlanRulerTicIncrement;
    if (Guarded(ctcmdPropertiesFloorPlanTicIncrementSet) || GetSelectedRulerIndex() < 0)
        return;
    // The entry is converted to inches in the ruler's measurement system, and the same system and
    // scale give the floor-plan minimum tick to compare against.
    const int32_t system = RulerMeasurementSystem();
    QString text = box->text();
    const float value =
        float(CONVERTTEXTSTRINGVALUETOINCHES(SEPARATEMEASUREMENTSINTEXTSTRING(text), system));
    const float least = GetFloorPlanRulerMinimumTick(system, RulerScaleFactor());
    // A non-finite conversion result is handled like a value below the minimum.
    if (least > value || !std::isfinite(value)) {
        // In the metric system (1), a rejected entry is only reported, and the ruler and the text
        // stay unchanged. The message shows the minimum raised by 0.1%, e.g. 10 shown as 10.01.
        if (system == 1) {
            ShowMessage(QStringLiteral("The smallest value allowed is ") +
                            FormatProjectLength(double(least) * 1.001),
                        MsgFlags::Information, QStringLiteral("Value Too Small"));
            return;
        }
        // In other systems the entry is replaced by the formatted minimum, and that text is what
        // gets applied below.
        text = FormatProjectLength(double(least));
        ShowMessage(QStringLiteral("The smallest value allowed is ") + text, MsgFlags::Information,
                    QStringLiteral("Value Too Small"));
    }
    // Always writes ruler 1, the floor-plan ruler, whose text box is shown only for code 2.
    SetRulerSetting(1, 14, text.trimmed());
    // The trimmed text goes back into the box under the guard, so it does not enable the button
    // again.
    SetTag(box, QStringLiteral("-1"));
    box->setText(text.trimmed());
    SetTag(box, QString());
    BuildFloorPlanRuler(QString());
    SetVisibleRuler(GetSelectedRulerIndex(), false);
    RedrawCanvas();
    ctcmdPropertiesFloorPlanTicIncrementSet->setEnabled(false);
}

void RulerSection::ctcomboPropertiesRulerPage_Click(int index)
{
    // Masking with 1 keeps any index within the two combos.
    QComboBox *combo = ctcomboPropertiesRulerPage[index & 1];
    if (Guarded(combo) || combo->currentIndex() < 0)
        return;
    // Combo 0 sits under "Row:" and combo 1 under "Column:", so index 0 stores the row and index 1
    // the column.
    WriteRegistryValue(PageRulerSection(),
                       index == 0 ? QStringLiteral("Page Align Row")
                                  : QStringLiteral("Page Align Column"),
                       combo->currentText());
    ReturnFocusToCanvas();
}

void RulerSection::ctcmdPropertiesRulerAlign_Click(int index)
{
    const int32_t r = GetSelectedRulerIndex();
    // No guard check is needed: these buttons are never filled by code.
    if (r < 0)
        return;
    // An empty combo gives index -1, which is clamped to 0, the first row or column. Button 0
    // aligns to the page edge and button 1 to the margin edge (AlignRuler's mode).
    AlignRuler(r, std::max(0, ctcomboPropertiesRulerPage[0]->currentIndex()),
               std::max(0, ctcomboPropertiesRulerPage[1]->currentIndex()), index);
    ReturnFocusToCanvas();
}

RulerSection *CreateRulerSection(QWidget *parent)
{
    auto *section = new RulerSection(parent);
    // Replaces any previously registered section; the setter and the handlers act only on the
    // latest one.
    Registered() = section;
    return section;
}

RulerSection *CurrentRulerSection()
{
    return Registered().data();
}

int32_t SetRulerOptionsSection(int32_t code, int32_t displayGrid, int32_t solidBackground,
                               int32_t displayTicMarks, int32_t locked, int32_t autoSize,
                               const QString &ticText, bool visible, std::optional<int32_t> left,
                               std::optional<int32_t> top)
{
    RulerSection *s = CurrentRulerSection();
    int32_t bottom = 0;
    // Without a registered section no code changes anything, but the toolbar button is still set
    // unpressed below.
    if (s && code == 0) {
        s->setVisible(false);
    } else if (s && (code == 1 || code == 2)) {
        FillCheck(s->ctchkRulerDisplayGrid, displayGrid);
        FillCheck(s->ctchkRulerShowTicMarks, displayTicMarks);
        FillCheck(s->ctchkRulerSolidBackground, solidBackground);
        FillCheck(s->ctchkRulerLocked, locked);
        FillCheck(s->ctchkRulerAutoSize, autoSize);
        // Only a state of exactly 1 enables the box; 0, negative or other values disable it.
        s->ctchkRulerSolidBackground->setEnabled(displayTicMarks == 1);
        const bool metric = RulerMeasurementSystem() == 1;
        QComboBox *combo = s->ctcomboPropertiesPageRulerTicIncrement;
        QLineEdit *box = s->txtPropertiesFloorPlanRulerTicIncrement;
        if (code == 1) {
            combo->setEnabled(false);
            // Guarded while refilling, so the combo's index changes do not write setting 14 back.
            SetTag(combo, QStringLiteral("-1"));
            combo->clear();
            const QStringList items =
                metric ? QStringList{QStringLiteral("1 mm"), QStringLiteral("5 mm"),
                                     QStringLiteral("1 cm")}
                       : QStringList{QStringLiteral("1/16 Inch"), QStringLiteral("1/8 Inch"),
                                     QStringLiteral("1/4 Inch"), QStringLiteral("1/2 Inch"),
                                     QStringLiteral("1 Inch")};
            combo->addItems(items);
            // The stored tick is matched against each item by converted float value. For example,
            // "0.25" matches "1/4 Inch" at index 2 if both convert to 0.25 inch. With no match,
            // index 0 is chosen.
            const float tick =
                float(CONVERTTEXTSTRINGVALUETOINCHES(ticText + QStringLiteral(" Inches")));
            int chosen = 0;
            for (int i = 0; i < items.size(); ++i)
                if (float(CONVERTTEXTSTRINGVALUETOINCHES(items[i])) == tick) {
                    chosen = i;
                    break;
                }
            combo->setCurrentIndex(chosen);
            SetTag(combo, QString());
            combo->setVisible(true);
            combo->setEnabled(true);
            box->setVisible(false);
            s->ctcmdPropertiesFloorPlanTicIncrementSet->setVisible(false);
        } else {
            combo->setVisible(false);
            SetTag(box, QStringLiteral("-1"));
            box->setVisible(true);
            const float v =
                float(CONVERTTEXTSTRINGVALUETOINCHES(SEPARATEMEASUREMENTSINTEXTSTRING(ticText)));
            // In metric, the value is raised by one millionth of itself before formatting, e.g.
            // 0.5 becomes 0.5000005.
            box->setText(FormatProjectLength(metric ? double(v) + double(v) * 0.000001 : v));
            SetTag(box, QString());
            s->ctcmdPropertiesFloorPlanTicIncrementSet->setVisible(true);
            s->ctcmdPropertiesFloorPlanTicIncrementSet->setEnabled(false);
        }
        // Tags the section with the code it was filled for (" 1" or " 2"), which is never the
        // guard value.
        SetTag(s, QStringLiteral(" ") + QString::number(code));
        // The section is moved only when both coordinates are given and differ from its current
        // position.
        if (left && top && QPoint(*left, *top) != s->pos())
            s->move(*left, *top);
        s->setVisible(visible);

        // Page alignment: rows and columns of the tree's category, the last choice selected.
        const int32_t category = CurrentTreeSelection().Category;
        // Outside the page categories, the counts come from a default-constructed PageInfo.
        const PageInfo info = category >= FirstPageCategory && category <= LastPageCategory
                                  ? DocumentPageInfo()[size_t(category)]
                                  : PageInfo();
        const int32_t counts[2] = {info.PAGEROWS, info.PAGECOLUMNS};
        const QString names[2] = {QStringLiteral("Page Align Row"),
                                  QStringLiteral("Page Align Column")};
        for (int i = 0; i < 2; ++i) {
            QComboBox *page = s->ctcomboPropertiesRulerPage[i];
            // The guard covers only clear and addItems. The selection below is made unguarded on
            // purpose.
            SetTag(page, QStringLiteral("-1"));
            page->clear();
            for (int32_t k = 1; k <= counts[i]; ++k)
                page->addItem(QString::number(k));
            SetTag(page, QString());
            // A stored value outside 1 to the count selects the first entry. With 2 rows, a stored
            // 3 gives index 0 and a stored 2 gives index 1.
            const int32_t kept =
                ReadRegistryValue(PageRulerSection(), names[i], 1).trimmed().toInt();
            // Selecting writes the choice back, as the user's own choice would.
            page->setCurrentIndex(kept >= 1 && kept <= counts[i] ? kept - 1 : 0);
        }
        // Sizes the section to its now visible controls before its bottom is measured.
        s->adjustSize();
        bottom = s->y() + s->height();
    }
    // Tool bar button 33 stays pressed while the ruler's options show.
    if (MainWindowInterface *window = CurrentMainWindow())
        window->SetToolbarButtonChecked(33, s && !s->isHidden());
    // Stays 0 for code 0, for other codes, and when no section is registered.
    return bottom;
}

int32_t ShowRulerOptionsForSelection(std::optional<int32_t> left, std::optional<int32_t> top)
{
    const int32_t r = GetSelectedRulerIndex();
    // No ruler is selected, so code 0 hides the section.
    if (r < 0)
        return SetRulerOptionsSection(0, 0, 0, 0, 0, 0, QString(), false);
    // Ruler 0 maps to code 1 (page) and ruler 1 to code 2 (floor plan). The states come from the
    // same setting slots that the handlers write, and the tick from slot 15 is formatted to 9
    // significant digits.
    return SetRulerOptionsSection(r + 1, GetRulerSetting(r, 5).toInt(),
                                  GetRulerSetting(r, 4).toInt(), GetRulerSetting(r, 26).toInt(),
                                  GetRulerSetting(r, 2).toInt(), GetRulerSetting(r, 3).toInt(),
                                  QString::number(GetRulerSetting(r, 15).toDouble(), 'g', 9), true,
                                  left, top);
}
