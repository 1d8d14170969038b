// Helpers of the project file tests: answering message boxes and the shipped project files.
#pragma once

#include "core/messagebox.h"
#include "datagen/shippeddata.h"

#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Answers every message box that opens: the button of the answer given for its title (the
// first button otherwise), recording titles and texts in order.
class MessageAnswerer
{
public:
    explicit MessageAnswerer(QMap<QString, int> buttonByTitle = {})
        : m_buttons(std::move(buttonByTitle))
    {
        SetUseOwnMessageBox(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<frmMsgBox *>(QApplication::activeModalWidget());
            if (!box || box->Command1.isEmpty())
                return;
            Titles.append(box->windowTitle());
            Texts.append(box->Text1->text());
            const int index = m_buttons.value(box->windowTitle(), 0);
            QTest::mouseClick(box->Command1[index], Qt::LeftButton);
        });
        m_timer.start(5);
    }
    QStringList Titles;
    QStringList Texts;

private:
    QMap<QString, int> m_buttons;
    QTimer m_timer;
};

// The shipped project files generated into `folder` from the descriptions under data/projects.
inline QString GenerateShippedFiles(const QString &folder)
{
    const ErrorResult r =
        GenerateShippedData(QStringLiteral(KELVANE_TEST_DATA "/../../data/projects"), folder);
    EXPECT_TRUE(r.ok()) << r.ErrorText.toStdString();
    return folder;
}
