// The source workbooks of a merge: opened one at a time, never one named like a workbook that is
// open already, and closed again by the merge that opened them.
#pragma once

#include <string>
#include <vector>

namespace xl {
class Application;
class Workbook;
}  // namespace xl

namespace qor::tools {

class MergeSources {
 public:
  explicit MergeSources(xl::Application& host) : host_(host) {}

  // Opens the file; nullptr, with item noted as not merged, when a workbook of its name (letter case
  // ignored) is open or the host cannot open it.
  xl::Workbook* Open(const std::string& path, const std::string& item);
  // Closes a workbook this merge opened, without saving.
  void Close(xl::Workbook* source);
  // Notes an item that added nothing.
  void NotMerged(const std::string& item) { notMerged_.push_back(item); }
  // "以下文件未合并：" and the items, one a line, when there are any.
  void TellNotMerged() const;

 private:
  xl::Application& host_;
  std::vector<std::string> notMerged_;
};

}  // namespace qor::tools
