// Values shared by the whole program and their start-up values.
#include "core/globals.h"

#include "platform/helper/klvdll.h"

GlobalValues &Globals()
{
    // A function-local static built on the first call, so every caller shares one object.
    static GlobalValues values;
    return values;
}

void InitializeGlobalValues()
{
    GlobalValues &g = Globals();

    g.DrawingToolLibraryCodes.clear();
    // Ten characters, from code 249 down to 240, in that order.
    for (int code = 249; code >= 240; --code)
        g.DrawingToolLibraryCodes += QChar(code);

    g.UndoStepLimit = 25;

    // Each sub category is reset to the default values, with colour index 1.
    for (SymbolInsertDefault &entry : g.SymbolInsertDefaults) {
        entry = SymbolInsertDefault();
        entry.ColorIndex = 1;
    }

    // Every sub category gets 0 except 4 and 5, which get 99.
    g.MaxCircuitsBySubCategory.fill(0);
    g.MaxCircuitsBySubCategory[4] = 99;
    g.MaxCircuitsBySubCategory[5] = 99;

    // Each cell is blanked first, so a repeated call leaves only the cells set below non-blank.
    for (auto &row : g.LibraryBuildFolders)
        row.fill(QString());
    auto &folders = g.LibraryBuildFolders;
    folders[0][1] = QStringLiteral("Floor Plans/Drawing Tools");
    folders[1][1] = QStringLiteral("Floor Plans/Walls");
    folders[2][1] = QStringLiteral("Floor Plans/Electrical Appliances");
    folders[3][1] = QStringLiteral("Floor Plans/Plumbing Fixtures");
    folders[4][1] = QStringLiteral("Floor Plans/Power");
    folders[5][1] = QStringLiteral("Floor Plans/Structured");
    folders[0][2] = QStringLiteral("Documents/Drawing Tools");
    folders[0][3] = QStringLiteral("Invoices/Drawing Tools");
    folders[0][4] = QStringLiteral("Estimates/Drawing Tools");
    folders[0][5] = QStringLiteral("Inventory/Drawing Tools");
    folders[0][6] = QStringLiteral("Labels/Drawing Tools");
    folders[0][11] = QStringLiteral("Smart Block Designer/Drawing Tools");
}
