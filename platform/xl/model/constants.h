// The host's enumeration values, as VB code passes them (xlUp, xlNone, xlSolid, …).
#pragma once

namespace xl {

// Shared "none" / "automatic" values.
inline constexpr int xlNone = -4142;
inline constexpr int xlAutomatic = -4105;

// Range.End directions.
inline constexpr int xlUp = -4162;
inline constexpr int xlDown = -4121;
inline constexpr int xlToLeft = -4159;
inline constexpr int xlToRight = -4161;

// Insert and Delete shift directions.
inline constexpr int xlShiftDown = -4121;
inline constexpr int xlShiftToRight = -4161;
inline constexpr int xlShiftUp = -4162;
inline constexpr int xlShiftToLeft = -4159;

// SpecialCells types and value filters.
inline constexpr int xlCellTypeBlanks = 4;
inline constexpr int xlCellTypeConstants = 2;
inline constexpr int xlCellTypeFormulas = -4123;
inline constexpr int xlCellTypeLastCell = 11;
inline constexpr int xlCellTypeVisible = 12;
inline constexpr int xlCellTypeComments = -4144;
inline constexpr int xlNumbers = 1;
inline constexpr int xlTextValues = 2;
inline constexpr int xlLogical = 4;
inline constexpr int xlErrors = 16;

// Find.
inline constexpr int xlWhole = 1;
inline constexpr int xlPart = 2;
inline constexpr int xlValues = -4163;
inline constexpr int xlFormulas = -4123;
inline constexpr int xlByRows = 1;
inline constexpr int xlByColumns = 2;
inline constexpr int xlNext = 1;
inline constexpr int xlPrevious = 2;

// PasteSpecial.
inline constexpr int xlPasteAll = -4104;
inline constexpr int xlPasteValues = -4163;
inline constexpr int xlPasteFormats = -4122;
inline constexpr int xlPasteFormulas = -4123;
inline constexpr int xlPasteComments = -4144;
inline constexpr int xlPasteColumnWidths = 8;

// Interior patterns.
inline constexpr int xlSolid = 1;
inline constexpr int xlPatternNone = -4142;

// Horizontal and vertical alignment.
inline constexpr int xlGeneral = 1;
inline constexpr int xlLeft = -4131;
inline constexpr int xlCenter = -4108;
inline constexpr int xlRight = -4152;
inline constexpr int xlFill = 5;
inline constexpr int xlJustify = -4130;
inline constexpr int xlCenterAcrossSelection = 7;
inline constexpr int xlDistributed = -4117;
inline constexpr int xlTop = -4160;
inline constexpr int xlBottom = -4107;

// Borders: indexes, line styles and weights.
inline constexpr int xlDiagonalDown = 5;
inline constexpr int xlDiagonalUp = 6;
inline constexpr int xlEdgeLeft = 7;
inline constexpr int xlEdgeTop = 8;
inline constexpr int xlEdgeBottom = 9;
inline constexpr int xlEdgeRight = 10;
inline constexpr int xlInsideVertical = 11;
inline constexpr int xlInsideHorizontal = 12;
inline constexpr int xlContinuous = 1;
inline constexpr int xlDash = -4115;
inline constexpr int xlDot = -4118;
inline constexpr int xlDouble = -4119;
inline constexpr int xlLineStyleNone = -4142;
inline constexpr int xlHairline = 1;
inline constexpr int xlThin = 2;
inline constexpr int xlMedium = -4138;
inline constexpr int xlThick = 4;

// Font underline.
inline constexpr int xlUnderlineStyleNone = -4142;
inline constexpr int xlUnderlineStyleSingle = 2;
inline constexpr int xlUnderlineStyleDouble = -4119;

// Sheet visibility and kinds.
inline constexpr int xlSheetVisible = -1;
inline constexpr int xlSheetHidden = 0;
inline constexpr int xlSheetVeryHidden = 2;
inline constexpr int xlWorksheet = -4167;
inline constexpr int xlChart = -4109;

// Calculation.
inline constexpr int xlCalculationAutomatic = -4105;
inline constexpr int xlCalculationManual = -4135;
inline constexpr int xlCalculationSemiautomatic = 2;

// File formats of SaveAs.
inline constexpr int xlCSV = 6;
inline constexpr int xlOpenXMLWorkbook = 51;
inline constexpr int xlOpenXMLWorkbookMacroEnabled = 52;
inline constexpr int xlOpenXMLTemplate = 54;
inline constexpr int xlWorkbookDefault = 51;

// Window states.
inline constexpr int xlMaximized = -4137;
inline constexpr int xlMinimized = -4140;
inline constexpr int xlNormal = -4143;

// How a window shows its sheet (Window.View).
inline constexpr int xlNormalView = 1;
inline constexpr int xlPageBreakPreview = 2;
inline constexpr int xlPageLayoutView = 3;

// How a workbook shows its shapes (DisplayDrawingObjects).
inline constexpr int xlDisplayShapes = -4104;
inline constexpr int xlPlaceholders = 2;
inline constexpr int xlHide = -4142;

// Limits of a sheet.
inline constexpr long kMaxRows = 1048576;
inline constexpr long kMaxColumns = 16384;

}  // namespace xl
