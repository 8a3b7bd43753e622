// The gallery of every window (scripts/gallery.sh), made from the built programs on a fresh machine:
// every window is drawn, and from what `look` sees of each control of each window, the window reads
// whole: no two visible controls of one container overlap, each lies inside its container, each
// caption fits its control and each multi-line box holds its lines, measured by the drawing layer as
// the snapshot draws it; every picture a control names exists. The snapshots show what the controls
// hold: texts, captions and the state of check boxes, a disabled check box greyed whole; every line,
// every edge of a framing shape, spinner's arrows and underline is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form_actions.h"
#include "platform/forms/render_form.h"
#include "platform/print/page_canvas.h"
#include "tests/platform/hostapp/host_process.h"
#include "tests/support/png_pixels.h"
#include "tests/support/temp_machine.h"

namespace {
namespace fs = std::filesystem;
using qortest::Png;

// What `look` saw of a control: its place in pixels within its container, its text, and the words
// of its second line.
struct SeenControl {
  std::string name;
  bool visible = false;
  long left = 0, top = 0, width = 0, height = 0;
  std::string text;
  std::string kind, container;
  forms::Font font;
  int border = 0;     // a box's border style
  unsigned line = 0;  // a shape's border colour, 0xRRGGBB
  unsigned colour = 0;  // its text colour, 0xRRGGBB
  int pointer = 0;      // its mouse pointer (0: the default)
  std::set<std::string> flags;  // the words without "="
};

struct SeenWindow {
  std::string name;
  long width = 0, height = 0;  // the client area
  std::vector<SeenControl> controls;

  const SeenControl* Find(const std::string& control) const {
    for (const SeenControl& c : controls)
      if (c.name == control) return &c;
    return nullptr;
  }
  // Visible, and so is every container it lies in.
  bool Shows(const SeenControl& c) const {
    if (!c.visible) return false;
    if (c.container.empty()) return true;
    const SeenControl* holder = Find(c.container);
    return holder != nullptr && Shows(*holder);
  }
};

// A look text as it was before line breaks were written as \n.
std::string Unescaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

SeenWindow ReadLook(const fs::path& file) {
  SeenWindow window;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("  ", 0) == 0) {
      if (window.controls.empty()) continue;
      SeenControl& c = window.controls.back();
      std::vector<std::string> words;
      forms::SplitScriptWords(line, words, nullptr);
      if (!words.empty()) c.kind = words[0];
      for (std::size_t i = 1; i < words.size(); ++i) {
        const std::size_t eq = words[i].find('=');
        if (eq == std::string::npos) {
          c.flags.insert(words[i]);
          continue;
        }
        const std::string key = words[i].substr(0, eq), value = words[i].substr(eq + 1);
        if (key == "in") c.container = value;
        else if (key == "font") c.font.Name = value;
        else if (key == "size") c.font.Size = std::stod(value);
        else if (key == "border" && value[0] == '#') c.line = static_cast<unsigned>(std::stoul(value.substr(1), nullptr, 16));
        else if (key == "border") c.border = std::stoi(value);
        else if (key == "colour") c.colour = static_cast<unsigned>(std::stoul(value.substr(1), nullptr, 16));
        else if (key == "pointer") c.pointer = std::stoi(value);
      }
      c.font.Bold = c.flags.count("bold") > 0;
      c.font.Underline = c.flags.count("underline") > 0;
      continue;
    }
    std::istringstream words(line);
    std::string look, form, control, shown;
    words >> look >> form >> control;
    if (look != "look") continue;
    if (control == "client") {
      window.name = form;
      words >> window.width >> window.height;
      continue;
    }
    SeenControl c;
    c.name = control;
    words >> shown >> c.left >> c.top >> c.width >> c.height;
    c.visible = shown == "visible";
    std::getline(words, c.text);
    if (!c.text.empty() && c.text[0] == ' ') c.text.erase(0, 1);
    c.text = Unescaped(c.text);
    window.controls.push_back(std::move(c));
  }
  return window;
}

long PixelsAcross(long twips) { return (twips + 14) / 15; }
long LineHeight(const SeenControl& c) { return PixelsAcross(forms::LineHeightTwips(c.font)); }

// The drawing layer, measuring a control's text as the window's snapshot draws it (in pixels).
print::TextSize Drawn(const SeenControl& c, double wrapWidth = 0) {
  // Made once for the run: a canvas keeps the fonts it has loaded.
  static print::PageCanvas* const canvas = new print::PageCanvas(print::PageCanvas::Pixels{1, 1});
  print::TextStyle style = forms::ControlTextStyle(c.font, 0);
  style.wrap = wrapWidth > 0;
  return canvas->Measure(c.text, style, wrapWidth);
}

// The widest line of a control's text, in whole pixels.
long TextWidth(const SeenControl& c) { return static_cast<long>(std::ceil(Drawn(c).width - 0.01)); }

// The lines a word-wrapped caption takes in a width.
long WrappedLines(const SeenControl& c, long width) {
  SeenControl line = c;
  line.text = "x";
  return std::lround(Drawn(c, static_cast<double>(std::max(1L, width))).height / Drawn(line).height);
}

// Why a control's caption does not fit it, or empty.
std::string CaptionCut(const SeenControl& c) {
  const long lines = forms::CaptionLineCount(c.text);
  auto cut = [&](long need, long have, const char* what) {
    return need > have ? std::string(what) + " needs " + std::to_string(need) + " px, has " + std::to_string(have)
                       : std::string();
  };
  if (c.kind == "Label") {
    if (c.text.empty()) return {};
    if (c.flags.count("wrap")) return cut(WrappedLines(c, c.width) * LineHeight(c), c.height, "wrapped caption height");
    std::string why = cut(TextWidth(c), c.width, "caption width");
    return why.empty() ? cut(lines * LineHeight(c), c.height, "caption height") : why;
  }
  if (c.kind == "CheckBox" || c.kind == "OptionButton") {
    if (c.text.empty()) return {};
    std::string why = cut(17 + TextWidth(c), c.width, "box and caption width");
    return why.empty() ? cut(LineHeight(c), c.height, "caption height") : why;
  }
  if (c.kind == "CommandButton") {
    if (c.text.empty()) return {};
    // Drawn 3 pixels in from each edge.
    std::string why = cut(TextWidth(c) + 6, c.width, "caption width");
    return why.empty() ? cut(lines * LineHeight(c), c.height, "caption height") : why;
  }
  if (c.kind == "Frame") return c.text.empty() ? std::string() : cut(TextWidth(c) + 10, c.width, "caption width");
  if ((c.kind == "TextBox" && !c.flags.count("multiline")) || c.kind == "ComboBox")
    return cut(LineHeight(c), c.height, "text line height");
  if (c.kind == "TextBox") {
    // Its lines, wrapped where the box draws them, each a line high, within its border (a line
    // break at the end starts no line that shows).
    SeenControl shown = c;
    while (!shown.text.empty() && (shown.text.back() == '\n' || shown.text.back() == '\r')) shown.text.pop_back();
    if (shown.text.empty()) return {};
    const long inner = c.width - 2 * std::lround(forms::TextBoxInset(c.border));
    return cut(WrappedLines(shown, inner) * LineHeight(c), c.height - 2 * c.border, "text lines height");
  }
  return {};
}

bool Placed(const SeenControl& c) { return c.kind != "Timer" && c.kind != "Menu"; }

bool Contains(const SeenControl& outer, const SeenControl& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

bool Overlap(const SeenControl& a, const SeenControl& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

// The template fill's tab strip stands where its window puts it: each tab picture starts 50 twips
// left of the window, overlaps the tab below it by 20 twips and lies under the pages beside it; the
// frame of the page area lies 5 twips about the page, under it and the tabs.
bool InDesignedTabStrip(const SeenWindow& w, const SeenControl& c) {
  return w.name.rfind("Frm_DataMail_Merges", 0) == 0 &&
         ((c.kind == "Image" && c.name.rfind("Image1(", 0) == 0) || c.name == "Shape1");
}

// What a person would find wrong with the window, one line each.
std::vector<std::string> Faults(const SeenWindow& w) {
  std::vector<std::string> faults;
  // A picture control shows its picture, now or when it is shown: its file can be loaded.
  for (const SeenControl& c : w.controls)
    if (c.flags.count("missing")) faults.push_back(w.name + " " + c.name + " (" + c.kind + ") names a picture that does not exist");
  std::vector<const SeenControl*> shown;
  for (const SeenControl& c : w.controls)
    if (Placed(c) && w.Shows(c)) shown.push_back(&c);
  for (const SeenControl* c : shown) {
    const std::string where = w.name + " " + c->name + " (" + c->kind + " " + std::to_string(c->left) + "," +
                              std::to_string(c->top) + " " + std::to_string(c->width) + "x" +
                              std::to_string(c->height) + ")";
    // Inside its container: the client area or the frame or picture box it lies in.
    long cw = w.width, ch = w.height;
    if (const SeenControl* holder = w.Find(c->container)) {
      cw = holder->width;
      ch = holder->height;
    }
    if (c->width > 0 && c->height > 0 && !InDesignedTabStrip(w, *c) &&
        (c->left < 0 || c->top < 0 || c->left + c->width > cw || c->top + c->height > ch))
      faults.push_back(where + " lies outside its container of " + std::to_string(cw) + "x" + std::to_string(ch));
    if (const std::string cut = CaptionCut(*c); !cut.empty())
      faults.push_back(where + " cuts its text \"" + c->text + "\": " + cut);
  }
  // No two visible controls of one container overlap; shapes are drawn under what they frame, and a
  // control may lie wholly on an image (a label on a tab picture).
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const SeenControl& a = *shown[i];
      const SeenControl& b = *shown[j];
      if (a.container != b.container || a.kind == "Shape" || b.kind == "Shape") continue;
      if (InDesignedTabStrip(w, a) || InDesignedTabStrip(w, b)) continue;
      if (a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0 || !Overlap(a, b)) continue;
      if ((a.kind == "Image" && Contains(a, b)) || (b.kind == "Image" && Contains(b, a))) continue;
      faults.push_back(w.name + " " + a.name + " and " + b.name + " overlap");
    }
  return faults;
}

// The windows the gallery draws: the forms named in the @modal and @shown lines of its list (by
// the file stem they are drawn into).
std::vector<std::string> GalleryWindows() {
  std::vector<std::string> stems;
  std::ifstream in(qortest::SourceFolder() / "scripts" / "gallery.windows");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("@modal ", 0) != 0 && line.rfind("@shown ", 0) != 0) continue;
    std::istringstream words(line);
    std::string at, form, stem;
    words >> at >> form >> stem;
    stems.push_back(stem.empty() ? form : stem);
  }
  return stems;
}

// The gallery made into a folder of a fresh machine.
struct Gallery {
  Gallery() {
    run = qortest::RunBuiltProgram("/bin/bash",
                                   {(qortest::SourceFolder() / "scripts" / "gallery.sh").string(), folder.string(),
                                    qortest::BuiltProgramFolder().string(),
                                    qortest::BuiltProgramDataFolder().string()},
                                   {}, machine.Root());
  }
  qortest::TempMachine machine;
  fs::path folder = machine.Root() / "gallery";
  qortest::HostRun run;
};

// A control's rectangle in the window's snapshot: its place in its containers, inside the frame
// (as wide at the left as at the right and the bottom, the caption bar above).
void InPicture(const SeenWindow& w, const Png& png, const SeenControl& c, long& x, long& y) {
  const long frame = (png.Width() - w.width) / 2;
  x = frame + c.left;
  y = png.Height() - w.height - frame + c.top;
  for (const SeenControl* holder = w.Find(c.container); holder != nullptr; holder = w.Find(holder->container)) {
    x += holder->left;
    y += holder->top;
  }
}

// The pixels of a line of a shape (a shape of no height or width, or an edge of a framing one) that
// lack its colour: along its length wherever no other control lies over it, on the pixel row or
// column it lies in or one beside it, as its place in twips rounds. Each place `look` prints is cut
// to whole pixels, that of each container it lies in too, and a far edge's size as well: the line
// may lie a pixel further for each.
long MissingAlong(const SeenWindow& w, const Png& png, const SeenControl& shape, const SeenControl& line,
                  bool farEdge = false) {
  long x = 0, y = 0;
  InPicture(w, png, line, x, y);
  long band = 3 + (farEdge ? 1 : 0);
  for (const SeenControl* holder = w.Find(line.container); holder != nullptr; holder = w.Find(holder->container))
    ++band;
  const bool across = line.height <= 1;
  long missing = 0;
  for (long i = 0; i < (across ? line.width : line.height); ++i) {
    const long at = (across ? line.left : line.top) + i;
    bool covered = false;
    for (const SeenControl& o : w.controls)
      covered = covered || (o.name != shape.name && o.container == line.container && Placed(o) && w.Shows(o) &&
                            (across ? o.left <= at && at < o.left + o.width && o.top <= line.top &&
                                          line.top < o.top + o.height
                                    : o.top <= at && at < o.top + o.height && o.left <= line.left &&
                                          line.left < o.left + o.width));
    if (!covered)
      missing +=
          (across ? png.CountOf(line.line, x + i, y - 1, 1, band) : png.CountOf(line.line, x - 1, y + i, band, 1)) == 0;
  }
  return missing;
}

// An edge of a framing shape: a line a pixel thin, and whether it lies at the shape's far side.
struct ShapeEdge {
  const char* side;
  SeenControl line;
  bool far;
};
std::vector<ShapeEdge> Edges(const SeenControl& c) {
  SeenControl top = c, bottom = c, left = c, right = c;
  top.height = bottom.height = 1;
  bottom.top = c.top + c.height - 1;
  left.width = right.width = 1;
  right.left = c.left + c.width - 1;
  return {{"top", top, false}, {"bottom", bottom, true}, {"left", left, false}, {"right", right, true}};
}

// A check box's square as the snapshot draws it: 13 pixels at its left, in the middle of its
// height (give or take the pixel its place in twips rounds to), with the row above and below.
long DarkInTickBox(const SeenWindow& w, const Png& png, const SeenControl& c, unsigned limit) {
  long x = 0, y = 0;
  InPicture(w, png, c, x, y);
  return png.CountIn(x, y + (c.height - 13) / 2 - 1, 14, 15, [limit](unsigned p) { return Png::Dark(p, limit); });
}

// What the snapshot leaves out of a window, one line each: a line (a shape of no height or width)
// not drawn along its length, a framing shape without one of its four edges, a disabled check box
// whose square is drawn dark as an enabled one's, a scroll bar without an arrow in each of its end
// buttons, an underlined caption without its underline.
std::vector<std::string> Undrawn(const SeenWindow& w, const Png& png) {
  std::vector<std::string> faults;
  for (const SeenControl& c : w.controls) {
    if (!Placed(c) || !w.Shows(c)) continue;
    long x = 0, y = 0;
    InPicture(w, png, c, x, y);
    const std::string where = w.name + " " + c.name + " (" + c.kind + ")";
    if (c.kind == "Shape" && (c.width <= 1 || c.height <= 1)) {
      if (const long missing = MissingAlong(w, png, c, c); missing > 2)
        faults.push_back(where + " is a line missing " + std::to_string(missing) + " px");
    } else if (c.kind == "Shape" && !c.flags.count("noborder") && !InDesignedTabStrip(w, c)) {
      for (const ShapeEdge& edge : Edges(c))
        if (const long missing = MissingAlong(w, png, c, edge.line, edge.far); missing > 2)
          faults.push_back(where + " lacks " + std::to_string(missing) + " px of its " + edge.side + " edge");
    }
    // The square of an enabled box is edged in near black; a disabled one's is grey all through.
    if (c.kind == "CheckBox" && c.flags.count("disabled") && DarkInTickBox(w, png, c, 90) > 0)
      faults.push_back(where + " is disabled but drawn as enabled");
    if (c.kind == "ScrollBar") {
      // A disabled bar's arrows are grey.
      const unsigned limit = c.flags.count("disabled") ? 170 : 110;
      const bool upright = c.height >= c.width;
      const long button = upright ? std::min(c.width, c.height / 2) : std::min(c.height, c.width / 2);
      const long first = upright ? png.DarkIn(x, y, c.width, button, limit) : png.DarkIn(x, y, button, c.height, limit);
      const long last = upright ? png.DarkIn(x, y + c.height - button, c.width, button, limit)
                                : png.DarkIn(x + c.width - button, y, button, c.height, limit);
      if (first == 0 || last == 0) faults.push_back(where + " lacks an arrow button");
    }
    if (c.kind == "Label" && c.flags.count("underline") && !c.text.empty()) {
      // A row under the text as long as most of it.
      const long text = std::min(TextWidth(c), c.width);
      if (png.LongestRunIn(x, y, c.width, c.height) < text * 4 / 5)
        faults.push_back(where + " is drawn without its underline");
    }
  }
  return faults;
}

// What a person would find wrong with each window, one line each, for the windows that have any.
void ExpectEveryWindowReadsWhole(const Gallery& gallery) {
  std::vector<std::string> faulty;
  std::string all;
  for (const std::string& stem : GalleryWindows()) {
    const Png png(gallery.folder / (stem + ".png"));
    EXPECT_TRUE(png.Ok()) << stem;
    const SeenWindow window = ReadLook(gallery.folder / (stem + ".look"));
    EXPECT_FALSE(window.controls.empty()) << stem;
    std::vector<std::string> faults = Faults(window);
    if (png.Ok())
      for (std::string& fault : Undrawn(window, png)) faults.push_back(std::move(fault));
    if (faults.empty()) continue;
    faulty.push_back(stem + " (" + std::to_string(faults.size()) + ")");
    for (const std::string& fault : faults) all += "  " + fault + "\n";
  }
  std::string names;
  for (const std::string& name : faulty) names += " " + name;
  EXPECT_TRUE(faulty.empty()) << faulty.size() << " windows do not read whole:" << names << "\n" << all;
}

// The snapshots of the kanban settings, the login window and 唯一值 show the texts of their boxes,
// the captions of their buttons, check boxes and frames, and a ticked check box differs from an
// unticked one.
void ExpectSnapshotsShowWhatTheControlsHold(const Gallery& gallery) {
  const fs::path& folder = gallery.folder;
  for (const char* stem : {"Frm_workarea_set", "frm_start_login", "Frm_cell_single"}) {
    const SeenWindow window = ReadLook(folder / (std::string(stem) + ".look"));
    const Png png(folder / (std::string(stem) + ".png"));
    ASSERT_TRUE(png.Ok()) << stem;
    int looked = 0;
    for (const SeenControl& c : window.controls) {
      const bool written = (c.kind == "TextBox" && !c.flags.count("password")) || c.kind == "CommandButton" ||
                           c.kind == "Frame" || c.kind == "CheckBox" || c.kind == "ComboBox";
      if (!written || c.text.empty() || !window.Shows(c)) continue;
      long x = 0, y = 0;
      InPicture(window, png, c, x, y);
      // A frame's caption lies in its top line.
      const long h = c.kind == "Frame" ? LineHeight(c) : c.height;
      // Some dark pixels for each character (a dot is a pixel or two); a disabled control's text
      // is grey.
      const unsigned limit = c.flags.count("disabled") ? 170 : 110;
      EXPECT_GE(png.DarkIn(x, y, c.width, h, limit), std::max(1L, static_cast<long>(c.text.size()) / 3))
          << stem << " " << c.name << " \"" << c.text << "\"";
      ++looked;
    }
    EXPECT_GT(looked, 1) << stem;
  }
  // Of the two exclusive boxes of 唯一值 one is ticked and one is not: their boxes differ.
  const SeenWindow single = ReadLook(folder / "Frm_cell_single.look");
  const Png png(folder / "Frm_cell_single.png");
  const SeenControl* ticked = single.Find("Check1(0)");
  const SeenControl* unticked = single.Find("Check1(1)");
  ASSERT_TRUE(ticked && unticked);
  if (ticked->flags.count("unticked")) std::swap(ticked, unticked);
  ASSERT_TRUE(ticked->flags.count("ticked") && unticked->flags.count("unticked"));
  long tx = 0, ty = 0, ux = 0, uy = 0;
  InPicture(single, png, *ticked, tx, ty);
  InPicture(single, png, *unticked, ux, uy);
  const long ticky = ty + (ticked->height - 13) / 2, untickedy = uy + (unticked->height - 13) / 2;
  EXPECT_NE(png.Box(tx, ticky, 13, 13), png.Box(ux, untickedy, 13, 13));
  EXPECT_GT(png.DarkIn(tx + 2, ticky + 2, 9, 9), png.DarkIn(ux + 2, untickedy + 2, 9, 9));
}

// A control of a window the gallery drew, with its box in the window's snapshot.
struct SeenBox {
  SeenWindow window;
  SeenControl control;
  long x = 0, y = 0;
};
SeenBox BoxOf(const fs::path& folder, const std::string& stem, const std::string& control) {
  SeenBox box{ReadLook(folder / (stem + ".look")), {}};
  const SeenControl* c = box.window.Find(control);
  EXPECT_NE(c, nullptr) << stem << " " << control;
  if (c == nullptr) return box;
  box.control = *c;
  const Png png(folder / (stem + ".png"));
  InPicture(box.window, png, *c, box.x, box.y);
  return box;
}

bool Reddish(unsigned p) { return ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100; }

// What the windows' designs ask of their looks beyond reading whole: the output settings' notice
// readable on its red box and their display boxes drawn as simple combo boxes (no drop-down
// button), the contact window's three pictures, the PDF viewer's page and the picture viewer's
// picture, the set-up centre's menu captions readable on their faces, the icons and caption boxes of
// the set-up centre and the viewers, the hand pointer on the links, and the set-up centre's general
// page maximised in its main window with its exit picture.
void ExpectTheDesignedLooks(const Gallery& gallery) {
  const fs::path& folder = gallery.folder;
  const Png out(folder / "Frm_data_out.png");
  ASSERT_TRUE(out.Ok());
  const SeenBox notice = BoxOf(folder, "Frm_data_out", "Combo2");
  ASSERT_TRUE(notice.control.flags.count("disabled")) << "the notice box is disabled";
  EXPECT_GE(out.BestContrastIn(notice.x + 2, notice.y + 2, notice.control.width - 4, notice.control.height - 4, 0xFF0000),
            4.5);
  for (const char* name : {"Combo1", "Combo3"}) {
    const SeenBox display = BoxOf(folder, "Frm_data_out", name);
    const long right = display.x + display.control.width - 19, top = display.y + 2;
    EXPECT_EQ(out.CountIn(right, top, 17, display.control.height - 4, [](unsigned p) { return p != 0xFFFFFF; }), 0)
        << name << ": no drop-down button";
  }

  const Png author(folder / "Frm_Author.png");
  for (const char* name : {"Image1(0)", "Image1(1)", "Image1(2)"}) {
    const SeenBox picture = BoxOf(folder, "Frm_Author", name);
    EXPECT_GT(author.DarkIn(picture.x, picture.y, picture.control.width, picture.control.height), 500) << name;
  }

  // The viewers with the record's document and picture in them.
  const SeenBox document = BoxOf(folder, "Frm_size_pdf", "AcroPDF1");
  EXPECT_GT(Png(folder / "Frm_size_pdf.png")
                .DarkIn(document.x, document.y, document.control.width, document.control.height),
            300);
  const Png viewer(folder / "Frm_size_picture.png");
  EXPECT_GT(viewer.CountIn(3, 26, viewer.Width() - 6, viewer.Height() - 29,
                           [](unsigned p) { return (p & 0xFF) > 60 && ((p >> 16) & 0xFF) < 40; }),
            1000)
      << "the deep blue of the record's picture";

  // The captions of the set-up centre's menu read well on their buttons' faces: their colour
  // against each pixel of the face beside the text, row by row down the caption.
  const Png centreMenu(folder / "Frm_set_center.png");
  for (int i = 0; i <= 7; ++i) {
    const SeenBox caption = BoxOf(folder, "Frm_set_center", "Label1(" + std::to_string(i) + ")");
    double least = 21;
    for (long r = 0; r < caption.control.height; ++r)
      least = std::min(least, Png::ContrastRatio(caption.control.colour, centreMenu.At(caption.x + 3, caption.y + r)));
    EXPECT_GE(least, 4.5) << "the menu caption \"" << caption.control.text << "\" on its face";
  }

  // The caption bars of the set-up centre and of the two sizable viewers show their icons and their
  // minimise and maximise boxes, the set-up centre's maximise box greyed (it takes it off at load).
  struct Bar {
    const char* stem;
    bool maximise;
  };
  for (const Bar& bar : {Bar{"Frm_set_center", false}, Bar{"Frm_size_picture", true}, Bar{"Frm_size_pdf", true}}) {
    const Png png(folder / (std::string(bar.stem) + ".png"));
    ASSERT_TRUE(png.Ok()) << bar.stem;
    EXPECT_GT(png.CountIn(7, 7, 16, 16, [](unsigned p) { return p != 0x99B4D1; }), 100) << bar.stem << ": its icon";
    // The boxes left of the close box, 32 pixels each: k = 1 the maximise box, 2 the minimise box.
    auto glyph = [&](int k, unsigned limit) {
      return png.CountIn(png.Width() - 3 - 32 * (k + 1) + 4, 6, 24, 17, [limit](unsigned p) { return Png::Dark(p, limit); });
    };
    EXPECT_GT(glyph(2, 90), 5) << bar.stem << ": its minimise box";
    EXPECT_EQ(glyph(1, 90) > 5, bar.maximise) << bar.stem << ": its maximise box";
    EXPECT_GT(glyph(1, 120), 5) << bar.stem << ": its maximise box, drawn or greyed";
  }

  // The links show the hand pointer, as the contact windows' do.
  for (const auto& [stem, name] : {std::pair{"Frm_system_set", "Label15"}, std::pair{"Frm_mail_set", "Label2"}}) {
    const SeenBox link = BoxOf(folder, stem, name);
    EXPECT_TRUE(link.control.flags.count("underline") && link.control.pointer == 99) << stem << " " << name;
  }

  // The page fills the work area beside the menu column, its exit picture red on it.
  const SeenWindow main = ReadLook(folder / "Frm_set_center.look");
  const SeenWindow page = ReadLook(folder / "Frm_system_set.look");
  const SeenControl* menu = main.Find("Picture1");
  ASSERT_NE(menu, nullptr);
  // (within a pixel: each is whole pixels of its own twips)
  EXPECT_NEAR(page.width, main.width - menu->width, 1);
  EXPECT_EQ(page.height, main.height);
  const SeenControl* exit = page.Find("Image1");
  ASSERT_NE(exit, nullptr);
  const Png general(folder / "Frm_system_set.png"), centre(folder / "Frm_set_center.png");
  EXPECT_GT(general.CountIn(3 + exit->left, 26 + exit->top, exit->width, exit->height, Reddish), 300);
  EXPECT_GT(centre.CountIn(3 + menu->width + exit->left, 26 + exit->top, exit->width + 1, exit->height + 1, Reddish),
            300);
}

// The gallery is made once: every window drawn, each read whole and showing what it holds.
TEST(GalleryTest, EveryWindowIsDrawnReadsWholeAndShowsWhatItsControlsHold) {
  const Gallery gallery;
  EXPECT_EQ(gallery.run.status, 0) << gallery.run.err;
  ExpectEveryWindowReadsWhole(gallery);
  ExpectSnapshotsShowWhatTheControlsHold(gallery);
  ExpectTheDesignedLooks(gallery);
}

}  // namespace
