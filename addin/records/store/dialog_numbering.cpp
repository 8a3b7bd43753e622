/*
 * Keeps a set of noted numbers for each sheet in one map that the four functions share. The key is
 * a weak pointer ordered by owner, so an entry neither keeps its sheet alive nor matches a later
 * sheet at the same address.
 */
#include "addin/records/store/dialog_numbering.h"

#include <map>
#include <memory>
#include <set>

#include "platform/xl/model/worksheet.h"

namespace qor {
namespace {

// By sheet, as long as the sheet lives; a sheet closed with its workbook drops out.
using Numbers = std::map<std::weak_ptr<xl::Sheet>, std::set<long long>, std::owner_less<std::weak_ptr<xl::Sheet>>>;

Numbers& NumbersBySheet() {
  static Numbers numbers;
  return numbers;
}

std::weak_ptr<xl::Sheet> KeyOf(xl::Worksheet& sheet) { return sheet.shared_from_this(); }

}  // namespace

void NoteDialogNumber(xl::Worksheet& sheet, long long number) {
  Numbers& numbers = NumbersBySheet();
  // Entries of expired sheets go whenever a number is noted; owner order stays valid after expiry.
  std::erase_if(numbers, [](const auto& entry) { return entry.first.expired(); });
  numbers[KeyOf(sheet)].insert(number);
}

bool IsDialogNumber(xl::Worksheet& sheet, long long number) {
  const Numbers& numbers = NumbersBySheet();
  const auto at = numbers.find(KeyOf(sheet));
  return at != numbers.end() && at->second.contains(number);
}

void ForgetDialogNumber(xl::Worksheet& sheet, long long number) {
  Numbers& numbers = NumbersBySheet();
  // Removing the last number leaves an empty set, for which IsDialogNumber answers false as for an
  // unknown sheet.
  if (const auto at = numbers.find(KeyOf(sheet)); at != numbers.end()) at->second.erase(number);
}

void ForgetDialogNumbers(xl::Worksheet& sheet) { NumbersBySheet().erase(KeyOf(sheet)); }

}  // namespace qor
