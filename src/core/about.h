// The About window frmAbout.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "4.1.5" for 4, 1, 5.
QString AboutVersionText(int major, int minor, int build);

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    // The running program's version; the caller then shows the window modally.
    void Setup(int version_major, int version_minor, int version_build);

    QLabel *Label2 = nullptr; // the version value
    QPushButton *Command1 = nullptr;
};
