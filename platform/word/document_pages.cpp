// A document drawn as pages on the print layer's canvas: the section's page size and margins,
// paragraphs at their first run's face, size and weight with their alignment, tables on their grid widths with cell
// borders, fills and horizontal merges, inline pictures at their extent below their paragraph's
// text, and page breaks. Approximations: one face, size and weight for a whole paragraph (its first
// run's; styles are not followed), paragraph spacing of a fifth of a line, text boxes drawn as paragraphs
// after the paragraph that anchors them, vertical merges drawn as separate cells; headers and
// footers are not drawn.
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "platform/print/page_canvas.h"
#include "platform/print/spool.h"
#include "platform/word/document_model.h"
#include "platform/word/word_application.h"

namespace word {

std::string PackagePart(const std::string& path, const std::string& name) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) return {};
  std::string bytes;
  zip_stat_t st;
  if (zip_stat(archive, name.c_str(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size < (64u << 20))
    if (zip_file_t* file = zip_fopen(archive, name.c_str(), 0)) {
      bytes.resize(st.size);
      if (zip_fread(file, bytes.data(), st.size) != static_cast<zip_int64_t>(st.size)) bytes.clear();
      zip_fclose(file);
    }
  zip_close(archive);
  return bytes;
}

namespace {

std::atomic<ExportBehaviour>& Behaviour() {
  static std::atomic<ExportBehaviour> behaviour{ExportBehaviour::Draw};
  return behaviour;
}


struct Page {
  double width = 595.3, height = 841.9, left = 90, right = 90, top = 72, bottom = 72;
};

struct Painter {
  const DocumentModel& model;
  print::PageCanvas& canvas;
  Page page;
  double y = 0;
  long pages = 1;

  void NewPage() {
    canvas.EndPage();
    ++pages;
    y = page.top;
  }

  // The look of a paragraph's text: its first run's face, size and weight, its alignment.
  static print::TextStyle StyleOf(pugi::xml_node p) {
    print::TextStyle style;
    style.size = 10.5;
    if (pugi::xml_node sz = p.select_node(".//*[local-name()='rPr']/*[local-name()='sz']").node())
      style.size = sz.attribute("w:val").as_double() / 2;
    style.bold = static_cast<bool>(p.select_node(".//*[local-name()='rPr']/*[local-name()='b']").node());
    if (pugi::xml_node fonts = p.select_node(".//*[local-name()='rPr']/*[local-name()='rFonts']").node())
      style.face = fonts.attribute("w:eastAsia") ? fonts.attribute("w:eastAsia").value() : fonts.attribute("w:ascii").value();
    const std::string jc = p.select_node("./*[local-name()='pPr']/*[local-name()='jc']").node().attribute("w:val").value();
    style.align = jc == "center" ? print::Align::Center
                  : jc == "right" || jc == "end" ? print::Align::Right
                                                 : print::Align::Left;
    return style;
  }

  // The text of a paragraph with its line breaks; pictures drawn beside through PictureHeights.
  static std::string TextOf(pugi::xml_node p) {
    std::string text;
    for (pugi::xpath_node n : p.select_nodes(".//*[local-name()='t' or local-name()='tab' or local-name()='br']")) {
      if (Is(n.node(), "t")) text += n.node().text().get();
      else if (Is(n.node(), "tab")) text += "\t";
      else if (std::string(n.node().attribute("w:type").value()) != "page") text += "\n";
    }
    return text;
  }

  // Draws a paragraph in [x, x + width) from the current y; returns its height.
  double Paragraph(pugi::xml_node p, double x, double width, bool draw) {
    const print::TextStyle style = StyleOf(p);
    const std::string text = TextOf(p);
    const double height = std::max(canvas.Measure(text, style, width).height, style.size * 1.2);
    if (draw) canvas.Text(text, style, x, y, width);
    // inline pictures under the text
    double py = y + height;
    for (pugi::xpath_node n : p.select_nodes(".//*[local-name()='inline']")) {
      pugi::xml_node extent = Child(n.node(), "extent");
      const double pw = extent.attribute("cx").as_double() / 12700, ph = extent.attribute("cy").as_double() / 12700;
      if (draw) Picture(n.node(), x, py, pw, ph);
      py += ph;
    }
    return py - y + style.size * 0.2;
  }

  void Picture(pugi::xml_node inlineNode, double x, double y0, double w, double h) {
    pugi::xml_node blip = inlineNode.select_node(".//*[local-name()='blip']").node();
    const std::string id = blip.attribute("r:embed").value();
    std::string target;
    for (pugi::xml_node r : model.rels.document_element().children())
      if (id == r.attribute("Id").value()) target = std::string("word/") + r.attribute("Target").value();
    const auto part = model.addedParts.find(target);
    const std::string bytes = part != model.addedParts.end() ? part->second : PackagePart(model.path, target);
    // a picture that cannot be read is drawn as its frame
    if (!canvas.Picture(bytes, x, y0, w, h)) canvas.Rectangle(x, y0, w, h, 0.5, {0.85, 0.85, 0.85});
  }

  void Table(pugi::xml_node tbl, double x) {
    std::vector<double> grid;
    for (pugi::xml_node col : Child(tbl, "tblGrid").children()) grid.push_back(col.attribute("w:w").as_double() / 20);
    if (grid.empty()) grid.push_back(page.width - page.left - page.right);
    for (pugi::xml_node tr : tbl.children()) {
      if (!Is(tr, "tr")) continue;
      // the row's height: its trHeight or its fullest cell
      double rowHeight = Child(Child(tr, "trPr"), "trHeight").attribute("w:val").as_double() / 20;
      std::vector<std::pair<pugi::xml_node, std::pair<double, double>>> cells;
      std::size_t g = 0;
      double cx = x;
      for (pugi::xml_node tc : tr.children()) {
        if (!Is(tc, "tc")) continue;
        const long span = std::max(1L, static_cast<long>(Child(Child(tc, "tcPr"), "gridSpan").attribute("w:val").as_int()));
        double w = 0;
        for (long s = 0; s < span && g < grid.size(); ++s) w += grid[g++];
        if (w <= 0) w = 36;
        cells.push_back({tc, {cx, w}});
        double h = 0;
        for (pugi::xml_node p : tc.children())
          if (Is(p, "p")) h += Paragraph(p, cx + 4, w - 8, false);
        rowHeight = std::max(rowHeight, h + 2);
        cx += w;
      }
      if (y + rowHeight > page.height - page.bottom && y > page.top) NewPage();
      for (auto& [tc, where] : cells) {
        const std::string fill = Child(Child(tc, "tcPr"), "shd").attribute("w:fill").value();
        if (fill.size() == 6 && fill != "auto")
          canvas.Fill(where.first, y, where.second, rowHeight, print::RgbColour(std::strtol(fill.c_str(), nullptr, 16)));
        canvas.Rectangle(where.first, y, where.second, rowHeight, 0.5, {});
        const double top = y;
        for (pugi::xml_node p : tc.children())
          if (Is(p, "p")) y += Paragraph(p, where.first + 4, where.second - 8, true);
        y = top;
      }
      y += rowHeight;
    }
    y += 4;
  }

  void Blocks(pugi::xml_node parent) {
    const double width = page.width - page.left - page.right;
    for (pugi::xml_node c : parent.children()) {
      if (Is(c, "p")) {
        if (c.select_node(".//*[local-name()='br'][@w:type='page']").node() ||
            c.select_node("./*[local-name()='pPr']/*[local-name()='pageBreakBefore']").node())
          NewPage();
        const double h = Paragraph(c, page.left, width, false);
        if (y + h > page.height - page.bottom && y > page.top) NewPage();
        y += Paragraph(c, page.left, width, true);
        // text boxes anchored here, drawn as their paragraphs
        for (pugi::xpath_node box : c.select_nodes(".//*[local-name()='txbxContent']")) {
          bool fallback = false;
          for (pugi::xml_node n = box.node(); n; n = n.parent()) fallback = fallback || Is(n, "Fallback");
          if (!fallback) Blocks(box.node());
        }
      } else if (Is(c, "tbl")) {
        Table(c, page.left);
      } else if (Is(c, "sdt")) {
        Blocks(Child(c, "sdtContent"));
      }
    }
  }
};

Page PageOf(const DocumentModel& model) {
  Page page;
  pugi::xml_node sect = Child(model.Body(), "sectPr");
  if (pugi::xml_node size = Child(sect, "pgSz")) {
    if (size.attribute("w:w").as_double() > 0) page.width = size.attribute("w:w").as_double() / 20;
    if (size.attribute("w:h").as_double() > 0) page.height = size.attribute("w:h").as_double() / 20;
  }
  if (pugi::xml_node mar = Child(sect, "pgMar")) {
    page.left = mar.attribute("w:left").as_double(page.left * 20) / 20;
    page.right = mar.attribute("w:right").as_double(page.right * 20) / 20;
    page.top = mar.attribute("w:top").as_double(page.top * 20) / 20;
    page.bottom = mar.attribute("w:bottom").as_double(page.bottom * 20) / 20;
  }
  return page;
}

// Draws the document into file; the number of pages. Raises when the file cannot be written.
long DrawPages(const DocumentModel& model, const std::filesystem::path& file) {
  const Page page = PageOf(model);
  try {
    print::PageCanvas canvas(file, page.width, page.height);
    Painter painter{model, canvas, page, page.top};
    painter.Blocks(model.Body());
    canvas.Finish();
    return painter.pages;
  } catch (const WordError&) {
    throw;
  } catch (const std::runtime_error&) {  // the file could not be written
    throw WordError(5153, "无法写入文件：" + file.string());
  }
}

}  // namespace

void SetExportBehaviour(ExportBehaviour behaviour) { Behaviour() = behaviour; }

void Document::ExportAsFixedFormat(const std::string& file, int format) {
  if (format != wdExportFormatPDF) throw WordError(5180, "不支持的导出格式");
  switch (Behaviour().load()) {
    case ExportBehaviour::Fail: throw WordError(-2147467259, "导出失败");
    case ExportBehaviour::NoFile: return;
    case ExportBehaviour::Draw: break;
  }
  DrawPages(*model_, file);
}

void Document::PrintOut() {
  const std::filesystem::path pages =
      std::filesystem::temp_directory_path() / ("qor-doc-print-" + std::to_string(::getpid()) + ".pdf");
  const long count = DrawPages(*model_, pages);
  print::PrintJob job;
  job.kind = "document";
  job.source = path_;
  job.what = Name();
  job.pages = count;
  try {
    print::SpoolPrintJob(job, pages);
  } catch (const std::exception& e) {
    std::error_code ec;
    std::filesystem::remove(pages, ec);
    throw WordError(4605, e.what());
  }
}

}  // namespace word
