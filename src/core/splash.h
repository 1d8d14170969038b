// The start-up splash window frmSplash.
#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

// "Version 4.15" for 4, 1, 5: no separator between minor and revision.
QString SplashVersionText(int major, int minor, int revision);

// Shown without waiting while start-up runs; it hides itself at its timer's first tick, or at
// once on a key press or mouse click. Its owner sets the timer, shows it, and later waits
// until it is hidden before deleting it.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    frmSplash(int major, int minor, int revision, QWidget *parent = nullptr);

    QTimer Timer1; // 3,000 ms and stopped until the owner starts it
    QLabel *lblVersion = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void hideNow();
};
