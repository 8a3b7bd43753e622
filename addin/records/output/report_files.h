// The files a report run writes into the output folder, told apart from a person's own files of the
// same name: every report file the run writes carries a mark, so that a later run replaces the
// reports of an earlier one without a word and asks before it would replace anything else.
#pragma once

#include <string>

#include "addin/records/output/output_run.h"

namespace qor {

// A report file (document, workbook or PDF) written: noted for the host's log and marked as a report.
void NoteReportWritten(const std::string& path);
// Marks a file as a report of this program (what NoteReportWritten does besides noting it).
void MarkAsReport(const std::string& path);

// Whether something of that name exists that is not a report of this program (a person's file, a
// folder, a link).
bool IsForeignFile(const std::string& path);

// Before anything is written: the files of the run's groups (as SettleForeignFiles names them) that
// are marked read-only are left as they are. The person is told once which files are kept, and their
// groups are taken out of the run. False when no group is left to write.
bool KeepReadOnlyFiles(OutputRun& run, const std::string& extension);

// Before anything is written: first KeepReadOnlyFiles, then the files of the run's groups left (each
// group's file with extension, and the PDFs the run will export) that exist and are not reports of
// this program. When there are any, the person is asked once, the files named, whether to replace
// them; No takes the groups they belong to out of the run, and their files stay as they are. False
// when no group is left to write.
bool SettleForeignFiles(OutputRun& run, const std::string& extension);

}  // namespace qor
