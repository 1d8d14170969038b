// The command table checked for what can go wrong with it: ids unique and in their ranges,
// parents that exist and come first, a branch or a waiting-routine note for every command,
// visible captions, and key bindings that are unique and taken from the table.
#include "mainwindow/commanddispatch.h"
#include "mainwindow/commandtable.h"
#include "support/testsupport.h"

#include <QFile>
#include <QKeySequence>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

QString KeyText(QKeyCombination key)
{
    return key == QKeyCombination() ? QString()
                                    : QKeySequence(key).toString(QKeySequence::PortableText);
}

bool IsCommand(const CommandDefinition &d)
{
    return d.Kind == CommandKind::Button || d.Kind == CommandKind::ComboBox;
}

// The command ids that docs/pending.md names in its table rows: single ids, ranges "147–299"
// and exceptions "but 277 and 278" (only the numbers 100 to 400 are command ids there).
std::set<int32_t> IdsNamedInPendingRows(const QString &text)
{
    static const QRegularExpression exceptPart(QStringLiteral(R"(\bbut\b([^)|]*))"));
    static const QRegularExpression idOrRange(
        QStringLiteral(R"(\b(\d{3})(?:\s*[–-]\s*(\d{3}))?\b)"));
    std::set<int32_t> named;
    for (QString row : text.split(QLatin1Char('\n'))) {
        if (!row.startsWith(QLatin1Char('|')))
            continue;
        std::set<int32_t> except;
        for (auto m = exceptPart.globalMatch(row); m.hasNext();)
            for (auto n = idOrRange.globalMatch(m.next().captured(1)); n.hasNext();)
                except.insert(n.next().captured(1).toInt());
        row.remove(exceptPart);
        for (auto m = idOrRange.globalMatch(row); m.hasNext();) {
            const auto match = m.next();
            const int32_t first = match.captured(1).toInt();
            const int32_t last = match.hasCaptured(2) ? match.captured(2).toInt() : first;
            for (int32_t id = first; id <= last && last <= 400; ++id)
                if (id >= 100 && !except.count(id))
                    named.insert(id);
        }
    }
    return named;
}

QString PendingText()
{
    QFile f(testsupport::sourcePath(QStringLiteral("docs/pending.md")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(CommandTable, IdsAreUniqueInTheirRangesAndTheUnusedIdsHaveNoEntry)
{
    std::set<int32_t> ids;
    for (const CommandDefinition &d : CommandCatalogue()) {
        EXPECT_TRUE(ids.insert(d.Id).second) << d.Id;
        const bool topLevel = (d.Id >= 1 && d.Id <= 9) || d.Id == 290;
        EXPECT_TRUE(topLevel || (d.Id >= 100 && d.Id <= 299)) << d.Id;
        EXPECT_EQ(d.Parent == 0, topLevel) << d.Id;
        EXPECT_EQ(d.Kind == CommandKind::Menu, topLevel) << d.Id;
        EXPECT_EQ(FindCommandDefinition(d.Id), &d) << d.Id;
    }
    const std::pair<int32_t, int32_t> unusedRanges[] = {
        {115, 116}, {139, 139}, {162, 163}, {165, 171}, {179, 179}, {220, 220},
        {226, 230}, {236, 239}, {243, 259}, {261, 263}, {269, 269}, {280, 289}};
    for (const auto &[first, last] : unusedRanges)
        for (int32_t id = first; id <= last; ++id)
            EXPECT_EQ(FindCommandDefinition(id), nullptr) << id;
    EXPECT_EQ(FindCommandDefinition(CommandId::ContextMenu), nullptr);
}

TEST(CommandTable, EveryParentIsAMenuThatComesBeforeItsEntries)
{
    // The menu bar is built in one pass over the table, so a parent must already exist.
    std::map<int32_t, CommandKind> seen;
    for (const CommandDefinition &d : CommandCatalogue()) {
        if (d.Parent != 0 && d.Parent != CommandId::ContextMenu) {
            const auto parent = seen.find(d.Parent);
            ASSERT_NE(parent, seen.end()) << d.Id << " comes before its parent " << d.Parent;
            EXPECT_TRUE(parent->second == CommandKind::Menu ||
                        parent->second == CommandKind::SubMenu)
                << d.Id << " hangs below the command " << d.Parent;
        }
        seen.emplace(d.Id, d.Kind);
    }
    // Every menu and sub-menu holds something.
    for (const auto &[id, kind] : seen) {
        if (kind == CommandKind::Menu || kind == CommandKind::SubMenu) {
            EXPECT_TRUE(
                std::any_of(CommandCatalogue().begin(), CommandCatalogue().end(),
                            [id = id](const CommandDefinition &d) { return d.Parent == id; }))
                << "empty menu " << id;
        }
    }
}

TEST(CommandTable, EveryCommandHasABranchOrAWaitingRoutineNote)
{
    const QString pending = PendingText();
    const std::set<int32_t> noted = IdsNamedInPendingRows(pending);
    // A branch handed to a routine that is still waiting counts only with the id noted too.
    const std::map<CommandBranch, QString> routines = {
        {CommandBranch::Options, QStringLiteral("ExecuteOptionsCommand")},
        {CommandBranch::ViewProjectToolsHelp,
         QStringLiteral("ExecuteViewProjectToolsHelpCommand")}};
    std::vector<int32_t> unhandled;
    for (const CommandDefinition &d : CommandCatalogue()) {
        if (!IsCommand(d)) {
            EXPECT_NE(CommandBranchOf(d.Id), CommandBranch::Own)
                << "menu " << d.Id << " has a case";
            continue;
        }
        // The context-menu commands run in that menu's own handler (ExecuteContextMenuCommand),
        // not in the main one.
        const CommandBranch branch =
            IsMenuBarCommand(d) ? CommandBranchOf(d.Id) : CommandBranch::Own;
        const bool waiting =
            branch == CommandBranch::None ||
            (branch != CommandBranch::Own && pending.contains(routines.at(branch)));
        if (waiting && !noted.count(d.Id))
            unhandled.push_back(d.Id);
    }
    EXPECT_TRUE(unhandled.empty()) << "commands with no branch and no row in docs/pending.md: "
                                   << testing::PrintToString(unhandled);
    // A case of the handler for an id the table does not have is a typing error.
    for (int32_t id = 1; id <= 500; ++id)
        if (CommandBranchOf(id) == CommandBranch::Own) {
            const CommandDefinition *d = FindCommandDefinition(id);
            EXPECT_TRUE(d && IsCommand(*d) && IsMenuBarCommand(*d)) << "case " << id;
        }
}

TEST(CommandTable, ThePendingNoteReaderFindsIdsRangesAndExceptions)
{
    const QString text = QStringLiteral(
        "| `A` | here | commands 138, 140 | x |\n"
        "| `B` | there | the handler (ids 128–131, 147–150 but 148 and 149) | start-up steps 17 |\n"
        "not a row 200\n");
    EXPECT_EQ(IdsNamedInPendingRows(text),
              (std::set<int32_t>{128, 129, 130, 131, 138, 140, 147, 150}));
}

TEST(CommandTable, VisibleCommandsHaveACaption)
{
    for (const CommandDefinition &d : CommandCatalogue()) {
        if (!d.HiddenAtStart) {
            EXPECT_FALSE(QString(d.Caption).remove(QLatin1Char('&')).trimmed().isEmpty()) << d.Id;
        }
    }
}

TEST(CommandTable, KeyBindingsAreUniqueAndTakenFromTheMenuBarEntries)
{
    std::map<QString, int32_t> bound;
    for (const KeyBinding &k : MenuKeyBindings()) {
        const QString text = KeyText(k.Key);
        EXPECT_FALSE(text.isEmpty()) << k.CommandId;
        EXPECT_TRUE(bound.emplace(text, k.CommandId).second)
            << text.toStdString() << " is bound to " << bound[text] << " and " << k.CommandId;
        // A key without Ctrl would be taken from typing on the canvas; only F-keys may.
        const bool functionKey = k.Key.key() >= Qt::Key_F1 && k.Key.key() <= Qt::Key_F35;
        EXPECT_TRUE(functionKey || k.Key.keyboardModifiers().testFlag(Qt::ControlModifier))
            << text.toStdString();
    }
    // Exactly the keys of the table's menu-bar commands: none lost, none made up.
    std::map<QString, int32_t> expected;
    for (const CommandDefinition &d : CommandCatalogue()) {
        if (d.Key == QKeyCombination())
            continue;
        EXPECT_TRUE(IsCommand(d)) << "a key on the menu " << d.Id;
        if (IsMenuBarCommand(d))
            expected.emplace(KeyText(d.Key), d.Id);
    }
    EXPECT_EQ(bound, expected);
}
