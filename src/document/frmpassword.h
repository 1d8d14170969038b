// frmPassword: the small modal dialog through which a project's lock password is entered
// (mode 1), set for the first time (2) or changed (3).
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

// The characters a lock password may hold.
inline const QString ValidPasswordCharacters =
    QStringLiteral("1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ,._|/\\[]{}()<>&%$#@!-+");

class frmPassword : public QDialog
{
    Q_OBJECT
public:
    explicit frmPassword(QWidget *parent = nullptr);

    // Prepares the dialog for its mode; `match_password` is the stored value of the lock (its
    // hash). The caller then shows the dialog modally and reads the results.
    void Setup(int32_t setup_type, const QString &match_password);

    bool PRV_Canceled = false;
    bool PRV_PasswordCorrect = false;
    QString PRV_NewPassword;

    std::array<QLineEdit *, 3> txtPassword{};
    std::array<QLabel *, 3> lblPassword{};
    std::array<QPushButton *, 2> cmdButton{}; // 0 "OK", 1 "Cancel"

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void UpdatePasswordOkButton();
    void BoxChanged(int index);
    void OkClicked();
    int LastBox() const;

    int32_t m_mode = 0;
    QString m_match;
};
