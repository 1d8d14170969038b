// A small open project for the ruler tests: a private settings home, a Letter page category,
// the working selection and the measurement settings, all put back afterwards.
#pragma once

#include "document/pageinfo.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "plan/rulers.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

class RulerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CurrentProject().Reset();
        ProjectDocument().Selections().Add(QStringLiteral("0"));
        SetPaper(8.5, 11, 1, 1, 1);
        SetScale(0, 1, 1);
    }
    void TearDown() override
    {
        CurrentProject().Reset();
        CurrentProjectInfo() = ProjectInfo();
    }
    // Category 1's paper (portrait sides), orientation and page grid.
    static void SetPaper(double width, double height, int32_t orientation, int32_t columns,
                         int32_t rows)
    {
        PageInfo &info = DocumentPageInfo()[1];
        info.PAPERWIDTH = float(width);
        info.PAPERHEIGHT = float(height);
        info.PAPERORIENTATION = orientation;
        info.PAGECOLUMNS = columns;
        info.PAGEROWS = rows;
        CurrentTreeSelection().Category = 1;
    }
    // Measurement system and scale ratio a:b.
    static void SetScale(int32_t system, int32_t a, int32_t b)
    {
        ProjectInfo &info = CurrentProjectInfo();
        info.MEASUREMENTSCALE = system;
        info.DISPLAYFORMAT = {6, 3};
        info.DISPLAYFORMATACCURACY = {16, 3};
        info.SCALERATIO = {a, b};
        info.ScaleFactor = ComputeScaleFactor(a, b);
    }
    static engine::Selection &Working()
    {
        return *ProjectDocument().Selections().FindName(QStringLiteral("0"));
    }
    // Both rulers built from their stored settings, as opening a project does.
    static void BuildBoth()
    {
        BuildPageRuler(LoadRulerSettings(0));
        BuildFloorPlanRuler(LoadRulerSettings(1));
    }
    static void SelectRuler(int32_t ruler)
    {
        Working().RemoveAll();
        Working().AddItem(RulerInserts()[size_t(ruler)]);
        Working().AddItem(RulerGridInserts()[size_t(ruler)]);
    }
    testsupport::ScopedHome m_home;
};
