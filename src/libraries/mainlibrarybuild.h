// Building the main keypad drawing of a category from its sub libraries: one cell per sub
// library showing its chosen symbol, with a caption.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace engine {
class Document;
}

struct MainLibraryBuildResult
{
    // 0 the keypad file was written; -5 the old one could not be deleted; -2 saving failed;
    // -1 a pair list that names no category.
    int32_t Result = 0;
    int32_t SymbolsAdded = 0;
    // What the user should be told, with its title; empty when all went well. Sub libraries
    // that could not be read are named together in one message.
    QString Message;
    QString Title;
};

// Builds the keypad of the first pair of `pairList` ("main,sub[,main,sub...]") into `keypad`
// from the sub libraries of every pair in `librariesFolder`, and saves it as the library name
// of (main, sub, 0) + `suffix`. Lines go to the library build log at `logPath` (none when
// empty). A sub library whose chosen symbol index lies outside it is logged and left out.
MainLibraryBuildResult BuildMainLibrary(engine::Document &keypad, const QString &librariesFolder,
                                        const QString &pairList, const QString &suffix,
                                        int32_t penColor, const QString &logPath);
// The program's build log path in the program-files folder.
QString LibraryBuildLogPath();
