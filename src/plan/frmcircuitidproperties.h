// The "Circuit ID Text Options" dialog: font, style, colours and background of the ID text
// boxes of circuits.
#pragma once

#include "core/settings.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class QRadioButton;

// Colour picker: the current palette index in, the chosen one out (0 or below: none). The
// drawing tool options' palette fills it.
std::function<int32_t(int32_t current)> &CircuitIdColorPickerSlot();

class frmCircuitIDProperties : public QDialog
{
    Q_OBJECT
public:
    explicit frmCircuitIDProperties(QWidget *parent = nullptr);

    void Setup(const QString &fontName, int32_t fontSize, int32_t bold, int32_t italic,
               int32_t underline, int32_t strikeThru, int32_t textColor, int32_t borderColor,
               int32_t backgroundColor, int32_t backgroundType);
    // The same from and into the kept defaults.
    void Setup(const CircuitIdTextSettings &values);
    CircuitIdTextSettings Result() const;

    bool PRV_Canceled = true;
    QString PRV_FontName;
    int32_t PRV_FontSize = 0;
    int32_t PRV_FontBold = 0;
    int32_t PRV_FontItalic = 0;
    int32_t PRV_FontUnderline = 0;
    int32_t PRV_FontStrikeThru = 0;
    int32_t PRV_TextColor = 0;
    int32_t PRV_BorderColor = 0;
    int32_t PRV_BackgroundColor = 0;
    int32_t PRV_BackgroundType = 0;

    QFrame *picTextColor[3] = {};        // text, border, background
    QPushButton *ctcmdTextColor[3] = {}; // "Change..."
    QRadioButton *ctoptOpaque[2] = {};   // Opaque, Transparent
    QComboBox *ctcomboFontNames = nullptr;
    QComboBox *ctcomboFontSizes = nullptr;
    QCheckBox *ctchkFontOptions[4] = {}; // Bold, Italic, Underline, Strike Out
    QPushButton *Command1[2] = {};       // OK, Cancel

    void reject() override;

private:
    void ShowColor(int index);
    int32_t *ColorOf(int index);
};

// Opens the dialog on the values; true (values changed) unless cancelled.
bool EditCircuitIdTextDefaults(CircuitIdTextSettings &values);
