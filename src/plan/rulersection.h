// The Ruler Options section of the properties panel: its controls, the setter that fills them
// from a ruler's settings, and the handlers that change the selected ruler.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class RulerSection : public QWidget
{
    Q_OBJECT
public:
    explicit RulerSection(QWidget *parent = nullptr);

    QCheckBox *ctchkRulerDisplayGrid;
    QCheckBox *ctchkRulerShowTicMarks;
    QCheckBox *ctchkRulerSolidBackground;
    QCheckBox *ctchkRulerAutoSize;
    QCheckBox *ctchkRulerLocked;
    QLabel *lblPropertiesRuler[4];
    QComboBox *ctcomboPropertiesPageRulerTicIncrement;
    QLineEdit *txtPropertiesFloorPlanRulerTicIncrement;
    QPushButton *ctcmdPropertiesFloorPlanTicIncrementSet;
    QComboBox *ctcomboPropertiesRulerPage[2];
    QPushButton *ctcmdPropertiesRulerAlign[2];

    // Handlers, public so the panel's own code (and tests) can run them.
    void ctchkRulerLocked_Click();
    void ctchkRulerAutoSize_Click();
    void ctchkRulerSolidBackground_Click();
    void ctchkRulerDisplayGrid_Click();
    void ctchkRulerShowTicMarks_Click();
    void ctcomboPropertiesPageRulerTicIncrement_Click();
    void ctcmdPropertiesFloorPlanTicIncrementSet_Click();
    void ctcomboPropertiesRulerPage_Click(int index);
    void ctcmdPropertiesRulerAlign_Click(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void afterOptionChange(bool redraw);
    QString m_focusText; // the tick entry's text when it got the focus
};

// The one section of the main window's panel; null until made. Made with its parent, it is
// registered for SetRulerOptionsSection and unregistered when it goes.
RulerSection *CreateRulerSection(QWidget *parent);
RulerSection *CurrentRulerSection();

// Code 1 fills and shows the section for the page ruler, 2 for the floor-plan ruler, 0 hides
// it, others change nothing. State arguments: below 0 hides that check box, 0 clears, other
// values tick it. `ticText` is the tick increment in inches as a number. Returns the
// section's bottom (Top + height) for codes 1 and 2, else 0.
int32_t SetRulerOptionsSection(int32_t code, int32_t displayGrid, int32_t solidBackground,
                               int32_t displayTicMarks, int32_t locked, int32_t autoSize,
                               const QString &ticText, bool visible,
                               std::optional<int32_t> left = std::nullopt,
                               std::optional<int32_t> top = std::nullopt);

// The section for the working selection: filled from the selected ruler's settings (code 1 or
// 2) when a ruler is selected, hidden otherwise. Returns the section's bottom, as the setter.
int32_t ShowRulerOptionsForSelection(std::optional<int32_t> left = std::nullopt,
                                     std::optional<int32_t> top = std::nullopt);
