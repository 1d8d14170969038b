// The library symbol picker window.
#include "libraries/frmlibrarysymbolselection.h"

struct frmLibrarySymbolSelection::Impl
{
};

frmLibrarySymbolSelection::frmLibrarySymbolSelection(QWidget *parent)
    : QDialog(parent), d(std::make_unique<Impl>())
{
    setWindowTitle(QStringLiteral("Library Symbol Selection"));
}

frmLibrarySymbolSelection::~frmLibrarySymbolSelection() = default;

void frmLibrarySymbolSelection::Setup(int32_t initialSubCategory, const QString &initialSubLibrary)
{
    PRV_IniSubCat = initialSubCategory;
    PRV_IniSubCatDesc = initialSubLibrary;
}

ErrorResult frmLibrarySymbolSelection::FillLibraryTree()
{
    return ErrorResult::success();
}
