// The "Add A New Circuit" dialog: a circuit name (refused characters dropped as typed or
// pasted) and the library organizer of the circuit.
#pragma once

#include "platform/errorresult.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The library organizers as the dialog needs them; the libraries fill these (empty slots: no
// organizers, no code string, no manager).
struct NewCircuitDialogSlots
{
    // The names of the organizers of (main, sub), sorted by name.
    std::function<QStringList(int32_t main, int32_t sub)> OrganizerNames;
    // The code string of the named organizer: 0 when there is no such organizer, 1 when found
    // (`codes` set), an error when the organizer file could not be read.
    std::function<ErrorResult(int32_t main, int32_t sub, const QString &name, QString &codes,
                              bool &found)>
        OrganizerCodes;
    // Opens the Library Organizer window for (main, sub) and reloads the main window's boxes.
    std::function<void(int32_t main, int32_t sub)> OpenLibraryManager;
};
NewCircuitDialogSlots &NewCircuitDialogSeam();

class frmNewCircuit : public QDialog
{
    Q_OBJECT
public:
    explicit frmNewCircuit(QWidget *parent = nullptr);

    // Stores the categories, colours and fills the organizer box; the name box starts empty.
    void Setup(int32_t mainCategory, int32_t subCategory);

    bool PRV_Canceled = true;
    int32_t PRV_MainCat = 0;
    int32_t PRV_SubCat = 0;
    QString PRV_ReturnCircuitName;
    QString PRV_ReturnLibraryOrganizerCodeString;

    QFrame *Frame1 = nullptr; // the panel behind the name and organizer boxes
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Text1 = nullptr;
    QComboBox *ctCombo1 = nullptr;
    QPushButton *ctCommand1 = nullptr;
    QPushButton *Command1[2] = {nullptr, nullptr}; // OK, Cancel

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FillOrganizers();
    void TestOk();
    void OkClicked();
};
