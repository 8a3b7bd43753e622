// A document drawn as pages on the print layer's canvas: the section's page size and margins,
// paragraphs in the face, size, weight and slant of the document's defaults, their style (and the
// styles it is based on) and their first run, with their alignment; tables on their grid widths with
// cell borders, fills and horizontal merges; inline pictures at their extent below their
// paragraph's text; page breaks; the section's header and footer (first page, even pages, default)
// at their distances from the paper's edge, a page number field showing the page's number.
// A paragraph or a table row that does not fit above the bottom margin goes on on the next page, cut
// between two of its lines (a row that fits a page moves there whole; a table's header rows are
// repeated above the rows it continues with); nothing is drawn below the bottom margin. The content
// is read by the document walk: text in content controls, tracked insertions and moves is drawn as
// the text around it, tracked deletions are not drawn. Floating pictures (anchored drawings, VML
// shapes placed absolutely) are drawn at their place on the page of the paragraph anchoring them,
// in the body and in headers and footers.
// Approximations: floating pictures drawn over the page's text whatever their wrapping, one look for
// a whole paragraph, paragraph spacing of a fifth of a line, text boxes
// drawn as paragraphs after the paragraph that anchors them, vertical merges drawn as separate
// cells, the last section's settings for every page, a header taller than the top margin drawn over
// the body.
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "platform/print/page_canvas.h"
#include "platform/print/spool.h"
#include "platform/system/file_beside.h"
#include "platform/system/temporary_file.h"
#include "platform/word/document_model.h"
#include "platform/word/document_walk.h"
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
  double header = 36, footer = 36;  // the header's and the footer's distance from the paper's edge
};

bool On(pugi::xml_node flag) {
  if (!flag) return false;
  const std::string value = flag.attribute("w:val").value();
  return value != "0" && value != "false" && value != "off";
}

// Whether a field instruction is the page number.
bool IsPageField(const std::string& instruction) {
  const auto first = instruction.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const std::string word = instruction.substr(first, instruction.find(' ', first) - first);
  return word == "PAGE";
}

// Whether a paragraph starts a new page: it holds a page break or asks for one before it.
bool BreaksPage(pugi::xml_node p) {
  if (On(Child(Child(p, "pPr"), "pageBreakBefore"))) return true;
  bool breaks = false;
  ForEachShown(p, [&](pugi::xml_node r) {
    if (Is(r, "r"))
      for (pugi::xml_node br : r.children())
        breaks = breaks || (Is(br, "br") && std::string(br.attribute("w:type").value()) == "page");
  });
  return breaks;
}

// The shown runs of a paragraph, those its wrappers hold included.
std::vector<pugi::xml_node> RunsOf(pugi::xml_node p) { return ShownChildren(p, "r"); }

// Whether a node of a paragraph lies in a text box anchored there.
bool InTextBox(pugi::xml_node n, pugi::xml_node p) {
  for (pugi::xml_node up = n.parent(); up && up != p; up = up.parent())
    if (Is(up, "txbxContent")) return true;
  return false;
}

// A part of a drawn block that is not cut across two pages: a line of text, a picture; [top, bottom)
// below the block's top.
struct Box {
  double top = 0, bottom = 0;
};

// A header or footer part with its relationships.
struct StoryPart {
  pugi::xml_document xml, rels;
};

struct Painter {
  const DocumentModel& model;
  print::PageCanvas& canvas;
  Page page;
  double y = 0;
  long pages = 1;
  std::map<std::string, pugi::xml_node> styles;  // paragraph styles by id
  pugi::xml_document stylesPart;
  pugi::xml_node defaultRun, defaultStyle;
  const pugi::xml_document* rels = nullptr;  // the relationships of the part being drawn
  std::map<std::string, std::unique_ptr<StoryPart>> parts;
  pugi::xml_node section;
  bool evenAndOdd = false;
  bool decorating = false;

  Painter(const DocumentModel& m, print::PageCanvas& c, const Page& p) : model(m), canvas(c), page(p), y(p.top) {
    rels = &model.rels;
    section = Child(model.Body(), "sectPr");
    const std::string bytes = CurrentPart(model, "word/styles.xml");
    if (!bytes.empty() && stylesPart.load_buffer(bytes.data(), bytes.size())) {
      for (pugi::xml_node style : stylesPart.document_element().children()) {
        if (!Is(style, "style") || std::string(style.attribute("w:type").value()) != "paragraph") continue;
        styles[style.attribute("w:styleId").value()] = style;
        const std::string isDefault = style.attribute("w:default").value();
        if (isDefault == "1" || isDefault == "true" || isDefault == "on") defaultStyle = style;
      }
      defaultRun = Child(Child(Child(stylesPart.document_element(), "docDefaults"), "rPrDefault"), "rPr");
    }
    const std::string settings = CurrentPart(model, "word/settings.xml");
    pugi::xml_document settingsXml;
    if (!settings.empty() && settingsXml.load_buffer(settings.data(), settings.size()))
      evenAndOdd = On(Child(settingsXml.document_element(), "evenAndOddHeaders"));
  }

  void NewPage() {
    if (decorating) return;
    Decorate();
    DrawFloating();
    canvas.EndPage();
    ++pages;
    y = page.top;
  }

  // The header and footer of the current page: the section's first-page ones on its first page when
  // it has a title page, its even-page ones on even pages when the document has them, else its
  // default ones.
  void Decorate() {
    std::string type = "default";
    if (pages == 1 && On(Child(section, "titlePg"))) type = "first";
    else if (evenAndOdd && pages % 2 == 0) type = "even";
    const double saved = y;
    decorating = true;
    if (StoryPart* header = PartOf("headerReference", type)) {
      y = page.header;
      DrawPart(*header, true);
    }
    if (StoryPart* footer = PartOf("footerReference", type)) {
      y = 0;
      DrawPart(*footer, false);
      y = page.height - page.footer - y;
      DrawPart(*footer, true);
    }
    decorating = false;
    y = saved;
  }

  void DrawPart(const StoryPart& part, bool draw) {
    rels = &part.rels;
    Blocks(part.xml.document_element(), draw);
    rels = &model.rels;
  }

  StoryPart* PartOf(const char* reference, const std::string& type) {
    std::string id;
    for (pugi::xml_node c : section.children())
      if (Is(c, reference) && (c.attribute("w:type") ? c.attribute("w:type").value() : "default") == type)
        id = c.attribute("r:id").value();
    if (id.empty()) return nullptr;
    std::unique_ptr<StoryPart>& part = parts[id];
    if (!part) {
      part = std::make_unique<StoryPart>();
      std::string name;
      for (pugi::xml_node r : model.rels.document_element().children())
        if (id == r.attribute("Id").value()) name = PartOfTarget(r.attribute("Target").value());
      const std::string bytes = name.empty() ? std::string() : CurrentPart(model, name);
      const auto slash = name.rfind('/');
      const std::string relsBytes =
          slash == std::string::npos ? std::string()
                                     : CurrentPart(model, name.substr(0, slash) + "/_rels/" + name.substr(slash + 1) + ".rels");
      if (!bytes.empty()) part->xml.load_buffer(bytes.data(), bytes.size());
      if (!relsBytes.empty()) part->rels.load_buffer(relsBytes.data(), relsBytes.size());
    }
    return part->xml.document_element() ? part.get() : nullptr;
  }

  static void ApplyRun(pugi::xml_node rPr, print::TextStyle& style) {
    if (!rPr) return;
    if (pugi::xml_node sz = Child(rPr, "sz")) style.size = sz.attribute("w:val").as_double(style.size * 2) / 2;
    if (pugi::xml_node b = Child(rPr, "b")) style.bold = On(b);
    if (pugi::xml_node i = Child(rPr, "i")) style.italic = On(i);
    if (pugi::xml_node fonts = Child(rPr, "rFonts"))
      for (const char* name : {"w:eastAsia", "w:ascii", "w:hAnsi"})
        if (fonts.attribute(name)) {
          style.face = fonts.attribute(name).value();
          break;
        }
  }

  static void ApplyParagraph(pugi::xml_node pPr, print::TextStyle& style) {
    if (pugi::xml_node jc = Child(pPr, "jc")) {
      const std::string value = jc.attribute("w:val").value();
      style.align = value == "center" ? print::Align::Center
                    : value == "right" || value == "end" ? print::Align::Right
                                                         : print::Align::Left;
    }
  }

  // The look of a paragraph's text: the document's defaults, its style (and the styles that one is
  // based on), its own properties, then its first run's.
  print::TextStyle StyleOf(pugi::xml_node p) const {
    print::TextStyle style;
    style.size = 10.5;
    ApplyRun(defaultRun, style);
    pugi::xml_node pPr = Child(p, "pPr");
    pugi::xml_node own = defaultStyle;
    if (pugi::xml_node id = Child(pPr, "pStyle")) {
      const auto found = styles.find(id.attribute("w:val").value());
      if (found != styles.end()) own = found->second;
    }
    std::vector<pugi::xml_node> chain;
    for (pugi::xml_node s = own; s && chain.size() < 16;) {
      chain.push_back(s);
      const auto base = styles.find(Child(s, "basedOn").attribute("w:val").value());
      s = base != styles.end() ? base->second : pugi::xml_node{};
    }
    for (auto s = chain.rbegin(); s != chain.rend(); ++s) {
      ApplyRun(Child(*s, "rPr"), style);
      ApplyParagraph(Child(*s, "pPr"), style);
    }
    ApplyParagraph(pPr, style);
    const std::vector<pugi::xml_node> runs = RunsOf(p);
    if (!runs.empty()) ApplyRun(Child(runs.front(), "rPr"), style);
    return style;
  }

  // The text of a paragraph's own runs (not of the text boxes anchored in it) with its line breaks;
  // a page number field reads as the current page's number.
  std::string TextOf(pugi::xml_node p) const {
    std::string text, instruction;
    enum { Text, Instruction, Result, Replaced } state = Text;
    const std::string number = std::to_string(pages);
    ForEachShown(
        p,
        [&](pugi::xml_node c) {
          if (!Is(c, "r")) return;
          for (pugi::xml_node t : c.children()) {
            if (Is(t, "fldChar")) {
              const std::string type = t.attribute("w:fldCharType").value();
              if (type == "begin") state = Instruction, instruction.clear();
              else if (type == "separate") state = IsPageField(instruction) ? (text += number, Replaced) : Result;
              else if (type == "end") {
                if (state == Instruction && IsPageField(instruction)) text += number;
                state = Text;
              }
            } else if (state == Instruction) {
              if (Is(t, "instrText")) instruction += t.text().get();
            } else if (state != Replaced) {
              if (Is(t, "t")) text += t.text().get();
              else if (Is(t, "tab")) text += "\t";
              else if ((Is(t, "br") && std::string(t.attribute("w:type").value()) != "page") || Is(t, "cr")) text += "\n";
            }
          }
        },
        [&](pugi::xml_node wrapper) {
          // a simple page number field shows the page's number, not the text it was saved with
          if (!Is(wrapper, "fldSimple") || !IsPageField(wrapper.attribute("w:instr").value())) return true;
          text += number;
          return false;
        });
    return text;
  }

  // Draws (or measures) a paragraph in [x, x + width) from the current y; returns its height. boxes,
  // when given, receives the parts that are not to be cut across two pages (its text lines, its
  // pictures), as [top, bottom) below the paragraph's top.
  double Paragraph(pugi::xml_node p, double x, double width, bool draw, std::vector<Box>* boxes = nullptr) {
    const print::TextStyle style = StyleOf(p);
    const std::string text = TextOf(p);
    const double height = std::max(canvas.Measure(text, style, width).height, style.size * 1.2);
    if (draw) canvas.Text(text, style, x, y, width);
    if (boxes) {
      double top = 0;
      for (double bottom : canvas.LineBottoms(text, style, width)) {
        boxes->push_back({top, bottom});
        top = bottom;
      }
      if (top < height) boxes->push_back({top, height});
    }
    // inline pictures under the text (not those of its text boxes)
    double py = y + height;
    std::vector<pugi::xml_node> pictures, floating, vml;
    for (pugi::xml_node run : RunsOf(p)) {
      CollectShown(run, "inline", pictures, false);
      CollectShown(run, "anchor", floating, false);
      CollectShown(run, "pict", vml, false);
    }
    for (pugi::xml_node n : pictures) {
      if (InTextBox(n, p)) continue;
      pugi::xml_node extent = Child(n, "extent");
      const double pw = extent.attribute("cx").as_double() / 12700, ph = extent.attribute("cy").as_double() / 12700;
      if (draw) Picture(n.select_node(".//*[local-name()='blip']").node().attribute("r:embed").value(), x, py, pw, ph);
      if (boxes) boxes->push_back({py - y, py - y + ph});
      py += ph;
    }
    if (draw) {
      for (pugi::xml_node n : floating)
        if (!InTextBox(n, p)) PlaceAnchor(n, x, y);
      for (pugi::xml_node n : vml)
        if (!InTextBox(n, p)) PlaceVml(n, x, y);
    }
    return py - y + style.size * 0.2;
  }

  // A floating picture waiting for the end of its page, drawn there over the page's text wherever
  // the paragraph anchoring it was cut or clipped.
  struct Floating {
    std::string id;  // its relationship
    const pugi::xml_document* rels = nullptr;
    double x = 0, y = 0, width = 0, height = 0;
  };
  std::vector<Floating> floatingOnPage;
  std::set<const void*> floatingPlaced;  // the body's floating pictures already on a page

  // Where a floating picture goes along one direction: from its reference (page, margin, column,
  // paragraph, …) by an offset or aligned in it.
  double PlaceAlong(const std::string& from, double offset, const std::string& align, double size, bool across,
                    double paragraphStart) const {
    double start = 0, extent = across ? page.width : page.height;
    if (across) {
      if (from == "margin" || from == "column" || from == "text" || from.empty())
        start = page.left, extent = page.width - page.left - page.right;
      else if (from == "rightMargin" || from == "outsideMargin") start = page.width - page.right, extent = page.right;
      else if (from == "leftMargin" || from == "insideMargin") extent = page.left;
      else if (from == "character" || from == "char") start = paragraphStart, extent = 0;
    } else {
      if (from == "margin") start = page.top, extent = page.height - page.top - page.bottom;
      else if (from == "topMargin") extent = page.top;
      else if (from == "bottomMargin") start = page.height - page.bottom, extent = page.bottom;
      else if (from != "page") start = paragraphStart, extent = 0;  // paragraph, line, text
    }
    if (align == "center") return start + (extent - size) / 2;
    if (align == "right" || align == "bottom" || align == "outside") return start + extent - size;
    if (!align.empty()) return start;
    return start + offset;
  }

  void Place(pugi::xml_node node, const std::string& id, double x, double y0, double w, double h) {
    if (id.empty() || w <= 0 || h <= 0) return;
    // a header's pictures come on every page, the body's once
    if (!decorating && !floatingPlaced.insert(node.internal_object()).second) return;
    floatingOnPage.push_back({id, rels, x, y0, w, h});
  }

  // A floating picture of the drawing markup (wp:anchor) anchored in a paragraph at (x, y).
  void PlaceAnchor(pugi::xml_node anchor, double x, double y0) {
    const std::string id = anchor.select_node(".//*[local-name()='blip']").node().attribute("r:embed").value();
    pugi::xml_node extent = Child(anchor, "extent");
    const double w = extent.attribute("cx").as_double() / 12700, h = extent.attribute("cy").as_double() / 12700;
    pugi::xml_node horizontal = Child(anchor, "positionH"), vertical = Child(anchor, "positionV");
    const double left = PlaceAlong(horizontal.attribute("relativeFrom").value(),
                                   Child(horizontal, "posOffset").text().as_double() / 12700,
                                   Child(horizontal, "align").text().get(), w, true, x);
    const double top = PlaceAlong(vertical.attribute("relativeFrom").value(),
                                  Child(vertical, "posOffset").text().as_double() / 12700,
                                  Child(vertical, "align").text().get(), h, false, y0);
    Place(anchor, id, left, top, w, h);
  }

  // A picture of VML (v:shape with v:imagedata) placed absolutely, anchored in a paragraph at (x, y).
  void PlaceVml(pugi::xml_node pict, double x, double y0) {
    pugi::xml_node data = pict.select_node(".//*[local-name()='imagedata']").node();
    if (!data) return;
    const std::string style = data.parent().attribute("style").value();
    if (VmlStyleValue(style, "position") != "absolute") return;
    const auto length = [&](const char* name) {
      const std::string value = VmlStyleValue(style, name);
      return value.empty() ? 0.0 : VmlPoints(value);
    };
    const double w = length("width"), h = length("height");
    std::string across = VmlStyleValue(style, "mso-position-horizontal-relative"),
                down = VmlStyleValue(style, "mso-position-vertical-relative");
    const double left = PlaceAlong(across, length("margin-left") + length("left"),
                                   VmlStyleValue(style, "mso-position-horizontal"), w, true, x);
    const double top = PlaceAlong(down, length("margin-top") + length("top"),
                                  VmlStyleValue(style, "mso-position-vertical"), h, false, y0);
    std::string id = data.attribute("r:id").value();
    Place(pict, id, left, top, w, h);
  }

  void DrawFloating() {
    const pugi::xml_document* saved = rels;
    for (const Floating& f : floatingOnPage) {
      rels = f.rels;
      Picture(f.id, f.x, f.y, f.width, f.height);
    }
    rels = saved;
    floatingOnPage.clear();
  }

  void Picture(const std::string& id, double x, double y0, double w, double h) {
    std::string target;
    for (pugi::xml_node r : rels->document_element().children())
      if (id == r.attribute("Id").value()) target = PartOfTarget(r.attribute("Target").value());
    const std::string bytes = target.empty() ? std::string() : CurrentPart(model, target);
    // a picture that cannot be read is drawn as its frame
    if (!canvas.Picture(bytes, x, y0, w, h)) canvas.Rectangle(x, y0, w, h, 0.5, {0.85, 0.85, 0.85});
  }

  double BodyBottom() const { return page.height - page.bottom; }

  // The lowest place at or above limit where a block measured as boxes may be cut (no box spans it),
  // from on (about from itself when not even the box at from fits).
  static double SafeCut(const std::vector<Box>& boxes, double from, double limit) {
    constexpr double kSlack = 0.01;
    double cut = limit;
    for (bool moved = true; moved;) {
      moved = false;
      for (const Box& box : boxes) {
        if (box.bottom <= cut + kSlack || box.top >= cut - kSlack || box.top < from - kSlack) continue;
        cut = box.top;
        moved = true;
      }
    }
    return cut;
  }

  // Places a block of the given height at the current y, cut across pages where it does not fit:
  // each page takes what fits of it above the bottom margin, cut between two of its boxes (a box
  // taller than a whole page is cut where the page ends). slice draws the part [offset, offset +
  // height) of the block with the block's top at origin and that part at top; continued runs after
  // each page break the block makes (a table's header rows). Nothing is drawn below the bottom margin.
  void Flow(const std::vector<Box>& boxes, double height, bool draw,
            const std::function<void(double origin, double top, double height)>& slice,
            const std::function<void()>& continued = {}) {
    if (decorating) {  // headers and footers stay on their page
      if (draw) slice(y, y, height);
      y += height;
      return;
    }
    double offset = 0;
    while (true) {
      const double room = BodyBottom() - y;
      if (height - offset <= room) {
        // the rest of a block cut before: what went on the pages before is not drawn again
        if (draw && offset > 0) canvas.PushClip(0, y, page.width, height - offset);
        if (draw) slice(y - offset, y, height - offset);
        if (draw && offset > 0) canvas.PopClip();
        y += height - offset;
        return;
      }
      double cut = SafeCut(boxes, offset, offset + room);
      if (cut <= offset) {
        if (y > page.top + 0.01) {  // on a fresh page
          NewPage();
          if (continued) continued();
          continue;
        }
        cut = offset + room;
      }
      if (draw) {
        canvas.PushClip(0, y, page.width, cut - offset);
        slice(y - offset, y, cut - offset);
        canvas.PopClip();
      }
      offset = cut;
      NewPage();
      if (continued) continued();
    }
  }


  // A table row measured: its cells with their places, their paragraphs, its height and the boxes of
  // all its cells' contents.
  struct Row {
    struct Cell {
      pugi::xml_node tc;
      double x = 0, width = 0;
      std::vector<pugi::xml_node> paragraphs;
    };
    std::vector<Cell> cells;
    double height = 0;
    std::vector<Box> boxes;
    bool header = false;
  };

  Row MeasureRow(pugi::xml_node tr, const std::vector<double>& grid, double x) {
    Row row;
    row.height = Child(Child(tr, "trPr"), "trHeight").attribute("w:val").as_double() / 20;
    row.header = On(Child(Child(tr, "trPr"), "tblHeader"));
    std::size_t g = 0;
    double cx = x;
    const double saved = y;
    for (pugi::xml_node tc : ShownChildren(tr, "tc")) {
      const long span = std::max(1L, static_cast<long>(Child(Child(tc, "tcPr"), "gridSpan").attribute("w:val").as_int()));
      double w = 0;
      for (long s = 0; s < span && g < grid.size(); ++s) w += grid[g++];
      if (w <= 0) w = 36;
      Row::Cell cell{tc, cx, w, ShownChildren(tc, "p")};
      double h = 0;
      for (pugi::xml_node p : cell.paragraphs) {
        y = 0;
        std::vector<Box> boxes;
        const double ph = Paragraph(p, cx + 4, w - 8, false, &boxes);
        for (const Box& box : boxes) row.boxes.push_back({h + box.top, h + box.bottom});
        h += ph;
      }
      row.height = std::max(row.height, h + 2);
      row.cells.push_back(std::move(cell));
      cx += w;
    }
    y = saved;
    return row;
  }

  // The part [top, top + height) of a row's frame and fills, its contents placed from origin.
  void DrawRowSlice(const Row& row, double origin, double top, double height) {
    const double saved = y;
    for (const Row::Cell& cell : row.cells) {
      const std::string fill = Child(Child(cell.tc, "tcPr"), "shd").attribute("w:fill").value();
      if (fill.size() == 6 && fill != "auto")
        canvas.Fill(cell.x, top, cell.width, height, print::RgbColour(std::strtol(fill.c_str(), nullptr, 16)));
      canvas.Rectangle(cell.x, top, cell.width, height, 0.5, {});
      canvas.PushClip(cell.x, top, cell.width, height);
      y = origin;
      for (pugi::xml_node p : cell.paragraphs) y += Paragraph(p, cell.x + 4, cell.width - 8, true);
      canvas.PopClip();
    }
    y = saved;
  }

  void Table(pugi::xml_node tbl, double x, bool draw) {
    std::vector<double> grid;
    for (pugi::xml_node col : Child(tbl, "tblGrid").children()) grid.push_back(col.attribute("w:w").as_double() / 20);
    if (grid.empty()) grid.push_back(page.width - page.left - page.right);
    std::vector<Row> headers;  // the rows repeated at the top of every page the table goes on to
    double headersHeight = 0;
    bool inHeader = true;
    const auto repeatHeaders = [&] {
      // header rows that would fill most of a page are not repeated: the rows could never follow
      if (headersHeight > (BodyBottom() - page.top) / 2) return;
      for (const Row& header : headers) {
        if (draw) DrawRowSlice(header, y, y, std::min(header.height, BodyBottom() - y));
        y += header.height;
      }
    };
    for (pugi::xml_node tr : ShownChildren(tbl, "tr")) {
      const Row row = MeasureRow(tr, grid, x);
      inHeader = inHeader && row.header;
      // a row that fits a page starts on the next one rather than being cut
      const double body = BodyBottom() - page.top;
      if (!decorating && y + row.height > BodyBottom() && y > page.top + 0.01 && row.height <= body) {
        NewPage();
        if (!inHeader) repeatHeaders();
      }
      Flow(row.boxes, row.height, draw,
           [&](double origin, double top, double height) { DrawRowSlice(row, origin, top, height); },
           inHeader ? std::function<void()>() : std::function<void()>(repeatHeaders));
      if (inHeader) {
        headers.push_back(row);
        headersHeight += row.height;
      }
    }
    y += 4;
  }

  void Blocks(pugi::xml_node parent, bool draw) {
    const double width = page.width - page.left - page.right;
    ForEachShown(parent, [&](pugi::xml_node c) {
      if (Is(c, "p")) {
        if (BreaksPage(c)) NewPage();
        std::vector<Box> boxes;
        const double h = Paragraph(c, page.left, width, false, &boxes);
        Flow(boxes, h, draw, [&](double origin, double, double) {
          const double saved = y;
          y = origin;
          Paragraph(c, page.left, width, true);
          y = saved;
        });
        // text boxes anchored here, drawn as their paragraphs
        std::vector<pugi::xml_node> boxesOfText;
        CollectShown(c, "txbxContent", boxesOfText, false);
        for (pugi::xml_node box : boxesOfText) Blocks(box, draw);
      } else if (Is(c, "tbl")) {
        Table(c, page.left, draw);
      }
    });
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
    page.header = mar.attribute("w:header").as_double(page.header * 20) / 20;
    page.footer = mar.attribute("w:footer").as_double(page.footer * 20) / 20;
  }
  return page;
}

// Draws the document onto fd, a file open for writing that the caller made and takes away on failure;
// the number of pages. Raises, naming file, when the file cannot be written.
long DrawPages(const DocumentModel& model, int fd, const std::string& file) {
  const Page page = PageOf(model);
  try {
    print::PageCanvas canvas(fd, page.width, page.height);
    Painter painter(model, canvas, page);
    painter.Blocks(model.Body(), true);
    painter.Decorate();
    painter.DrawFloating();
    canvas.Finish();
    return painter.pages;
  } catch (const WordError&) {
    throw;
  } catch (const std::runtime_error&) {  // the file could not be written
    throw WordError(5153, "无法写入文件：" + file);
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
  // Drawn into a file made new beside the target, through the handle it was made with, and put in
  // its place whole: never through a link left at a name, and a file marked read-only is not replaced.
  sys::FileBeside aside(file, ".pdf");
  if (!aside.Ok()) throw WordError(5153, "无法写入文件：" + file);
  DrawPages(*model_, aside.Fd(), file);
  if (!aside.Commit()) throw WordError(5153, "无法写入文件：" + file);
}

void Document::PrintOut() {
  // The pages are drawn, through the handle it was made with, into a file made new in a folder of
  // the job's own, which goes with whatever is left in it.
  sys::TemporaryFile pages("pages.pdf");
  if (!pages.Ok()) throw WordError(5153, "无法写入文件：" + pages.Error().message());
  const long count = DrawPages(*model_, pages.Fd(), pages.Path().string());
  pages.Close();
  print::PrintJob job;
  job.kind = "document";
  job.source = path_;
  job.what = Name();
  job.pages = count;
  try {
    print::SpoolPrintJob(job, pages.Path());
  } catch (const std::exception& e) {
    throw WordError(4605, e.what());
  }
}

}  // namespace word
