#include "platform/xl/files/parts/xlsx_page_setup.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstring>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/files/parts/xlsx_write.h"
#include "platform/xl/model/address.h"
#include "platform/xl/model/page_setup.h"

namespace xl::xlsx {
namespace {

constexpr const char* kPrintArea = "_xlnm.Print_Area";
constexpr const char* kPrintTitles = "_xlnm.Print_Titles";
constexpr double kPointsPerInch = 72;

const char* CommentsName(int how) {
  return how == xlPrintSheetEnd ? "atEnd" : how == xlPrintInPlace ? "asDisplayed" : nullptr;
}

// The file's names of the ways errors print, by xlPrintErrorsDisplayed … xlPrintErrorsNA.
constexpr const char* kErrorsNames[] = {"displayed", "blank", "dash", "NA"};

int ErrorsValue(const char* name) {
  for (int how = xlPrintErrorsDisplayed; how <= xlPrintErrorsNA; ++how)
    if (std::strcmp(kErrorsNames[how], name) == 0) return how;
  return xlPrintErrorsDisplayed;
}

void ReadBreaks(const pugi::xml_node& list, bool rows, PageSetup& setup) {
  for (pugi::xml_node brk : list.children("brk")) {
    // A break after row (column) id: the next one begins a page.
    const long at = brk.attribute("id").as_int(-1) + 1;
    if (at < 2 || at > (rows ? kMaxRows : kMaxColumns)) continue;
    rows ? setup.AddRowBreak(at) : setup.AddColumnBreak(at);
  }
}

void ReadHeaderFooter(const pugi::xml_node& hf, PageSetup& setup) {
  if (!hf) return;
  setup.SetDifferentFirstPageHeaderFooter(hf.attribute("differentFirst").as_bool(false));
  setup.SetOddAndEvenPagesHeaderFooter(hf.attribute("differentOddEven").as_bool(false));
  setup.SetScaleWithDocHeaderFooter(hf.attribute("scaleWithDoc").as_bool(true));
  setup.SetAlignMarginsHeaderFooter(hf.attribute("alignWithMargins").as_bool(true));
  setup.OddPage().header = SplitHeaderFooter(DecodeCharacterEscapes(hf.child("oddHeader").child_value()));
  setup.OddPage().footer = SplitHeaderFooter(DecodeCharacterEscapes(hf.child("oddFooter").child_value()));
  setup.EvenPage().header = SplitHeaderFooter(DecodeCharacterEscapes(hf.child("evenHeader").child_value()));
  setup.EvenPage().footer = SplitHeaderFooter(DecodeCharacterEscapes(hf.child("evenFooter").child_value()));
  setup.FirstPage().header = SplitHeaderFooter(DecodeCharacterEscapes(hf.child("firstHeader").child_value()));
  setup.FirstPage().footer = SplitHeaderFooter(DecodeCharacterEscapes(hf.child("firstFooter").child_value()));
}

// Setters of the model refuse what the host refuses; a file's odd value leaves the default.
template <class Set>
void Try(Set set) {
  try {
    set();
  } catch (const std::exception&) {
  }
}

std::string HeaderFooterXml(const PageSetup& setup) {
  const PageHeaderFooter& odd = setup.OddPage();
  const PageHeaderFooter& even = setup.EvenPage();
  const PageHeaderFooter& first = setup.FirstPage();
  const bool switches = setup.DifferentFirstPageHeaderFooter() || setup.OddAndEvenPagesHeaderFooter() ||
                        !setup.ScaleWithDocHeaderFooter() || !setup.AlignMarginsHeaderFooter();
  if (!switches && odd == PageHeaderFooter{} && even == PageHeaderFooter{} && first == PageHeaderFooter{}) return "";
  pugi::xml_document doc;
  pugi::xml_node hf = doc.append_child("headerFooter");
  if (setup.OddAndEvenPagesHeaderFooter()) hf.append_attribute("differentOddEven") = "1";
  if (setup.DifferentFirstPageHeaderFooter()) hf.append_attribute("differentFirst") = "1";
  if (!setup.ScaleWithDocHeaderFooter()) hf.append_attribute("scaleWithDoc") = "0";
  if (!setup.AlignMarginsHeaderFooter()) hf.append_attribute("alignWithMargins") = "0";
  auto put = [&](const char* name, const HeaderFooterTexts& texts) {
    if (!texts.Empty()) hf.append_child(name).text() = CharacterEscaped(JoinHeaderFooter(texts)).c_str();
  };
  put("oddHeader", odd.header);
  put("oddFooter", odd.footer);
  put("evenHeader", even.header);
  put("evenFooter", even.footer);
  put("firstHeader", first.header);
  put("firstFooter", first.footer);
  std::ostringstream out;
  hf.print(out, "", pugi::format_raw);
  return out.str();
}

// The end of the element that starts at `at` ("<name …/>" or "<name …>…</name>").
std::size_t ElementEnd(const std::string& xml, std::size_t at, const char* name) {
  const std::size_t close = xml.find('>', at);
  if (close == std::string::npos) return std::string::npos;
  if (xml[close - 1] == '/') return close + 1;
  const std::string endTag = std::string("</") + name + ">";
  const std::size_t end = xml.find(endTag, close);
  return end == std::string::npos ? std::string::npos : end + endTag.size();
}

}  // namespace

void ReadPageSetup(const pugi::xml_node& worksheet, PageSetup& setup) {
  setup.NameNoPaper();
  if (pugi::xml_node fit = worksheet.child("sheetPr").child("pageSetUpPr"); fit.attribute("fitToPage").as_bool(false))
    setup.SetZoom(0);
  if (pugi::xml_node o = worksheet.child("printOptions")) {
    setup.SetPrintGridlines(o.attribute("gridLines").as_bool(false));
    setup.SetPrintHeadings(o.attribute("headings").as_bool(false));
    setup.SetCenterHorizontally(o.attribute("horizontalCentered").as_bool(false));
    setup.SetCenterVertically(o.attribute("verticalCentered").as_bool(false));
  }
  if (pugi::xml_node m = worksheet.child("pageMargins")) {
    auto margin = [&](const char* name, double current) {
      pugi::xml_attribute a = m.attribute(name);
      // Thousandths of a point: 0.7 inch reads as the 50.4 points it was written from.
      // A margin that is no finite number leaves the default.
      return a && std::isfinite(a.as_double()) ? std::round(a.as_double() * kPointsPerInch * 1000) / 1000 : current;
    };
    Try([&] { setup.SetLeftMargin(margin("left", setup.LeftMargin())); });
    Try([&] { setup.SetRightMargin(margin("right", setup.RightMargin())); });
    Try([&] { setup.SetTopMargin(margin("top", setup.TopMargin())); });
    Try([&] { setup.SetBottomMargin(margin("bottom", setup.BottomMargin())); });
    Try([&] { setup.SetHeaderMargin(margin("header", setup.HeaderMargin())); });
    Try([&] { setup.SetFooterMargin(margin("footer", setup.FooterMargin())); });
  }
  if (pugi::xml_node p = worksheet.child("pageSetup")) {
    // The file's default paper is Letter; a size the host does not offer here prints on A4. Either
    // way a save names the paper the file named, and none where it named none.
    const int paper = p.attribute("paperSize").as_int(0);
    setup.SetFilePaperSize(paper >= 0 && paper <= 255 ? paper : 0);
    setup.SetOrientation(std::strcmp(p.attribute("orientation").value(), "landscape") == 0 ? xlLandscape : xlPortrait);
    if (setup.Zoom() != 0) Try([&] { setup.SetZoom(p.attribute("scale").as_int(100)); });
    Try([&] { setup.SetFitToPagesWide(p.attribute("fitToWidth").as_int(1)); });
    Try([&] { setup.SetFitToPagesTall(p.attribute("fitToHeight").as_int(1)); });
    setup.SetOrder(std::strcmp(p.attribute("pageOrder").value(), "overThenDown") == 0 ? xlOverThenDown
                                                                                       : xlDownThenOver);
    if (p.attribute("useFirstPageNumber").as_bool(false))
      setup.SetFirstPageNumber(p.attribute("firstPageNumber").as_int(1));
    setup.SetBlackAndWhite(p.attribute("blackAndWhite").as_bool(false));
    setup.SetDraft(p.attribute("draft").as_bool(false));
    const std::string comments = p.attribute("cellComments").value();
    setup.SetPrintComments(comments == "atEnd" ? xlPrintSheetEnd : comments == "asDisplayed" ? xlPrintInPlace
                                                                                               : xlPrintNoComments);
    setup.SetPrintErrors(ErrorsValue(p.attribute("errors").value()));
    if (pugi::xml_attribute dpi = p.attribute("horizontalDpi")) Try([&] { setup.SetPrintQuality(dpi.as_int()); });
  }
  ReadHeaderFooter(worksheet.child("headerFooter"), setup);
  ReadBreaks(worksheet.child("rowBreaks"), true, setup);
  ReadBreaks(worksheet.child("colBreaks"), false, setup);
}

bool ReadPageSetupName(const std::string& name, const std::string& refersTo, PageSetup& setup) {
  const bool area = name == kPrintArea, titles = name == kPrintTitles;
  if (!area && !titles) return false;
  std::string text = refersTo;
  if (!text.empty() && text.front() == '=') text.erase(0, 1);
  Reference ref;
  if (!ParseReference(text, ref) || ref.areas.empty()) return false;
  if (area) {
    setup.SetPrintAreas(ref.areas);
    return true;
  }
  for (const Area& a : ref.areas) {
    if (a.IsEntireRows()) setup.SetTitleRows(a.row1, a.row2);
    else if (a.IsEntireColumns()) setup.SetTitleColumns(a.col1, a.col2);
  }
  return true;
}

void WritePageSetup(lxw_worksheet* ws, const PageSetup& setup) {
  if (setup.IsDefault()) return;
  if (setup.PaperSizeNamed() != 0) worksheet_set_paper(ws, static_cast<uint8_t>(setup.PaperSizeNamed()));
  if (setup.Orientation() == xlLandscape) worksheet_set_landscape(ws);
  worksheet_set_margins(ws, setup.LeftMargin() / kPointsPerInch, setup.RightMargin() / kPointsPerInch,
                        setup.TopMargin() / kPointsPerInch, setup.BottomMargin() / kPointsPerInch);
  // The library takes these two only with a header text; the headers themselves are put in later.
  ws->margin_header = setup.HeaderMargin() / kPointsPerInch;
  ws->margin_footer = setup.FooterMargin() / kPointsPerInch;
  if (setup.Zoom() == 0) {
    worksheet_fit_to_pages(ws, static_cast<uint16_t>(setup.FitToPagesWide()),
                           static_cast<uint16_t>(setup.FitToPagesTall()));
  } else if (setup.Zoom() != 100) {
    worksheet_set_print_scale(ws, static_cast<uint16_t>(setup.Zoom()));
  }
  if (setup.Order() == xlOverThenDown) worksheet_print_across(ws);
  if (setup.FirstPageNumber() >= 0 && setup.FirstPageNumber() <= 65535)
    worksheet_set_start_page(ws, static_cast<uint16_t>(setup.FirstPageNumber()));
  if (setup.CenterHorizontally()) worksheet_center_horizontally(ws);
  if (setup.CenterVertically()) worksheet_center_vertically(ws);
  if (setup.PrintGridlines()) worksheet_gridlines(ws, LXW_SHOW_PRINT_GRIDLINES);
  if (setup.PrintHeadings()) worksheet_print_row_col_headers(ws);
  // The library's lists end with 0, which is no break (a break always has a row above it).
  auto breaks = [](const std::vector<long>& at, auto type) {
    std::vector<decltype(type)> list;
    for (long b : at) list.push_back(static_cast<decltype(type)>(b - 1));
    list.push_back(0);
    return list;
  };
  if (!setup.RowBreaks().empty()) {
    auto list = breaks(setup.RowBreaks(), lxw_row_t{});
    worksheet_set_h_pagebreaks(ws, list.data());
  }
  if (!setup.ColumnBreaks().empty()) {
    auto list = breaks(setup.ColumnBreaks(), lxw_col_t{});
    worksheet_set_v_pagebreaks(ws, list.data());
  }
}

std::string LibrarySheetName(const std::string& sheetName, const std::string& name) {
  return "'" + sheetName + "'!" + name;
}

std::vector<std::pair<std::string, std::string>> PageSetupNames(const std::string& sheetName, const PageSetup& setup) {
  const std::string prefix = SheetPrefix(sheetName);
  std::vector<std::pair<std::string, std::string>> names;
  auto refers = [&](const std::vector<std::string>& parts) {
    std::string text = "=";
    for (const std::string& p : parts) text += (text.size() > 1 ? "," : "") + prefix + p;
    return text;
  };
  if (!setup.PrintAreas().empty()) {
    std::vector<std::string> parts;
    for (const Area& a : setup.PrintAreas()) parts.push_back(AreaAddress(a));
    names.push_back({LibrarySheetName(sheetName, kPrintArea), refers(parts)});
  }
  std::vector<std::string> titles;
  if (!setup.PrintTitleColumns().empty()) titles.push_back(setup.PrintTitleColumns());
  if (!setup.PrintTitleRows().empty()) titles.push_back(setup.PrintTitleRows());
  if (!titles.empty()) names.push_back({LibrarySheetName(sheetName, kPrintTitles), refers(titles)});
  return names;
}

std::string InsertPageSetup(const std::string& sheetXml, const PageSetup& setup) {
  std::string extras;
  if (setup.BlackAndWhite()) extras += " blackAndWhite=\"1\"";
  if (setup.Draft()) extras += " draft=\"1\"";
  if (const char* comments = CommentsName(setup.PrintComments())) extras += std::string(" cellComments=\"") + comments + "\"";
  if (setup.PrintErrors() != xlPrintErrorsDisplayed)
    extras += std::string(" errors=\"") + kErrorsNames[setup.PrintErrors()] + "\"";
  if (setup.PrintQuality() != 600) {
    const std::string dpi = std::to_string(setup.PrintQuality());
    extras += " horizontalDpi=\"" + dpi + "\" verticalDpi=\"" + dpi + "\"";
  }
  const std::string headerFooter = HeaderFooterXml(setup);
  if (extras.empty() && headerFooter.empty()) return sheetXml;
  std::string xml = sheetXml;
  // The sheet's own margins: the custom views before them hold margins and a page setup of their own.
  const std::size_t views = xml.find("</customSheetViews>");
  const std::size_t margins = xml.find("<pageMargins", views == std::string::npos ? 0 : views);
  if (margins == std::string::npos) return sheetXml;
  std::size_t after = ElementEnd(xml, margins, "pageMargins");
  if (after == std::string::npos) return sheetXml;
  const std::size_t page = xml.find("<pageSetup", after);
  const bool hasPage = page == after;
  if (!extras.empty()) {
    if (hasPage) xml.insert(page + std::strlen("<pageSetup"), extras);
    else xml.insert(after, "<pageSetup" + extras + "/>");
  }
  if (!headerFooter.empty()) {
    if (hasPage || !extras.empty()) after = ElementEnd(xml, after, "pageSetup");
    if (after == std::string::npos) return sheetXml;
    xml.insert(after, headerFooter);
  }
  return xml;
}

}  // namespace xl::xlsx
