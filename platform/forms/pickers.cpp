/*
 * Passes each picker request to the active UiDriver and flattens a cancelled file or folder choice
 * into an empty result.
 */
#include "platform/forms/pickers.h"

namespace forms {

std::vector<std::string> PickFiles(const FileDialogRequest& request) {
  auto answer = ActiveUiDriver().PickFiles(request);
  if (!answer) return {};
  // A driver may answer with several files to a single-choice request: of three, only the first is
  // kept.
  if (!request.multiSelect && answer->size() > 1) answer->resize(1);
  return *answer;
}

std::string PickFolder(const FolderDialogRequest& request) {
  return ActiveUiDriver().PickFolder(request).value_or(std::string());
}

std::optional<long> PickColor(long initial) { return ActiveUiDriver().PickColor(initial); }

std::optional<Font> PickFont(const Font& initial) { return ActiveUiDriver().PickFont(initial); }

std::optional<LogFontChoice> ChooseFont(const LogFontChoice& initial) { return ActiveUiDriver().ChooseFont(initial); }

}  // namespace forms
