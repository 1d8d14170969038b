// The program as a user starts it: the real composition, the installed symbols, libraries and
// sample project, and the main window a first start opens on the sample.
#pragma once

#include "app/composition.h"
#include "core/commandline.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "core/startup.h"
#include "datagen/shippeddata.h"
#include "datagen/symboldata.h"
#include "document/projectdocument.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projecttree.h"
#include "platform/engine/document.h"
#include "platform/engine/figure.h"
#include "platform/engine/selection.h"
#include "platform/engine/view.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

class ComposedProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallProgramHooks();
        StartupEnvironmentOverrides &env = StartupEnvironmentOverride();
        env.ScreenSize = [this] { return screenSize; };
        env.Message = [this](const QString &, int32_t, const QString &title) {
            messages << title;
            return MsgResult::Ok;
        };
        env.OpenFolder = [](const QString &) {};
        env.SplashInterval = 50;
        // A window the program opens modally is noted and closed, so no test hangs on one.
        m_dismisser.setInterval(20);
        QObject::connect(&m_dismisser, &QTimer::timeout, [this] {
            if (dismissModals)
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    messages << modal->windowTitle();
                    modal->close();
                }
        });
        m_dismisser.start();
        SetCommandLine(QStringLiteral("/Updates=1"));
        const QString generated = JoinPath(home.path(), QStringLiteral("generated"));
        const QString data = testsupport::sourcePath(QStringLiteral("data"));
        // As the build does it: the projects' circuits and categories take the organizers'
        // code strings, which order their keypads.
        OrganizerCodes codes;
        ASSERT_TRUE(GenerateShippedSymbols(data + "/symbols", generated, &codes).ok());
        SetShippedOrganizerCodes(codes);
        ASSERT_TRUE(GenerateShippedData(data + "/projects", generated).ok());
        SetShippedOrganizerCodes({});
        ASSERT_TRUE(SeedShippedData(generated).ok());
        Main();
        ASSERT_EQ(StartupRun().Outcome, StartupOutcome::Finished);
        window = dynamic_cast<frmMain *>(StartupMainWindow());
        ASSERT_NE(window, nullptr);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_dismisser.stop();
        delete dynamic_cast<frmMain *>(StartupMainWindow());
        SetCommandLine(QString());
        SetUseOwnMessageBox(false);
    }

    // Chooses a node of the project tree with the mouse, as a user does.
    QTreeWidgetItem *ChooseNode(const ObjectKindKey &key)
    {
        QTreeWidgetItem *node = FindOrAddTreeNode(key);
        if (!node)
            return nullptr;
        for (QTreeWidgetItem *p = node->parent(); p; p = p->parent())
            p->setExpanded(true);
        window->TreeView1->scrollToItem(node);
        const QRect at = window->TreeView1->visualItemRect(node);
        QTest::mouseClick(window->TreeView1->viewport(), Qt::LeftButton, {},
                          QPoint(at.right() - 5, at.center().y()));
        QApplication::processEvents();
        return window->TreeView1->currentItem();
    }
    QString ChosenNodeText() const
    {
        QTreeWidgetItem *node = window->TreeView1->currentItem();
        return node ? node->text(0) : QString();
    }
    engine::DrawingView *Canvas() const { return window->VDPro1; }
    QPoint Pixel(const QPointF &p) const { return Canvas()->worldToPixel(p).toPoint(); }
    void MoveTo(const QPointF &p) { QTest::mouseMove(Canvas(), Pixel(p)); }
    void Click(const QPointF &p, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers keys = {})
    {
        MoveTo(p);
        QTest::mouseClick(Canvas(), button, keys, Pixel(p));
        QApplication::processEvents();
    }
    // Shows the area with some room around it on the canvas.
    void Show(const QRectF &area)
    {
        const double m = std::max(area.width(), area.height()) + 24;
        Canvas()->ZoomWindow(area.center() - QPointF(m, m), area.center() + QPointF(m, m));
        QApplication::processEvents();
    }
    int32_t SelectedCount() const
    {
        const engine::Selection *s = ProjectDocument().Selections().FindName(QStringLiteral("0"));
        return s ? s->count() : 0;
    }

    testsupport::ScopedHome home;
    QSize screenSize{1600, 1000}; // a fixture may set another before SetUp
    QStringList messages;
    bool dismissModals = true;
    frmMain *window = nullptr;

private:
    QTimer m_dismisser;
    testsupport::ScopedOverride<GlobalValues> m_savedGlobals{Globals()};
    testsupport::ScopedOverride<ProgramSettings> m_savedSettings{Settings()};
    testsupport::ScopedOverride<StartupEnvironmentOverrides> m_savedServices{
        StartupEnvironmentOverride()};
};
