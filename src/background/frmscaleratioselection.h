// The "Scale Ratio" dialog: twelve preset ratios of the project's measurement system in four
// columns of three and a custom ratio 1 to 9999; returns the chosen n.
#pragma once

#include <QDialog>
#include <cstdint>

class QFrame;
class QPushButton;
class QRadioButton;
class QSpinBox;

class frmScaleRatioSelection : public QDialog
{
    Q_OBJECT
public:
    // Reads the project's measurement system and ratio itself.
    explicit frmScaleRatioSelection(QWidget *parent = nullptr);

    // The chosen n; 0 when the dialog was cancelled or closed.
    int32_t PRV_RetScaleRatio = 0;

    QFrame *Picture1 = nullptr;
    QRadioButton *ctOptionBox[13] = {}; // 0-11 presets, 12 "Custom  1:"
    QSpinBox *ctNEdit1 = nullptr;
    QPushButton *Command1[2] = {}; // OK, Cancel

    // The option chosen now (-1 none).
    int32_t ChosenOption() const;

private:
    void okClicked();
    int32_t m_system = 0;
};
