// The fill menu's two direct commands: the numbers 1, 2, 3 … into the selected cells, and one text
// into the empty cells of a range the person picks.
#pragma once

namespace qor::tools {

// Numbers every cell of the selection, area by area in the order they were selected, row by row,
// never starting again; host events are ignored and the screen is not redrawn meanwhile. A cell the
// host refuses (a locked cell of a protected sheet) keeps what it held; when the host refused every
// one, its refusal is told once.
void FillSequenceNumbers();
// Asks for a range and a text (default "/"), and writes the text into the cells of the range that
// hold nothing at all; every other cell keeps its content. A fill the host refuses is told in its words.
void FillBlankCells();

}  // namespace qor::tools
