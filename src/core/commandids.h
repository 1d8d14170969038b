// The command ids by name: the menus and every command of the command table
// (mainwindow/commandtable.cpp, which gives each its caption, place and key). Every layer
// names a command by them.
#pragma once

#include <cstdint>

namespace CommandId {
// Top-level menus.
constexpr int32_t FileMenu = 1;
constexpr int32_t EditMenu = 2;
constexpr int32_t ZoomMenu = 3;
constexpr int32_t ReportsMenu = 4;
constexpr int32_t LibrariesMenu = 5;
constexpr int32_t ProjectMenu = 6;
constexpr int32_t OptionsMenu = 7;
constexpr int32_t ToolsMenu = 8;
constexpr int32_t HelpMenu = 9;
// BackgroundImageMenu is one below SetBackgroundPage1, so background page n is 290 + n: page 4
// gives 294, page 9 gives 299.
constexpr int32_t BackgroundImageMenu = 290;
// The canvas context menu; commands whose parent it is have no menu-bar entry.
constexpr int32_t ContextMenu = 400;

// File.
constexpr int32_t NewProjectMenu = 100;
// Each command is known to every layer by its number alone, so a new or moved id must not equal
// any value already held here; no name here holds 115 or 116.
constexpr int32_t DefaultNewProject = 101;
constexpr int32_t BlankProject = 102;
// Recent template k is 103 + k - 1: the fifth is 107, directly below BrowseForTemplate at 108, so
// the range has no room for a sixth.
constexpr int32_t RecentTemplate1 = 103; // recent templates 1 to 5: 103 to 107
constexpr int32_t BrowseForTemplate = 108;
constexpr int32_t OpenProject = 109;
constexpr int32_t SaveProject = 110;
constexpr int32_t SaveProjectAs = 111;
constexpr int32_t SaveAsTemplate = 112;
constexpr int32_t ExportMenu = 113;
constexpr int32_t ExportPdf = 114;
constexpr int32_t ExportImage = 117;
constexpr int32_t Print = 118;
// Recent project k is 119 + k - 1: the fourth is 122, and Exit at 123 takes the next value.
constexpr int32_t RecentProject1 = 119; // recent projects 1 to 4: 119 to 122
constexpr int32_t Exit = 123;

// Edit.
constexpr int32_t Undo = 124;
constexpr int32_t Redo = 125;
constexpr int32_t SelectAllOnLayer = 126;
constexpr int32_t SelectAll = 127;
// SelectAllByType is 137, above the alignment ids 133 to 136 although it is listed among the
// selection commands; a constant's place in this list says nothing about its value.
constexpr int32_t SelectAllByType = 137;
constexpr int32_t Cut = 128;
constexpr int32_t Copy = 129;
constexpr int32_t Paste = 130;
constexpr int32_t Delete = 131;
constexpr int32_t AlignmentMenu = 132;
constexpr int32_t AlignLeft = 133;
constexpr int32_t AlignRight = 134;
constexpr int32_t AlignTop = 135;
constexpr int32_t AlignBottom = 136;
constexpr int32_t InsertSnippet = 138;
constexpr int32_t SaveAsSnippet = 140;
constexpr int32_t InsertGraphicObject = 141;
constexpr int32_t SaveAsGraphicObject = 143;
// ExplodeGraphicObject (142) is lower than SaveAsGraphicObject (143), the reverse of their
// listing; no name here holds 139.
constexpr int32_t ExplodeGraphicObject = 142;
constexpr int32_t InsertSmartBlock = 144;

// The canvas context menu.
constexpr int32_t AlignRulerToPageEdge = 145;
constexpr int32_t AlignRulerToPageMargin = 146;

// Zoom.
constexpr int32_t ZoomIn = 147;
constexpr int32_t ZoomOut = 148;
constexpr int32_t ZoomExtents = 149;
constexpr int32_t ZoomSelection = 150;
constexpr int32_t ZoomPrevious = 151;
constexpr int32_t ZoomToPageMenu = 152;
// Page n is 152 + n, so page 9 is 161; ProjectReport at 164 is the next value named here.
constexpr int32_t ZoomToPage1 = 153; // pages 1 to 9: 153 to 161

// Reports and libraries.
constexpr int32_t ProjectReport = 164;
constexpr int32_t LibraryOrganizerMenu = 172;
constexpr int32_t OrganizeWallsWindowsDoors = 173;
constexpr int32_t OrganizeAppliances = 174;
constexpr int32_t OrganizePlumbing = 175;
constexpr int32_t OrganizePower = 176;
constexpr int32_t OrganizeStructured = 177;
constexpr int32_t RebuildLibraries = 178;

// Background image.
constexpr int32_t SetBackgroundPage1 = 291; // pages 1 to 9: 291 to 299

// Project.
constexpr int32_t OwnerInformation = 180;
constexpr int32_t AccessMenu = 182;
constexpr int32_t DisplayEditingOptions = 184;
constexpr int32_t PrintingOptions = 185;
constexpr int32_t ExportingOptions = 186;
constexpr int32_t SetOwnerPassword = 187;
constexpr int32_t SetDisplayEditingPassword = 188;
constexpr int32_t SetPrintingPassword = 189;
constexpr int32_t SetExportingPassword = 190;
// AdditionalInventory (181) and RetailCostPercentage (183) fall between AccessMenu (182) and the
// option commands from 184, so Project values alternate between the two groups.
constexpr int32_t AdditionalInventory = 181;
constexpr int32_t RetailCostPercentage = 183;

// Options.
constexpr int32_t MeasurementScaleMenu = 191;
constexpr int32_t UsStandardScale = 192;
constexpr int32_t MetricScale = 193;
constexpr int32_t MeasurementDisplayMenu = 194;
constexpr int32_t UsDisplayMenu = 195;
// US display formats take thirteen values, format k being 195 + k, up to 208; the fraction and
// decimal choices follow at 209 and 210.
constexpr int32_t UsDisplayFormat1 = 196; // 196 to 208
constexpr int32_t PartialInchesAsFraction = 209;
constexpr int32_t PartialInchesAsDecimal = 210;
constexpr int32_t MetricDisplayMenu = 211;
// Metric format k is 211 + k for k from 1 to 5, ending at 216, directly below AutoRotateToWall at
// 217.
constexpr int32_t MetricDisplayFormat1 = 212; // 212 to 216
constexpr int32_t AutoRotateToWall = 217;
constexpr int32_t AutoSpaceFromWall = 218;
constexpr int32_t AutoSnapWallToWall = 219;
constexpr int32_t AllWallsFilled = 222;
constexpr int32_t WallSnapSetup = 223;
constexpr int32_t CircuitIdFontOptions = 224;
constexpr int32_t AddCircuitIdTextBox = 225;
// LoadLastProjectAtStart (221) lies below AllWallsFilled (222) though listed after it; no name
// here holds 220.
constexpr int32_t LoadLastProjectAtStart = 221;
constexpr int32_t DrawingToolTipsMenu = 231;
constexpr int32_t ToolTipsNever = 232;
constexpr int32_t ToolTipsOnce = 233;
constexpr int32_t ToolTipsAlways = 234;
constexpr int32_t CheckForUpdatesAtStart = 235;

// Tools.
constexpr int32_t ShowPageRuler = 240;
constexpr int32_t ShowFloorPlanRuler = 241;
constexpr int32_t InventoryManager = 242;

// Help.
constexpr int32_t HelpContents = 260;
// ShortcutKeyReference (279) and About (278) are the highest Help values; CheckForUpdates is 264,
// and no name here holds 261 to 263.
constexpr int32_t ShortcutKeyReference = 279;
constexpr int32_t CheckForUpdates = 264;
constexpr int32_t WebSitesMenu = 265;
constexpr int32_t LearningCenterSite = 266;
constexpr int32_t CompanySite = 267;
constexpr int32_t ProductSite = 268;
constexpr int32_t EmailSupport = 270;
constexpr int32_t FaqSite = 271;
constexpr int32_t ReportBug = 272;
constexpr int32_t TroubleShootingMenu = 273;
constexpr int32_t ViewLibraryBuildLog = 274;
constexpr int32_t CreateInventoryRecordIds = 275;
constexpr int32_t CreateAllLogFiles = 277;
constexpr int32_t OpenLogFolder = 276;
constexpr int32_t About = 278;
} // namespace CommandId
