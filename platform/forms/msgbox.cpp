/*
 * Turns each box call into a request for the active UiDriver, copying its string views into owned
 * strings. One application title is shared by the whole program and read at each call, so a change
 * shows from the next box on. A cancelled input box and one confirmed empty look the same to the
 * caller.
 */
#include "platform/forms/msgbox.h"

#include "platform/forms/ui_driver.h"

namespace forms {

namespace {
std::string& Title() {
  static std::string title = "Morvel工具箱";
  return title;
}

// Here an empty title also means the application title, whereas MsgBox falls back only on nullopt.
std::string TitleOrApp(std::string_view title) {
  return title.empty() ? AppTitle() : std::string(title);
}
}  // namespace

const std::string& AppTitle() { return Title(); }
void SetAppTitle(std::string title) { Title() = std::move(title); }

int MsgBox(std::string_view prompt, int buttons, std::optional<std::string_view> title) {
  return ActiveUiDriver().MsgBox({std::string(prompt), title ? std::string(*title) : AppTitle(), buttons});
}

void MessageBoxTimeout(std::string_view text, std::string_view title, int style,
                       long milliseconds) {
  ActiveUiDriver().TimedBox({std::string(text), std::string(title), style, milliseconds});
}

std::string InputBox(std::string_view prompt, std::string_view title,
                     std::string_view defaultText) {
  auto answer = ActiveUiDriver().InputBox(
      {std::string(prompt), TitleOrApp(title), std::string(defaultText)});
  return answer.value_or(std::string());
}

std::string PasswordInputBox(std::string_view prompt, std::string_view title) {
  InputBoxRequest request{std::string(prompt), TitleOrApp(title), std::string()};
  request.masked = true;
  return ActiveUiDriver().InputBox(request).value_or(std::string());
}

}  // namespace forms
