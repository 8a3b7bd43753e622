// The desktop's "print" verb for files: a PDF's pages or a picture drawn on one page go to the
// default printer as a print job. Which kinds have the verb is listed in <machine>/print_verbs.txt
// (extensions without the dot, separated by blanks or lines); without that file pdf, jpg, jpeg,
// png, bmp and gif have it.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace print {

// <machine folder>/print_verbs.txt
std::filesystem::path PrintVerbListFile();
// The lower-case extensions that have the verb.
std::set<std::string> PrintVerbExtensions();

// Prints file as the verb does: 42 when the job was spooled, 31 when its kind has no print verb
// or it could not be printed (no printer, a picture that cannot be read, a PDF the PDF library does
// not open); a PDF job counts the pages the library finds.
int PrintByVerb(const std::filesystem::path& file);

// Makes sys::ShellExecute answer the verb "print" with PrintByVerb.
void ServeShellPrintVerb();

}  // namespace print
