// A main window without widgets for tests of the layers below the main window: it records what
// they asked of it (command states, captions, panes) and registers itself while it lives.
#pragma once

#include "core/mainwindowinterface.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

namespace testsupport {

// Construction makes this object the current main window and destruction restores whichever was
// current before, so fakes created inside each other unwind in reverse order.
class FakeMainWindow : public MainWindowInterface
{
public:
    // m_previous is read before SetCurrentMainWindow(this), so the destructor puts back the
    // earlier window: with fake A then fake B, destroying B makes A current again.
    FakeMainWindow() : m_previous(CurrentMainWindow()) { SetCurrentMainWindow(this); }
    ~FakeMainWindow() override { SetCurrentMainWindow(m_previous); }
    // A copy would restore the same previous window a second time, so copying is deleted.
    FakeMainWindow(const FakeMainWindow &) = delete;
    FakeMainWindow &operator=(const FakeMainWindow &) = delete;

    // Commands are enabled, shown and unchecked until someone says otherwise.
    bool Enabled(int32_t id) const { return Get(CommandEnabled, id, true); }
    bool Visible(int32_t id) const { return Get(CommandVisible, id, true); }
    bool Checked(int32_t id) const { return Get(CommandChecked, id, false); }
    // Ids never given a caption yield an empty string.
    QString Caption(int32_t id) const
    {
        auto it = Captions.find(id);
        return it == Captions.end() ? QString() : it->second;
    }

    // None of the widget accessors has a widget behind it: each returns null.
    QWidget *Widget() override { return nullptr; }
    void SetWindowEnabled(bool enabled) override { IsEnabled = enabled; }
    bool WindowEnabled() const override { return IsEnabled; }
    void SetCaption(const QString &fileName) override { WindowCaption = fileName; }
    void ShowSnapStatus(bool) override {}
    void ShowScaleRatio(double first, double second) override { ScaleRatio = {first, second}; }
    void ClearStatusPanes() override { ++StatusClears; }
    // Only the caption is kept; the progress value is ignored.
    void ShowProgress(const QString &caption, double) override { ProgressCaptions.append(caption); }
    void StepProgress(bool) override {}
    void HideProgress() override {}
    // A command exists only once it has a caption, so SetCommandEnabled alone does not make
    // HasCommand true.
    bool HasCommand(int32_t id) const override { return Captions.count(id) > 0; }
    QString CommandCaption(int32_t id) const override { return Caption(id); }
    void SetCommandEnabled(int32_t id, bool on) override { CommandEnabled[id] = on; }
    void SetCommandCaption(int32_t id, const QString &caption) override { Captions[id] = caption; }
    void SetCommandVisible(int32_t id, bool on) override { CommandVisible[id] = on; }
    void SetCommandChecked(int32_t id, bool on) override { CommandChecked[id] = on; }
    bool IsCommandEnabled(int32_t id) const override { return Enabled(id); }
    // The id is recorded even when OnCommand is empty; a test sets OnCommand to give the command
    // an effect.
    void RunCommand(int32_t id) override
    {
        RanCommands.push_back(id);
        if (OnCommand)
            OnCommand(id);
    }
    void SetToolbarButtonChecked(int32_t position, bool on) override
    {
        ButtonChecked[position] = on;
    }
    void SetToolbarButtonEnabled(int32_t position, bool on) override
    {
        ButtonEnabled[position] = on;
    }
    // The last text for each pane wins; the third argument is ignored.
    void SetStatusText(int32_t pane, const QString &text, bool) override
    {
        StatusTexts[pane] = text;
    }
    void SetPaneVisible(MainWindowPane pane, bool visible) override { Panes[pane] = visible; }
    // A pane never set counts as visible.
    bool PaneVisible(MainWindowPane pane) const override
    {
        auto it = Panes.find(pane);
        return it == Panes.end() || it->second;
    }
    engine::DrawingView *CanvasView() override { return nullptr; }
    QTreeWidget *ProjectTree() override { return nullptr; }
    QTreeWidgetItem *SelectedTreeNode() const override { return nullptr; }
    // Both return whatever the test stored in TreeSubCategory and TreeNodeText.
    int32_t SelectedTreeSubCategory() const override { return TreeSubCategory; }
    QString SelectedTreeNodeText() const override { return TreeNodeText; }
    QPointF CanvasCursorPoint() const override { return CursorPoint; }
    QWidget *PropertiesArea() override { return nullptr; }
    QComboBox *List(MainWindowList) override { return nullptr; }
    void EditStateChanged() override { ++EditStateNotices; }
    void UpdateButtonStateChanged() override { ++UpdateButtonNotices; }
    void ReturnFocusToCanvas() override {}
    void BuildMenu() override {}
    void SetLayoutLimits(int) override {}
    void SetDividerPositions(int32_t, int32_t, int32_t) override {}
    void InitializeControls() override {}
    void ApplyColors() override {}
    void ResizeFormObjects() override {}
    void ResizeAfterVerticalDividerMove() override {}
    void FormResize() override {}
    void SetBusyTag(const QString &) override {}
    void ExitProgram(int32_t, int32_t) override {}

    // Public state that the overrides write and tests read or preset directly.
    bool IsEnabled = true;
    QString WindowCaption;
    std::pair<double, double> ScaleRatio{0.0, 0.0};
    int StatusClears = 0;
    QStringList ProgressCaptions; // each ShowProgress caption, in order
    // An id missing from these maps takes the defaults of Enabled, Visible and Checked.
    std::map<int32_t, bool> CommandEnabled, CommandVisible, CommandChecked;
    std::map<int32_t, QString> Captions;
    std::map<MainWindowPane, bool> Panes;
    std::vector<int32_t> RanCommands;
    std::function<void(int32_t)> OnCommand; // what running a command does, if anything
    std::map<int32_t, bool> ButtonChecked, ButtonEnabled;
    std::map<int32_t, QString> StatusTexts;
    QPointF CursorPoint;
    int32_t TreeSubCategory = 0; // the chosen tree node's sub category and text
    QString TreeNodeText;
    int EditStateNotices = 0, UpdateButtonNotices = 0;

private:
    // Shared lookup with a fallback for ids never set.
    static bool Get(const std::map<int32_t, bool> &states, int32_t id, bool otherwise)
    {
        auto it = states.find(id);
        return it == states.end() ? otherwise : it->second;
    }
    // The window that was current before this one, restored by the destructor.
    MainWindowInterface *m_previous;
};

} // namespace testsupport
