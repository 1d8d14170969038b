// The properties panel's background-image section: the floor-plan page selector, the page's
// image file name, the "Add/Edit Background Image..." button and the "Visible" box.
#pragma once

#include <QPointer>
#include <cstdint>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace engine {
class DrawingView;
}

struct BackgroundImageSectionControls
{
    QPointer<QWidget> picPropertiesGeneral25;    // the section
    QPointer<QLabel> lblTitle;                   // lblPropertiesMainPageInfo(8)
    QPointer<engine::DrawingView> vdPageSelect1; // the floor-plan page selector
    QPointer<QWidget> picBackgroundImageSelect;  // the row below it
    QPointer<QLabel> lblFileCaption;             // lblPropertiesMainPageInfo(17) "File:"
    QPointer<QLabel> lblFileName;                // lblPropertiesMainPageInfo(16)
    QPointer<QPushButton> ctcmdPropertiesEditBackgroundImage;
    QPointer<QCheckBox> ctchkBackgroundImageVisible;
};
BackgroundImageSectionControls &BackgroundImageSection();

// Makes the section (hidden) inside the properties panel and registers its view as page
// selector 1. Called once by the main window's set-up.
QWidget *CreateBackgroundImageSection(QWidget *propertiesPanel);

// Mode 0 hides the section, -1 shows it, -2 refreshes it for the highlighted floor-plan page;
// any other mode places it at (left, top) when given and lays it out, `visible` (-1 or 0)
// deciding whether it shows. Returns the section's bottom edge for a placement, else 0.
int32_t BackgroundImagePanel(int32_t mode, int32_t visible = -1, int32_t left = -1,
                             int32_t top = -1);

// Enables or disables the section's button (while an image is being applied).
void SetBackgroundImageButtonEnabled(bool enabled);

// The handlers of the button and the box (also called by tests).
void EditBackgroundImageButtonClick();
void BackgroundImageVisibleChanged();
