// The scale ratio's connections: the calculator tool's result, caption and accepted ratio,
// the rescaling of pasted figures, and the status pane.
#include "background/scaleratio.h"
#include "canvas/drawingtools.h"
#include "core/startup.h"
#include "editing/editinghooks.h"
#include "mainwindow/projectstate.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"
#include "properties/sectionsetters.h"

#include <QLabel>
#include <QPushButton>

// Connects the calculator tool, the paste rescale and the status pane, and defers the panel
// buttons' setup until the main window exists.
void InstallScaleRatioHooks()
{
    DrawingToolSlots &tools = DrawingToolSeam();
    // The calculator tool reports its ratio and texts through these three slots rather than
    // calling the scale-ratio code itself.
    tools.ApplyScaleRatio = ApplyScaleRatio;
    tools.SetScaleRatioCalculatorText = ShowScaleRatioCalculatorText;
    tools.SetScaleRatioCalculatorCaption = ShowScaleRatioCalculatorCaption;
    // A paste is sized without laying its text boxes out again.
    EditingSeam().RescaleEntities = [](engine::Document &document, engine::Selection *selection,
                                       double from, double to) {
        // The final false is what keeps text boxes from being laid out again; from and to pass
        // through untouched.
        RescaleEntities(document, selection, from, to, false);
    };
    ScaleRatioSlots &ratio = ScaleRatioSeam();
    ratio.ShowScaleRatioStatus = ShowScaleRatioStatus;
    // Panel widgets exist only after the main window is created; with no panel nothing is set up.
    StartupSeam().MainWindowCreated.push_back([](MainWindowInterface &) {
        PropertiesPanelWidgets *w = CurrentPanelWidgets();
        if (!w)
            return;
        // The button and label start from the stored calculator display, so a result reached
        // before the window appeared still shows.
        const ScaleRatioCalculatorDisplay &state = ScaleRatioCalculatorState();
        w->ctcmdPropertiesScaleRatioCalculator->setText(state.ButtonCaption);
        w->lblPropertiesScaleRatioCalculatorText->setText(state.ResultText);
        // Both connections use w->Container as context, so Qt drops them when that container is
        // destroyed.
        QObject::connect(w->ctcmdPropertiesScaleRatio, &QPushButton::clicked, w->Container,
                         [] { ScaleRatioButtonClick(); });
        QObject::connect(w->ctcmdPropertiesScaleRatioCalculator, &QPushButton::clicked,
                         w->Container, [] { ScaleRatioCalculatorButtonClick(); });
    });
}
