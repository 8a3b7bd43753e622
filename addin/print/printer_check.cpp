/*
 * Two probes decide in order: the printer list, then a read of the active sheet's left header.
 */
#include "addin/print/printer_check.h"

#include "addin/print/print_host.h"
#include "platform/forms/constants.h"
#include "platform/forms/msgbox.h"
#include "platform/print/printers.h"
#include "platform/xl/model/page_setup.h"
#include "platform/xl/pages/fixed_format.h"

namespace qor {

bool CheckPrinterReady() {
  constexpr const char* kTitle = "打印提示";
  try {
    if (print::InstalledPrinters().empty()) {
      forms::MsgBox("不能运行打印程序\r\n你的系统没有安装打印机", forms::vbOKOnly + forms::vbCritical, kTitle);
      return false;
    }
  } catch (...) {
  }
  // Also reached when the printer list could not be read; the header text is discarded, since only
  // whether the read raises counts.
  try {
    (void)xl::ActivePageSetup(print_tools::Host()).LeftHeader();
  } catch (...) {
    try {
      forms::MsgBox("不能运行打印程序\r\n不能取得页面设置对象。你的系统可能没有安装打印机。",
                    forms::vbOKOnly + forms::vbCritical, kTitle);
    } catch (...) {
    }
    return false;
  }
  return true;
}

}  // namespace qor
