// A private CUPS scheduler for the printing tests: cupsd in the foreground with its own
// configuration, spool and socket, cups-pdf queues whose PDF output lands in a folder of the
// fixture, and reading that output back with poppler.
#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

class CupsScheduler
{
public:
    // Starts the scheduler; error() says why when it could not (and what to install).
    CupsScheduler();
    ~CupsScheduler();
    CupsScheduler(const CupsScheduler &) = delete;
    CupsScheduler &operator=(const CupsScheduler &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    void setError(const QString &error) { m_error = error; }
    QString error() const { return m_error; }
    // Points CUPS_SERVER at this scheduler (the caller then reconnects its printer layer).
    void use() const;
    QString socketPath() const;

    // A cups-pdf queue; with `trays` the queue's PPD offers A4 (default), A3 and Letter with
    // printable borders of 0.25 in left and right and 0.5 in top and bottom, and the trays
    // "Upper Tray" (default), "Lower Tray" and "Manual Feed". Empty result on success.
    QString addQueue(const QString &name, bool trays = false);
    // A Generic PostScript queue with the trays of addQueue's PPD whose jobs, as the driver
    // made them, land in a file: postScriptOutput(name). Empty result on success.
    QString addPostScriptQueue(const QString &name);
    QString removeQueue(const QString &name);
    QString setDefault(const QString &name);

    // The folder the queues write their PDF files to; emptied by clearOutput().
    QString outputFolder() const;
    void clearOutput() const;
    // Waits (up to `seconds`) until `count` finished PDF files are in the output folder and
    // returns their paths in time order.
    QStringList waitForOutput(int count, int seconds = 60) const;
    // The PostScript of the last job of a PostScript queue once it is complete (up to `seconds`);
    // empty when none came. removePostScriptOutput forgets it before the next job.
    QByteArray waitForPostScript(const QString &name, int seconds = 60) const;
    void removePostScriptOutput(const QString &name) const;

private:
    QString run(const QStringList &arguments) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_error;
    QStringList m_configs; // cups-pdf configuration files we wrote
    qint64 m_pid = 0;
    int m_serial = 0;
};

// The scheduler shared by one test program, started on first use and stopped at exit.
CupsScheduler &SharedCupsScheduler();

// The queues of the printing tests on the shared scheduler: a plain PDF queue (the default),
// one with papers, printable borders and trays of its own (see addQueue), and a PostScript
// queue with those trays whose output is kept as PostScript (addPostScriptQueue). Points
// CUPS_SERVER at the scheduler; the caller reconnects its printer layer.
inline const QString PdfQueueName = QStringLiteral("Kelvane_PDF");
inline const QString TrayQueueName = QStringLiteral("Kelvane_Trays");
inline const QString PostScriptQueueName = QStringLiteral("Kelvane_PostScript");
CupsScheduler &SharedPrintQueues();

// One page of a printed PDF: its size in points as shown (rotation applied) and the page
// rendered at `dpi`.
struct PrintedPage
{
    QSizeF SizePoints;
    int Rotation = 0; // degrees
    QImage Image;
};
// The pages of a PDF file; empty when it cannot be read.
QVector<PrintedPage> ReadPrintedPdf(const QString &path, double dpi = 300);
// The bounding box, in pixels, of the pixels darker than `threshold` (0..255) in an image;
// empty when none.
QRect DarkPixelBounds(const QImage &image, int threshold = 128);

} // namespace testsupport
