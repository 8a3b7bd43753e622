#include "platform/xl/model/custom_lists.h"

#include <fstream>

#include "platform/system/machine.h"
#include "platform/vb/strings.h"

namespace xl {
namespace {

const std::vector<std::vector<std::string>>& BuiltInLists() {
  static const std::vector<std::vector<std::string>> lists = {
      {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
      {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
      {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
      {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
       "November", "December"},
      {"日", "一", "二", "三", "四", "五", "六"},
      {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"},
      {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"},
      {"第一季", "第二季", "第三季", "第四季"},
      {"正月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "腊月"},
      {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"},
      {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"},
  };
  return lists;
}

}  // namespace

std::filesystem::path CustomListFile() { return sys::MachineFolder() / "customlists.txt"; }

std::vector<std::vector<std::string>> CustomLists() {
  std::vector<std::vector<std::string>> lists = BuiltInLists();
  std::ifstream in(CustomListFile());
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> items;
    for (const std::string& item : vb::Split(line, ","))
      if (!vb::TrimBlanks(item).empty()) items.emplace_back(vb::TrimBlanks(item));
    if (!items.empty()) lists.push_back(std::move(items));
  }
  return lists;
}

}  // namespace xl
