// Reports > "Project Report..." (command 164) opens the modal Reports window on the open project;
// its Exit entry closes it and the command returns.
#include "core/colortable.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/pendingcommands.h"
#include "mainwindow/projectstate.h"
#include "reports/frmreports.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

TEST(ReportCommand, ProjectReportOpensTheModalReportsWindow)
{
    testsupport::ScopedHome home;
    BuildColorTable();
    frmMain main;
    testsupport::ScopedOverride<QPointer<frmMain>> shell(MainWindowShell().Window, &main);
    QString title;
    bool modal = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *reports = qobject_cast<frmReports *>(QApplication::activeModalWidget())) {
            title = reports->windowTitle();
            modal = reports->isModal();
            reports->RunMenuCommand(110);
        }
    });
    poll.start(10);
    ExecuteViewProjectToolsHelpCommand(164);
    EXPECT_EQ(title, QStringLiteral("Reports"));
    EXPECT_TRUE(modal);
}
