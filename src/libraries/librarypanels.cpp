// The library panels' routines; the panels themselves are hosted by the main window.
#include "libraries/librarypanels.h"

#include "libraries/organizers.h"

void ClearSubLibrarySymbols() {}
void ClearMainLibrary() {}
void LoadLibraryOrganizerList(int32_t, int32_t) {}

ErrorResult LoadLibraryOrganizerRows(const QString &, int32_t, int32_t, bool,
                                     QList<OrganizerRow> &rows, IdTextList &list)
{
    rows.clear();
    ClearIdTextList(list);
    return ErrorResult::success();
}

void ClearOrganizerLists()
{
    for (IdTextList &list : OrganizerLists())
        ClearIdTextList(list);
}

void SetMainLibraryColors() {}
void SetSubLibraryColors() {}
void ShowLibraryPanelTab(int32_t) {}
void ShowMainLibrary(int32_t, int32_t) {}
void ArrangeMainLibraryKeypad(const QString &, int32_t) {}
void CloseLibraryPopups() {}
void HideSubLibraryPopup() {}
void HideSymbolSizesList() {}
void ClearMainLibraryHighlight(int32_t) {}
void InsertSubLibrarySymbol(const QString &, int32_t, int32_t, const QString &) {}
void InstallLibraryPanels(QWidget *, QWidget *, QWidget *) {}

LibrarySymbolStart &LastLibrarySymbolStart()
{
    static LibrarySymbolStart start;
    return start;
}

LibraryPanelServices &LibraryPanels()
{
    static LibraryPanelServices services;
    return services;
}

QComboBox *LibraryOrganizerCombo(int32_t)
{
    return nullptr;
}

QList<OrganizerRow> &LibraryOrganizerComboRows(int32_t)
{
    static QList<OrganizerRow> rows;
    return rows;
}

void LibraryOrganizerChosen(int32_t) {}
void ShowTreeNodeLibrary(const LibraryTreeChoice &) {}
