// Libraries opened the first time a session needs them. Code that only some sessions use (drawing
// and picture codecs, the network library) is kept out of what every program maps and initialises
// at its start, so that a start stays short.
#pragma once

#include <string>

namespace sys {

// Opens a library of the program folder, given by its file name: the copy beside the binary this
// code was linked into, else the one the dynamic loader finds by that name (the build's own test and
// tool programs find the build's program folder so). Raises std::runtime_error when neither opens.
void* OpenProgramLibrary(const std::string& file);

// Opens a library of the system by its file name (its soname, "libcurl.so.4"); null, with the
// loader's reason in error, when it cannot be opened.
void* OpenSystemLibrary(const std::string& file, std::string& error);

// The address of a function or object of an opened library; null when it has none of that name.
void* LibrarySymbol(void* library, const char* name);

}  // namespace sys
