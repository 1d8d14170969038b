// The main window's view of an opened project; waits for the project tree and command states
// (docs/pending.md).
#include "mainwindow/projectstate.h"

#include "document/projectinfo.h"
#include "mainwindow/frmmain.h"

void BuildTreeFromDocument() {}
void AddCategoryTreeNodes() {}
void SelectFloorPlanTreeNode() {}
void EnableDocumentCommands(bool) {}

void ShowScaleRatioStatus()
{
    if (frmMain *w = MainWindowShell().Window) {
        const ProjectInfo &info = CurrentProjectInfo();
        w->ShowScaleRatio(info.SCALERATIO[0], info.SCALERATIO[1]);
    }
}

void FillSelectByObjectTypeList() {}
