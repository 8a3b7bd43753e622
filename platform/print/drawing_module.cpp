#include "platform/print/drawing_module.h"

#include <mutex>
#include <stdexcept>

#include "platform/system/program_library.h"

namespace print {

namespace {

DrawingModule* OpenDrawing() {
  void* library = sys::OpenProgramLibrary(kDrawingModuleFile);
  auto entry = reinterpret_cast<DrawingModule* (*)()>(sys::LibrarySymbol(library, kDrawingModuleEntry));
  if (entry == nullptr) throw std::runtime_error(std::string(kDrawingModuleFile) + " has no entry point");
  return entry();
}

}  // namespace

DrawingModule& Drawing() {
  // Opened once per process (a failed open is tried again at the next call).
  static DrawingModule* module = nullptr;
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  if (module == nullptr) module = OpenDrawing();
  return *module;
}

}  // namespace print
