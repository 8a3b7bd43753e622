// Hyperlinks of a sheet: the Hyperlinks collections of ranges and sheets over the sheet's list.
#include "platform/xl/model/hyperlinks.h"

#include <algorithm>

#include "platform/xl/model/host_error.h"
#include "platform/xl/model/list_item.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/worksheet.h"

namespace xl {
namespace {

constexpr const char* kObjectError = "应用程序定义或对象定义错误";

HyperlinkData& LinkOf(Worksheet& sheet, std::size_t index) { return ListItem(sheet.HyperlinkList(), index); }

void CheckChangeable(const Worksheet& sheet) {
  sheet.CheckAllowed(sheet.Protection().options.allowInsertingHyperlinks);
}

bool Overlaps(const Area& a, const std::vector<Area>& areas) {
  return areas.empty() || std::any_of(areas.begin(), areas.end(), [&](const Area& b) { return a.Intersects(b); });
}

}  // namespace

std::string Hyperlink::Address() const { return LinkOf(sheet_, index_).address; }
void Hyperlink::SetAddress(const std::string& address) const {
  CheckChangeable(sheet_);
  LinkOf(sheet_, index_).address = address;
}
std::string Hyperlink::SubAddress() const { return LinkOf(sheet_, index_).subAddress; }
void Hyperlink::SetSubAddress(const std::string& subAddress) const {
  CheckChangeable(sheet_);
  LinkOf(sheet_, index_).subAddress = subAddress;
}
std::string Hyperlink::ScreenTip() const { return LinkOf(sheet_, index_).screenTip; }
void Hyperlink::SetScreenTip(const std::string& tip) const {
  CheckChangeable(sheet_);
  LinkOf(sheet_, index_).screenTip = tip;
}
std::string Hyperlink::TextToDisplay() const { return LinkOf(sheet_, index_).textToDisplay; }
void Hyperlink::SetTextToDisplay(const std::string& text) const {
  CheckChangeable(sheet_);
  LinkOf(sheet_, index_).textToDisplay = text;
}
std::string Hyperlink::RangeAddress() const { return AreaAddress(LinkOf(sheet_, index_).area, false, false); }
void Hyperlink::Delete() const {
  CheckChangeable(sheet_);
  LinkOf(sheet_, index_);
  sheet_.HyperlinkList().erase(sheet_.HyperlinkList().begin() + static_cast<std::ptrdiff_t>(index_));
}

std::vector<std::size_t> Hyperlinks::Applying() const {
  std::vector<std::size_t> found;
  const auto& links = sheet_.HyperlinkList();
  for (std::size_t i = 0; i < links.size(); ++i)
    if (Overlaps(links[i].area, areas_)) found.push_back(i);
  return found;
}

long Hyperlinks::Count() const { return static_cast<long>(Applying().size()); }

Hyperlink Hyperlinks::Item(long index) const {
  const std::vector<std::size_t> found = Applying();
  if (index < 1 || index > static_cast<long>(found.size())) throw HostError(kSubscriptOutOfRange, kSubscriptText);
  return Hyperlink(sheet_, found[static_cast<std::size_t>(index - 1)]);
}

Hyperlink Hyperlinks::Add(const Range& anchor, const std::string& address, const std::string& subAddress,
                          const std::string& screenTip, const std::string& textToDisplay) const {
  if (anchor.IsNothing() || &anchor.Parent() != &sheet_) throw HostError(kObjectError);
  CheckChangeable(sheet_);
  const Area area = anchor.AreaList().front();
  auto& links = sheet_.HyperlinkList();
  std::erase_if(links, [&](const HyperlinkData& h) { return h.area == area; });
  links.push_back({area, address, subAddress, screenTip, textToDisplay});
  const std::string shown = !textToDisplay.empty() ? textToDisplay : !address.empty() ? address : subAddress;
  Range first = sheet_.Cells(area.row1, area.col1);
  if (!textToDisplay.empty() || first.Value().IsEmpty()) first.SetValue(vb::Variant(shown));
  return Hyperlink(sheet_, links.size() - 1);
}

void Hyperlinks::Delete() const {
  CheckChangeable(sheet_);
  std::erase_if(sheet_.HyperlinkList(), [&](const HyperlinkData& h) { return Overlaps(h.area, areas_); });
}

xl::Hyperlinks Range::Hyperlinks() const {
  if (IsNothing()) throw HostError("对象变量或 With 块变量未设置");
  return xl::Hyperlinks(Parent(), AreaList());
}

xl::Hyperlinks Worksheet::Hyperlinks() { return xl::Hyperlinks(*this, {}); }

}  // namespace xl
