#include "platform/system/program_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <system_error>

#include "platform/system/machine.h"

namespace sys {

void* OpenProgramLibrary(const std::string& file) {
  // Opened once and kept for the life of the process: what it hands out may live as long.
  const std::filesystem::path beside = OwnBinary().parent_path() / file;
  std::error_code ec;
  if (std::filesystem::exists(beside, ec)) {
    if (void* library = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
  }
  if (void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
  const char* why = dlerror();
  throw std::runtime_error("cannot open " + file + ": " + (why != nullptr ? why : "not found"));
}

void* OpenSystemLibrary(const std::string& file, std::string& error) {
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : "cannot open " + file;
  }
  return library;
}

void* LibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

}  // namespace sys
