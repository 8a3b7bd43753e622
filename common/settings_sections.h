// Sections of the settings file and the keys the shared code reads or writes, with their defaults.
// Each section belongs to the tool whose dialog or command writes it; that tool owns its other keys.
#pragma once

#include <string_view>

namespace qor::settings_section {

inline constexpr std::string_view menuset = "menuset";            // ribbon groups shown
inline constexpr std::string_view MainField = "MainField";        // field captions, live input, calendar
inline constexpr std::string_view QORTools = "QORTools";          // calendar; set-up request number
inline constexpr std::string_view DataInputSet = "DataInputSet";
inline constexpr std::string_view dataallset = "dataallset";      // data options
inline constexpr std::string_view movelist = "movelist";          // drop-down lists
inline constexpr std::string_view InputsingleSet = "InputsingleSet";
inline constexpr std::string_view InputmanySet = "InputmanySet";
inline constexpr std::string_view input_manydata = "input_manydata";
inline constexpr std::string_view sheetset = "sheetset";          // sheet display of the kanban
inline constexpr std::string_view workarea = "workarea";
inline constexpr std::string_view clocksite = "clocksite";
inline constexpr std::string_view ScrollBar = "ScrollBar";
inline constexpr std::string_view ScrollBarup = "ScrollBarup";
inline constexpr std::string_view printset = "printset";
inline constexpr std::string_view printboth = "printboth";
inline constexpr std::string_view Print = "Print";
inline constexpr std::string_view Colorset = "Colorset";
inline constexpr std::string_view Colorcount = "Colorcount";
inline constexpr std::string_view light_cellcol = "light_cellcol";
inline constexpr std::string_view cellreplace = "cellreplace";
inline constexpr std::string_view cellssingle = "cellssingle";
inline constexpr std::string_view cellscheck = "cellscheck";
inline constexpr std::string_view cellsplit = "cellsplit";
inline constexpr std::string_view celltofile = "celltofile";
inline constexpr std::string_view Comment = "Comment";
inline constexpr std::string_view rejectinput = "rejectinput";
inline constexpr std::string_view Serial = "Serial";              // manifest rewritten

}  // namespace qor::settings_section

namespace qor::settings_key {

// [menuset] optvalue: RibbonGroupFlags.
inline constexpr std::string_view optvalue = "optvalue";
inline constexpr std::string_view optvalueDefault = "111110010";
// [MainField] field captions (FieldCaptions); each defaults to its own key text. These are read
// from the settings file that GetSettingsFilePath names (the network copy in network mode).
inline constexpr std::string_view 主键 = "主键";
inline constexpr std::string_view 别名 = "别名";
inline constexpr std::string_view 自定义1 = "自定义1";
inline constexpr std::string_view 自定义2 = "自定义2";
inline constexpr std::string_view 自定义3 = "自定义3";
// [QORTools] QORid: the set-up program's request number; nothing reads it.
inline constexpr std::string_view QORid = "QORid";
// [dataallset] checkvalue: DataOptionFlags; Splittext.
inline constexpr std::string_view checkvalue = "checkvalue";
inline constexpr std::string_view checkvalueDefault = "0000001";
inline constexpr std::string_view Splittext = "Splittext";
inline constexpr std::string_view SplittextDefault = "";
// [movelist] movelistcheck: the cascading drop-down lists are on when "1".
inline constexpr std::string_view movelistcheck = "movelistcheck";
inline constexpr std::string_view movelistcheckDefault = "0";
// [sheetset] allsheetset: the sheet display settings apply to all sheets when "1".
inline constexpr std::string_view allsheetset = "allsheetset";
inline constexpr std::string_view allsheetsetDefault = "0";
// [Serial] manifest: "no" once a host manifest has been rewritten.
inline constexpr std::string_view manifest = "manifest";

}  // namespace qor::settings_key
