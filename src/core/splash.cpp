// The start-up splash window frmSplash.
#include "core/splash.h"

#include "core/colortable.h"
#include "core/fonthelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

QString SplashVersionText(int major, int minor, int revision)
{
    return QStringLiteral("Version ") + QString::number(major) + QLatin1Char('.') +
           QString::number(minor) + QString::number(revision);
}

frmSplash::frmSplash(int major, int minor, int revision, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(640, 489); // 9,600 x 7,335 twips
    setFocusPolicy(Qt::StrongFocus);
    // The window is centred on the primary screen's available area; without a primary screen it
    // stays where Qt first places it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    lblVersion = new QLabel(SplashVersionText(major, minor, revision), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QFont font = DialogFont(11.25);
    font.setBold(true);
    lblVersion->setFont(font);
    QPalette pal = lblVersion->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    lblVersion->setPalette(pal);
    // The label is translucent so the gradient painted by paintEvent shows behind the version
    // text.
    lblVersion->setAttribute(Qt::WA_TranslucentBackground);
    // The label sits in the band below the gold line that paintEvent draws at y 440.
    lblVersion->setGeometry(51, 458, 246, 19);

    Timer1.setInterval(3000);
    // The timer repeats, but its first timeout stops it and hides the window, so it acts once; the
    // owner may set a new interval before starting it.
    Timer1.setSingleShot(false);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        Timer1.stop();
        hide();
    });
}

void frmSplash::paintEvent(QPaintEvent *)
{
    // The splash picture: a dark blue field with the product name and a wiring motif.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, QColor(20, 40, 90));
    back.setColorAt(1, QColor(8, 16, 40));
    p.fillRect(rect(), back);

    p.setPen(QPen(QColor(90, 140, 230, 120), 2));
    const int y = 300;
    // Five wire figures lie along y 300, 110 pixels apart from x 80: the last starts at x 520 and
    // its circle is centred at 615, inside the 640-pixel width.
    for (int i = 0; i < 5; ++i) {
        const int x = 80 + i * 110;
        p.drawLine(x, y, x + 80, y);
        p.drawEllipse(QPoint(x + 95, y), 12, 12);
        p.drawLine(x + 95, y - 12, x + 95, y - 40);
    }
    p.setPen(QPen(QColor(255, 200, 60), 3));
    p.drawLine(40, 440, width() - 40, 440);

    QFont title = DialogFont(44);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 110, width(), 90), Qt::AlignCenter, QStringLiteral("Kelvane"));
    p.setFont(DialogFont(13));
    p.setPen(QColor(200, 215, 245));
    p.drawText(QRect(0, 200, width(), 40), Qt::AlignCenter,
               QStringLiteral("Wiring plans, estimates and invoices"));
}

void frmSplash::keyPressEvent(QKeyEvent *event)
{
    // Any key hides the splash; accepting the event keeps it from travelling on to a parent.
    event->accept();
    hideNow();
}

void frmSplash::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    hideNow();
}

void frmSplash::hideNow()
{
    Timer1.stop();
    hide();
    // Processing events at once lets the hide take effect, which the start-up wait loop detects
    // through isVisible.
    QCoreApplication::processEvents();
}
