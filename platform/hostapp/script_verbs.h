// The script lines each program takes, by their first word. A program refuses a line whose first
// word is not in its table, so the table is the whole of what it accepts; the project's reference
// of script lines (docs/host-script.md) is checked against it.
#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

namespace hostapp {

// qorhost.
inline constexpr std::string_view kHostScriptVerbs[] = {
    // workbooks, sheets and cells
    "open", "new", "save", "saveas", "close", "sheet", "select", "type", "edit", "key", "keystroke", "zoom",
    "rename", "addsheet", "delsheet", "paste", "calculate",
    // a person's hand edits of the cells
    "insertrows", "deleterows", "insertcols", "deletecols", "insertcells", "deletecells", "copy", "pastecells",
    "numberformat", "clear",
    // the ribbon
    "click", "choose", "ribbon",
    // a person's part: forms, boxes, pickers, menus, window drags
    "form", "answer", "pick", "input", "menu", "drop", "press", "forget",
    // time
    "wait", "atyield",
    // looking
    "dump", "expect", "validation", "conditions", "fills", "shapes", "comments", "doc", "window", "windows",
    "look", "snapshot",
    // the desktop and the tools beside the host
    "screen", "tray", "ini", "sql", "reg"};

// QORRepair.
inline constexpr std::string_view kRepairScriptVerbs[] = {"form", "answer", "pick", "input", "wait", "reg", "sql"};

template <std::size_t N>
bool IsScriptVerb(const std::string_view (&verbs)[N], std::string_view verb) {
  return std::find(std::begin(verbs), std::end(verbs), verb) != std::end(verbs);
}

}  // namespace hostapp
