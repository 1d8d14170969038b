// The two circuit sections of the properties panel: the sub category's (the count of circuits
// and "Add A New Circuit...") and the circuit's (name, ID, number, counts, seven buttons and a
// filter box), with what their buttons do.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

class CircuitGeneralSection : public QWidget
{
    Q_OBJECT
public:
    explicit CircuitGeneralSection(QWidget *parent = nullptr);
    QLabel *lblPropertiesCircuitTotal[3] = {};
    QPushButton *ctcmdPropertiesAddCircuit = nullptr;
};

class CircuitInfoSection : public QWidget
{
    Q_OBJECT
public:
    explicit CircuitInfoSection(QWidget *parent = nullptr);
    QLabel *lblPropertiesCircuitInfo[10] = {};
    QPushButton *ctcmdPropertiesCircuitInfo[7] = {};
    QLineEdit *txtPropertiesCircuitInfoFilterText = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The sections, made on their host (the properties panel); null before, and again once the host
// took them with it.
struct CircuitSectionWidgets
{
    QPointer<CircuitGeneralSection> General;
    QPointer<CircuitInfoSection> Info;
};
CircuitSectionWidgets &CircuitSections();
// Makes both sections (hidden) on the host, replacing earlier ones.
void CreateCircuitSections(QWidget *host);

// Code 0 hides; code 1 fills and places (caption, count, the add button when asked) and
// returns the bottom; other codes do nothing and return 0.
int32_t SetCircuitGeneralSection(int32_t code, const QString &caption, int32_t circuitCount,
                                 bool visible, int32_t left, int32_t top, int32_t showAddButton);
// Codes 0 and -1 hide or show; any other fills name, ID ("<No ID Specified>" when blank),
// counts and, for a shown and unlocked circuit, the buttons and filter; returns the bottom.
int32_t SetCircuitInfoSection(int32_t code, const QString &circuitName, const QString &circuitId,
                              int32_t wireCount, int32_t symbolCount, bool visible, int32_t left,
                              int32_t top, int32_t shown, int32_t lockedBit);

// Shows the section of the project tree's node: the sub category's for a power or structured
// node, the circuit's for a circuit node; hides both for any other node.
void ShowCircuitSectionsForTreeNode(const QString &nodeText, const QString &nodeTag);

// What the buttons do, on the project tree's selected node.
void AddCircuitButtonClick();
void CircuitButtonClick(int32_t index);
