// Message boxes and the input box. They wait for a person, so the active UiDriver answers them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/constants.h"

namespace forms {

// The application title that boxes without a title of their own carry ("Morvel工具箱").
const std::string& AppTitle();
void SetAppTitle(std::string title);

// MsgBox(prompt, buttons, title): the button pressed (vbOK, vbCancel, vbYes, vbNo, …). A box given
// no title carries the application title; a title given empty stays empty.
int MsgBox(std::string_view prompt, int buttons = vbOKOnly, std::optional<std::string_view> title = std::nullopt);

// MessageBoxTimeout: a box with an OK button that closes itself after milliseconds. Its result is
// never used; the call returns at once (the driver records it), the time is not waited for.
void MessageBoxTimeout(std::string_view text, std::string_view title, int style, long milliseconds);

// InputBox(prompt, title, default): the text entered; an empty text when cancelled.
std::string InputBox(std::string_view prompt, std::string_view title = {},
                     std::string_view defaultText = {});
// The same box for a password: what is typed shows as "*".
std::string PasswordInputBox(std::string_view prompt, std::string_view title = {});

}  // namespace forms
