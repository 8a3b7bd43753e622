/*
 * Passes text, style and time on unchanged; only an empty title is replaced before the call.
 */
#include "common/timed_msgbox.h"

#include "platform/forms/msgbox.h"

namespace qor {

void TimedMsgBox(std::string_view text, std::string_view title, int style, long milliseconds) {
  forms::MessageBoxTimeout(text, title.empty() ? std::string_view(forms::AppTitle()) : title, style,
                           milliseconds);
}

}  // namespace qor
