// What the object model asks of the drawn pages: cells drawn onto a canvas as a page draws them (a
// picture of a range), and the page setup dialog that Application.Dialogs shows. The pages' folder
// (platform/xl/pages) defines these routines; the page count of a sheet it answers is declared in
// platform/xl/model/page_estimate.h.
#pragma once

namespace print {
class PageCanvas;
}

namespace xl {

struct Area;
class Application;
class Worksheet;

// The cells of an area with their top left at (left, top) points of the canvas, as a page draws
// them (the pictures over them included); with gridlines the sheet's grid is drawn as on screen.
void DrawCellBlock(print::PageCanvas& canvas, Worksheet& sheet, const Area& area, double left, double top,
                   bool gridlines);

// Dialogs(xlDialogPageSetup).Show: shows the dialog for the active sheet's page setup; True when the
// person confirmed it. False without showing it when there is no active worksheet; raises HostError
// when the active printer cannot serve a page setup.
bool ShowPageSetupDialog(Application& app);

}  // namespace xl
