// Answers the program's message boxes in tests, without a person at the screen.
#pragma once

#include "core/messagebox.h"

#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Answers every message box that opens: the button of the answer given for its title (the
// `otherwise` button, the first unless told), recording titles and texts in order. The program's
// own message box is used while the answerer lives; the earlier choice comes back when it goes.
class MessageAnswerer
{
public:
    explicit MessageAnswerer(QMap<QString, int> buttonByTitle = {}, int otherwise = 0)
        : m_buttons(std::move(buttonByTitle)), m_otherwise(otherwise), m_wasOwn(UseOwnMessageBox())
    {
        SetUseOwnMessageBox(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<frmMsgBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            const int index = m_buttons.value(box->windowTitle(), m_otherwise);
            if (box->Command1.size() <= index)
                return;
            Titles.append(box->windowTitle());
            Texts.append(box->Text1->text());
            QTest::mouseClick(box->Command1[index], Qt::LeftButton);
        });
        m_timer.start(5);
    }
    // Every box answered with its button `answer`.
    explicit MessageAnswerer(int answer) : MessageAnswerer({}, answer) {}
    ~MessageAnswerer() { SetUseOwnMessageBox(m_wasOwn); }
    MessageAnswerer(const MessageAnswerer &) = delete;
    MessageAnswerer &operator=(const MessageAnswerer &) = delete;

    QStringList Titles;
    QStringList Texts;

private:
    QMap<QString, int> m_buttons;
    int m_otherwise;
    bool m_wasOwn;
    QTimer m_timer;
};
