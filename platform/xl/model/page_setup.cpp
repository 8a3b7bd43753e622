#include "platform/xl/model/page_setup.h"

#include <algorithm>
#include <cctype>

#include "platform/xl/model/host_error.h"

namespace xl {
namespace {

constexpr double kPointsPerMillimetre = 72 / 25.4;

struct Paper {
  int size;
  double width, height;  // points, portrait
};

// The paper sizes the host offers that a printer here would take (sizes by the host's numbers).
constexpr Paper kPapers[] = {
    {1, 612, 792},                                                 // Letter
    {3, 792, 1224},                                                // Tabloid
    {4, 1224, 792},                                                // Ledger
    {5, 612, 1008},                                                // Legal
    {7, 522, 756},                                                 // Executive
    {8, 297 * kPointsPerMillimetre, 420 * kPointsPerMillimetre},   // A3
    {9, 210 * kPointsPerMillimetre, 297 * kPointsPerMillimetre},   // A4
    {11, 148 * kPointsPerMillimetre, 210 * kPointsPerMillimetre},  // A5
    {12, 257 * kPointsPerMillimetre, 364 * kPointsPerMillimetre},  // B4 (JIS)
    {13, 182 * kPointsPerMillimetre, 257 * kPointsPerMillimetre},  // B5 (JIS)
    {70, 105 * kPointsPerMillimetre, 148 * kPointsPerMillimetre},  // A6
};

const Paper* FindPaper(int size) {
  for (const Paper& p : kPapers)
    if (p.size == size) return &p;
  return nullptr;
}

std::vector<Area> AreasOf(const std::string& reference) {
  std::string text = reference;
  if (!text.empty() && text.front() == '=') text.erase(0, 1);
  Reference parsed;
  if (!ParseReference(text, parsed) || parsed.areas.empty()) throw HostError("应用程序定义或对象定义错误");
  return parsed.areas;
}

// Whole rows ("$1:$2", also a cell range taken by its rows) of a print-title reference.
std::pair<long, long> TitleBand(const std::string& reference, bool rows) {
  if (reference.empty()) return {0, 0};
  const Area a = AreasOf(reference).front();
  return rows ? std::pair{a.row1, a.row2} : std::pair{a.col1, a.col2};
}

void AddBreak(std::vector<long>& breaks, long at, long limit) {
  if (at <= 1 || at > limit) throw HostError("应用程序定义或对象定义错误");
  const auto it = std::lower_bound(breaks.begin(), breaks.end(), at);
  if (it == breaks.end() || *it != at) breaks.insert(it, at);
}

}  // namespace

PaperPoints PaperSizePoints(int paperSize) {
  const Paper* p = FindPaper(paperSize);
  if (p == nullptr) p = FindPaper(xlPaperA4);
  return {p->width, p->height};
}

bool IsKnownPaperSize(int paperSize) { return FindPaper(paperSize) != nullptr; }

void PageSetup::SetPaperSize(int size) {
  if (!IsKnownPaperSize(size)) throw HostError("不能设置 PageSetup 类的 PaperSize 属性");
  paperSize_ = size;
  paperNamed_ = size;
}

void PageSetup::SetFilePaperSize(int size) {
  paperSize_ = size == 0 ? xlPaperLetter : IsKnownPaperSize(size) ? size : xlPaperA4;
  paperNamed_ = size;
  paperFromFile_ = true;
}

void PageSetup::SetOrientation(int orientation) {
  if (orientation != xlPortrait && orientation != xlLandscape)
    throw HostError("不能设置 PageSetup 类的 Orientation 属性");
  orientation_ = orientation;
}

void PageSetup::SetZoom(long percent) {
  if (percent != 0 && (percent < 10 || percent > 400)) throw HostError("不能设置 PageSetup 类的 Zoom 属性");
  zoom_ = percent;
}

void PageSetup::SetFitToPagesWide(long pages) {
  if (pages < 0 || pages > 32767) throw HostError("不能设置 PageSetup 类的 FitToPagesWide 属性");
  fitWide_ = pages;
}

void PageSetup::SetFitToPagesTall(long pages) {
  if (pages < 0 || pages > 32767) throw HostError("不能设置 PageSetup 类的 FitToPagesTall 属性");
  fitTall_ = pages;
}

void PageSetup::SetOrder(int order) {
  if (order != xlDownThenOver && order != xlOverThenDown) throw HostError("不能设置 PageSetup 类的 Order 属性");
  order_ = order;
}

void PageSetup::SetPrintErrors(int how) {
  if (how < xlPrintErrorsDisplayed || how > xlPrintErrorsNA) throw HostError("不能设置 PageSetup 类的 PrintErrors 属性");
  errors_ = how;
}

void PageSetup::SetPrintQuality(long dpi) {
  if (dpi <= 0) throw HostError("不能设置 PageSetup 类的 PrintQuality 属性");
  printQuality_ = dpi;
}

double PageSetup::Margin(double points) {
  // No paper is this large: the host refuses margins beyond it as it refuses negative ones.
  if (!(points >= 0 && points <= 1584)) throw HostError("不能设置 PageSetup 类的 Margin 属性");
  return points;
}

std::string PageSetup::PrintArea() const {
  std::string text;
  for (const Area& a : printArea_) text += (text.empty() ? "" : ",") + AreaAddress(a);
  return text;
}

void PageSetup::SetPrintArea(const std::string& reference) {
  printArea_ = reference.empty() ? std::vector<Area>{} : AreasOf(reference);
}

std::string PageSetup::PrintTitleRows() const {
  if (titleRows_.first == 0) return "";
  return AreaAddress(Area{titleRows_.first, 1, titleRows_.second, kMaxColumns});
}

std::string PageSetup::PrintTitleColumns() const {
  if (titleColumns_.first == 0) return "";
  return AreaAddress(Area{1, titleColumns_.first, kMaxRows, titleColumns_.second});
}

void PageSetup::SetPrintTitleRows(const std::string& reference) { titleRows_ = TitleBand(reference, true); }
void PageSetup::SetPrintTitleColumns(const std::string& reference) { titleColumns_ = TitleBand(reference, false); }

const PageHeaderFooter& PageSetup::HeaderFooterOfPage(long ordinal) const {
  if (differentFirst_ && ordinal == 1) return first_;
  if (oddAndEven_ && ordinal % 2 == 0) return even_;
  return odd_;
}

void PageSetup::AddRowBreak(long row) { AddBreak(rowBreaks_, row, kMaxRows); }
void PageSetup::AddColumnBreak(long col) { AddBreak(columnBreaks_, col, kMaxColumns); }
void PageSetup::RemoveRowBreak(long row) { std::erase(rowBreaks_, row); }
void PageSetup::RemoveColumnBreak(long col) { std::erase(columnBreaks_, col); }

bool PageSetup::IsDefault() const {
  // A sheet of a file names the paper its file named again; the A4 a new sheet names alone is no
  // setting to write.
  if (paperFromFile_ && paperNamed_ != 0) return false;
  PageSetup unchanged;
  unchanged.paperNamed_ = paperNamed_;
  unchanged.paperFromFile_ = paperFromFile_;
  return *this == unchanged;
}

std::string JoinHeaderFooter(const HeaderFooterTexts& texts) {
  std::string out;
  if (!texts.left.empty()) out += "&L" + texts.left;
  if (!texts.center.empty()) out += "&C" + texts.center;
  if (!texts.right.empty()) out += "&R" + texts.right;
  return out;
}

HeaderFooterTexts SplitHeaderFooter(const std::string& stored) {
  HeaderFooterTexts texts;
  std::string* section = &texts.center;  // text before any section code is centred
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == '&' && i + 1 < stored.size()) {
      const char code = stored[i + 1];
      if (code == 'L' || code == 'C' || code == 'R') {
        section = code == 'L' ? &texts.left : code == 'C' ? &texts.center : &texts.right;
        ++i;
        continue;
      }
      *section += stored.substr(i, 2);  // "&&" and the other codes stay as they are
      ++i;
      continue;
    }
    *section += stored[i];
  }
  return texts;
}

std::string ExpandHeaderFooter(const std::string& text, const HeaderFooterContext& context) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char code = text[++i];
    switch (code) {
      case '&': out += '&'; break;
      case 'P': {
        long page = context.page;
        // &P+n and &P-n: the page number moved by n.
        if (i + 2 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-') &&
            std::isdigit(static_cast<unsigned char>(text[i + 2]))) {
          const bool plus = text[i + 1] == '+';
          std::size_t j = i + 2;
          long n = 0;
          while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && n < 100000000)
            n = n * 10 + (text[j++] - '0');
          page += plus ? n : -n;
          i = j - 1;
        }
        out += std::to_string(page);
        break;
      }
      case 'N': out += std::to_string(context.pages); break;
      case 'D': out += context.date; break;
      case 'T': out += context.time; break;
      case 'F': out += context.fileName; break;
      case 'Z': out += context.folder; break;
      case 'A': out += context.sheetName; break;
      case '"':  // a font: &"Name,Style"
        while (i + 1 < text.size() && text[i + 1] != '"') ++i;
        ++i;
        break;
      case 'K':  // a colour: six hex digits, or a theme colour "tt+nnn"
        i = std::min(text.size() - 1, i + 6);
        break;
      default:
        // A font size (&12) is its digits; B, I, U, E, S, X, Y, O, H and G switch formats or place a
        // picture and print nothing.
        while (std::isdigit(static_cast<unsigned char>(code)) && i + 1 < text.size() &&
               std::isdigit(static_cast<unsigned char>(text[i + 1])))
          ++i;
        break;
    }
  }
  return out;
}

}  // namespace xl
