// Reading the pictures of a sheet's drawing part: each anchored picture with its image bytes, name,
// place (from its anchor cell and offset) and size (its extent), and the embedded charts and groups
// as shapes of their kind, each linked to the anchor the sheet carries of it.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/xl/files/parts/xlsx_carry.h"
#include "platform/xl/files/parts/xlsx_read.h"
#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/picture.h"

namespace xl::xlsx {
namespace {

constexpr double kEmuPerPoint = 12700.0;

// The prefix of a qualified name, "" for none.
std::string PrefixOf(const char* name) {
  const char* colon = std::strchr(name, ':');
  return colon ? std::string(name, colon) : std::string();
}

// The namespace a prefix ("" the default one) stands for at node, as its declarations there and
// above it give; "" when none does.
std::string NamespaceAt(pugi::xml_node node, const std::string& prefix) {
  const std::string declaration = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
  for (; node && node.type() == pugi::node_element; node = node.parent())
    if (pugi::xml_attribute a = node.attribute(declaration.c_str())) return a.value();
  return "";
}

bool IsDeclaration(const char* name) { return std::strcmp(name, "xmlns") == 0 || std::strncmp(name, "xmlns:", 6) == 0; }

// The prefix a namespace declaration binds ("" for the default one); nullptr for another attribute.
const char* DeclaredPrefix(const char* name) {
  if (std::strcmp(name, "xmlns") == 0) return "";
  return std::strncmp(name, "xmlns:", 6) == 0 ? name + 6 : nullptr;
}

// A child element of the locks as XML text of its own: the namespaces it uses that are declared
// above it are declared on it. Empty when it uses a prefix declared nowhere (the drawing would not be
// well-formed with it). The child is walked once in document order with the declarations in scope
// inside it, and each prefix is looked for above it once: its depth costs no more than its size.
std::string ChildWithNamespaces(pugi::xml_node child) {
  std::set<std::string> prefixes;
  std::map<std::string, bool> declaredAbove;
  std::map<std::string, int> inScope;                      // prefixes declared inside, by how often
  std::vector<std::pair<int, std::string>> declarations;  // in scope inside: depth and prefix
  bool declared = true;
  auto note = [&](const char* name) {
    std::string prefix = PrefixOf(name);
    if (prefix == "xml") return;
    if (!prefix.empty() && inScope[prefix] == 0) {
      auto [at, added] = declaredAbove.try_emplace(prefix, false);
      if (added) at->second = !NamespaceAt(child.parent(), prefix).empty();
      declared = declared && at->second;
    }
    prefixes.insert(std::move(prefix));
  };
  int depth = 0;
  for (pugi::xml_node node = child; node;) {
    if (node.type() == pugi::node_element) {
      for (; !declarations.empty() && declarations.back().first >= depth; declarations.pop_back())
        --inScope[declarations.back().second];
      for (pugi::xml_attribute a : node.attributes())
        if (const char* prefix = DeclaredPrefix(a.name())) {
          declarations.emplace_back(depth, prefix);
          ++inScope[prefix];
        }
      note(node.name());
      for (pugi::xml_attribute a : node.attributes())
        if (!IsDeclaration(a.name()) && std::strchr(a.name(), ':')) note(a.name());
      if (node.first_child()) {
        node = node.first_child();
        ++depth;
        continue;
      }
    }
    while (node != child && !node.next_sibling()) {
      node = node.parent();
      --depth;
    }
    node = node == child ? pugi::xml_node() : node.next_sibling();
  }
  if (!declared) return "";
  pugi::xml_document own;
  pugi::xml_node copy = own.append_copy(child);
  for (const std::string& prefix : prefixes) {
    const std::string declaration = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
    const std::string uri = NamespaceAt(child.parent(), prefix);
    if (!uri.empty() && !copy.attribute(declaration.c_str())) copy.append_attribute(declaration.c_str()) = uri.c_str();
  }
  std::ostringstream out;
  own.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

// The locks as read: attributes in order (one whose prefix is declared nowhere is left out, as the
// drawing could not carry it), the namespaces of the prefixed ones, and the child elements.
Picture::Locks ReadLocks(pugi::xml_node locks) {
  Picture::Locks read;
  read.element = !locks.empty();
  for (pugi::xml_attribute a : locks.attributes()) {
    const std::string prefix = PrefixOf(a.name());
    if (!IsDeclaration(a.name()) && !prefix.empty() && prefix != "xml") {
      const std::string uri = NamespaceAt(locks, prefix);
      if (uri.empty()) continue;
      read.namespaces.emplace_back(prefix, uri);
    }
    read.attributes.emplace_back(a.name(), a.value());
  }
  for (pugi::xml_node child : locks.children())
    if (child.type() == pugi::node_element)
      if (std::string xml = ChildWithNamespaces(child); !xml.empty()) read.children.push_back(std::move(xml));
  return read;
}

double Number(const pugi::xml_node& parent, const char* name) { return std::atof(LocalChild(parent, name).child_value()); }

// The point of an anchor marker (col, colOff, row, rowOff, columns and rows from 0).
void MarkerPoint(const Worksheet& sheet, const pugi::xml_node& marker, double& x, double& y, long& row, long& col) {
  col = static_cast<long>(Number(marker, "col")) + 1;
  row = static_cast<long>(Number(marker, "row")) + 1;
  x = ColumnLeftPoints(sheet, col) + Number(marker, "colOff") / kEmuPerPoint;
  y = RowTopPoints(sheet, row) + Number(marker, "rowOff") / kEmuPerPoint;
}

// The place and size of an anchored object: its anchor cell and offset, its extent (or the anchor's
// far corner).
void PlaceByAnchor(const Worksheet& sheet, const pugi::xml_node& anchor, pugi::xml_node ext, Shape& shape) {
  double x = 0, y = 0;
  long row = 1, col = 1;
  if (std::strcmp(LocalName(anchor), "absoluteAnchor") == 0) {
    pugi::xml_node pos = LocalChild(anchor, "pos");
    x = pos.attribute("x").as_double() / kEmuPerPoint;
    y = pos.attribute("y").as_double() / kEmuPerPoint;
    row = CellAtPoint(sheet, x, y).row, col = CellAtPoint(sheet, x, y).col;
  } else {
    MarkerPoint(sheet, LocalChild(anchor, "from"), x, y, row, col);
  }
  // A frame of no size (as some writers leave a chart's) says nothing: the anchor places it.
  if (ext && ext.attribute("cx").as_double() <= 0 && ext.attribute("cy").as_double() <= 0) ext = pugi::xml_node();
  if (!ext) ext = LocalChild(anchor, "ext");
  if (ext) {
    shape.width = ext.attribute("cx").as_double() / kEmuPerPoint;
    shape.height = ext.attribute("cy").as_double() / kEmuPerPoint;
  } else if (pugi::xml_node to = LocalChild(anchor, "to")) {
    double x2 = 0, y2 = 0;
    long r2 = 0, c2 = 0;
    MarkerPoint(sheet, to, x2, y2, r2, c2);
    shape.width = x2 - x, shape.height = y2 - y;
  }
  shape.left = x, shape.top = y, shape.topLeftRow = row, shape.topLeftColumn = col;
  // How it follows its cells: a two-cell anchor moves and sizes with them unless it says otherwise.
  const std::string kind = LocalName(anchor), editAs = anchor.attribute("editAs").value();
  if (kind == "absoluteAnchor" || editAs == "absolute") shape.placement = xlFreeFloating;
  else if (kind == "oneCellAnchor" || editAs == "oneCell") shape.placement = xlMove;
}

// The file a linked picture's "file:///…" address names ("file:///C:/a.png" → "C:/a.png",
// "file:///tmp/a.png" → "/tmp/a.png"); any other address as it stands.
std::string LinkedFilePath(const std::string& target) {
  if (!target.starts_with("file://")) return target;
  std::string path = target.substr(7);
  if (path.size() >= 3 && path[0] == '/' && std::isalpha(static_cast<unsigned char>(path[1])) && path[2] == ':')
    path.erase(0, 1);
  return path;
}

std::string TargetOf(const std::map<std::string, std::string>& targets, const std::string& id) {
  auto it = targets.find(id);
  return it == targets.end() ? std::string() : it->second;
}

// The extension of a picture's bytes by their first bytes, for a picture the picture library cannot
// decode: "png", "jpeg", "gif", "bmp", "tiff", "emf", "wmf", else "bin".
std::string ExtensionByBytes(const std::string& bytes) {
  auto starts = [&](std::string_view head) { return bytes.starts_with(head); };
  if (starts("\x89PNG")) return "png";
  if (starts("\xFF\xD8")) return "jpeg";
  if (starts("GIF8")) return "gif";
  if (starts("BM")) return "bmp";
  if (starts("II*") || starts(std::string_view("MM\x00*", 4))) return "tiff";
  if (bytes.size() > 44 && bytes.compare(40, 4, " EMF") == 0) return "emf";
  if (starts("\xD7\xCD\xC6\x9A") || starts(std::string_view("\x01\x00\x09\x00", 4))) return "wmf";
  return "bin";
}

// A picture whose bytes the picture library cannot decode (a format it lacks, damaged bytes): the
// person's picture still, kept as it came at its place and written back as it came.
Picture UndecodedPicture(const SharedBytes& bytes) {
  Picture p;
  p.bytes = bytes;
  p.extension = ExtensionByBytes(bytes);
  return p;
}

// The pictures of a drawing's images as read from their headers, by the image's bytes: an image
// that many anchors show is read once, and every picture of it shares its bytes.
class ImagePictures {
 public:
  explicit ImagePictures(const ImageBytes& images) : images_(images) {}
  // The picture of the image a relationship id names; nullptr when there is none.
  const Picture* Of(const std::string& id) {
    auto image = images_.find(id);
    if (image == images_.end()) return nullptr;
    const std::string* key = &image->second.str();
    auto [at, added] = read_.try_emplace(key);
    if (added) {
      try {
        at->second = PictureFromFile(image->second);
      } catch (const std::exception&) {
        at->second = UndecodedPicture(image->second);
      }
    }
    return &at->second;
  }

 private:
  const ImageBytes& images_;
  std::map<const std::string*, Picture> read_;
};

// The picture of a pic element, or nothing when its image is missing.
std::shared_ptr<Picture> PictureOf(const pugi::xml_node& pic, ImagePictures& images,
                                   const std::map<std::string, std::string>& targets) {
  const pugi::xml_node blip = LocalChild(LocalChild(pic, "blipFill"), "blip");
  const Picture* image = images.Of(PrefixedAttribute(blip, "embed"));
  if (image == nullptr) return nullptr;
  auto p = std::make_shared<Picture>(*image);
  pugi::xml_node props = LocalChild(LocalChild(pic, "nvPicPr"), "cNvPr");
  p->name = props.attribute("name").value();
  p->alternativeText = props.attribute("descr").value();
  p->hyperlink = TargetOf(targets, PrefixedAttribute(LocalChild(props, "hlinkClick"), "id"));
  if (const std::string link = TargetOf(targets, PrefixedAttribute(blip, "link")); !link.empty()) {
    p->linked = true;
    p->sourcePath = LinkedFilePath(link);
  }
  // Without a:picLocks (or its noChangeAspect) the aspect ratio is free, as the file format says.
  pugi::xml_node locks = LocalChild(LocalChild(LocalChild(pic, "nvPicPr"), "cNvPicPr"), "picLocks");
  p->lockAspectRatio = locks.attribute("noChangeAspect").as_bool(false);
  p->readLocks = ReadLocks(locks);
  return p;
}

// A drawn shape of an sp (a text box when its properties say so) or cxnSp (a connector) element,
// with its name; nullptr for another element.
std::shared_ptr<DrawnShape> DrawnShapeOf(const pugi::xml_node& node) {
  const std::string kind = LocalName(node);
  if (kind != "sp" && kind != "cxnSp") return nullptr;
  const pugi::xml_node properties = LocalChild(node, kind == "sp" ? "nvSpPr" : "nvCxnSpPr");
  auto shape = std::make_shared<DrawnShape>();
  shape->name = LocalChild(properties, "cNvPr").attribute("name").value();
  if (LocalChild(properties, "cNvSpPr").attribute("txBox").as_bool(false)) shape->type = msoTextBox;
  return shape;
}

// The frame (a:xfrm) of a group member: in the member's shape properties, or in a group's.
pugi::xml_node MemberFrame(const pugi::xml_node& member) {
  const std::string kind = LocalName(member);
  if (kind == "grpSp") return LocalChild(LocalChild(member, "grpSpPr"), "xfrm");
  if (kind == "graphicFrame") return LocalChild(member, "xfrm");
  return LocalChild(LocalChild(member, "spPr"), "xfrm");
}

// How a group places its members: its frame maps its child extent (chOff, chExt) onto the group's
// place and size on the sheet.
struct ChildFrame {
  double left = 0, top = 0, childX = 0, childY = 0, scaleX = 1, scaleY = 1;
  ChildFrame(const pugi::xml_node& group, const Shape& place) : left(place.left), top(place.top) {
    const pugi::xml_node frame = LocalChild(LocalChild(group, "grpSpPr"), "xfrm");
    childX = LocalChild(frame, "chOff").attribute("x").as_double();
    childY = LocalChild(frame, "chOff").attribute("y").as_double();
    const double childWidth = LocalChild(frame, "chExt").attribute("cx").as_double();
    const double childHeight = LocalChild(frame, "chExt").attribute("cy").as_double();
    scaleX = childWidth > 0 ? place.width * kEmuPerPoint / childWidth : 1;
    scaleY = childHeight > 0 ? place.height * kEmuPerPoint / childHeight : 1;
  }
  // Places a member by its own frame (its offset and extent in the group's child units).
  void Place(const pugi::xml_node& own, Shape& member) const {
    member.left = left + (LocalChild(own, "off").attribute("x").as_double() - childX) * scaleX / kEmuPerPoint;
    member.top = top + (LocalChild(own, "off").attribute("y").as_double() - childY) * scaleY / kEmuPerPoint;
    member.width = LocalChild(own, "ext").attribute("cx").as_double() * scaleX / kEmuPerPoint;
    member.height = LocalChild(own, "ext").attribute("cy").as_double() * scaleY / kEmuPerPoint;
  }
};

// The members of a group, in the drawing's order: pictures, drawn shapes, charts and the groups
// within it with their own members, each placed by the frames of the groups it lies in. Read
// without recursion: the members of a group deeper than kGroupDepth go into the deepest group.
void ReadGroupMembers(const pugi::xml_node& group, ImagePictures& images,
                      const std::map<std::string, std::string>& targets, GroupShape& shape) {
  struct Pending {
    pugi::xml_node node;
    ChildFrame frame;
    ShapeList* into;
    int depth;
  };
  std::vector<Pending> pending{{group, ChildFrame(group, shape), &shape.members, 1}};
  while (!pending.empty()) {
    const Pending at = pending.back();
    pending.pop_back();
    for (pugi::xml_node child : at.node.children()) {
      const std::string kind = LocalName(child);
      const pugi::xml_node own = MemberFrame(child);
      if (!own) continue;
      if (kind == "grpSp") {
        auto inner = std::make_shared<GroupShape>();
        inner->name = LocalChild(LocalChild(child, "nvGrpSpPr"), "cNvPr").attribute("name").value();
        at.frame.Place(own, *inner);
        if (at.depth >= kGroupDepth) {
          pending.push_back({child, ChildFrame(child, *inner), at.into, at.depth});
          continue;
        }
        pending.push_back({child, ChildFrame(child, *inner), &inner->members, at.depth + 1});
        at.into->push_back(std::move(inner));
        continue;
      }
      std::shared_ptr<Shape> member;
      if (kind == "pic") {
        member = PictureOf(child, images, targets);
      } else if (kind == "graphicFrame") {
        auto chart = std::make_shared<ChartObject>();
        chart->name = LocalChild(LocalChild(child, "nvGraphicFramePr"), "cNvPr").attribute("name").value();
        member = std::move(chart);
      } else {
        member = DrawnShapeOf(child);
      }
      if (member == nullptr) continue;
      at.frame.Place(own, *member);
      at.into->push_back(std::move(member));
    }
  }
}

// Links a chart or group read from an anchor to that anchor among those the sheet carries,
// searched from next on (both keep the order of the drawing part); false when the sheet carries no
// such anchor (its chart was left out).
bool LinkToCarried(const pugi::xml_node& anchor, const std::shared_ptr<const CarriedSheet>& carried,
                   std::size_t& next, const Shape& shape, CarriedAnchorLink& link) {
  if (carried == nullptr) return false;
  const std::string xml = ElementXml(anchor, anchor.parent());
  for (std::size_t i = next; i < carried->drawingAnchors.size(); ++i) {
    if (carried->drawingAnchors[i] != xml) continue;
    link = {carried, i, shape.left, shape.top, shape.width, shape.height};
    next = i + 1;
    return true;
  }
  return false;
}

// The references of a chart's series, from its part among those the sheet carries.
void ReadChartSeries(const pugi::xml_node& frame, const CarriedSheet* carried, ChartObject& chart) {
  if (carried == nullptr) return;
  const std::string id =
      PrefixedAttribute(LocalChild(LocalChild(LocalChild(frame, "graphic"), "graphicData"), "chart"), "id");
  for (const CarriedRelationship& rel : carried->drawingRelationships) {
    if (rel.id != id || rel.external) continue;
    if (auto part = carried->parts.find(rel.target); part != carried->parts.end()) {
      chart.seriesPart = rel.target;
      chart.seriesFormulas = chart.readSeriesFormulas = ChartFormulas(part->second->bytes);
    }
    return;
  }
}

}  // namespace

bool ReadPictures(const std::string& drawingXml, const ImageBytes& imageBytes, Worksheet& sheet,
                  const std::shared_ptr<const CarriedSheet>& carried, const std::map<std::string, std::string>& targets) {
  pugi::xml_document doc;
  if (drawingXml.empty()) return true;
  if (!doc.load_buffer(drawingXml.data(), drawingXml.size())) return false;
  ImagePictures images(imageBytes);
  std::size_t nextCarried = 0;
  for (pugi::xml_node anchor : doc.first_child().children()) {
    // Embedded charts and groups come as shapes of their kind with their name, place and size; the
    // drawing part keeps them for the file.
    if (pugi::xml_node frame = LocalChild(anchor, "graphicFrame")) {
      if (!HeldAsShape(anchor)) continue;
      auto chart = std::make_shared<ChartObject>();
      chart->name = LocalChild(LocalChild(frame, "nvGraphicFramePr"), "cNvPr").attribute("name").value();
      PlaceByAnchor(sheet, anchor, LocalChild(LocalChild(frame, "xfrm"), "ext"), *chart);
      // A chart whose part is gone is no chart of the sheet.
      if (!LinkToCarried(anchor, carried, nextCarried, *chart, chart->carriedAnchor) && carried) continue;
      ReadChartSeries(frame, carried.get(), *chart);
      sheet.Shapes().push_back(std::move(chart));
      continue;
    }
    if (pugi::xml_node group = LocalChild(anchor, "grpSp")) {
      auto shape = std::make_shared<GroupShape>();
      shape->name = LocalChild(LocalChild(group, "nvGrpSpPr"), "cNvPr").attribute("name").value();
      PlaceByAnchor(sheet, anchor, LocalChild(LocalChild(LocalChild(group, "grpSpPr"), "xfrm"), "ext"), *shape);
      ReadGroupMembers(group, images, targets, *shape);
      LinkToCarried(anchor, carried, nextCarried, *shape, shape->carriedAnchor);
      sheet.Shapes().push_back(std::move(shape));
      continue;
    }
    // A shape a person drew, held as a shape of the sheet: the drawing keeps it for the file.
    if (pugi::xml_node node = DrawnShapeNode(anchor)) {
      std::shared_ptr<DrawnShape> drawn = DrawnShapeOf(node);
      PlaceByAnchor(sheet, anchor, LocalChild(LocalChild(LocalChild(node, "spPr"), "xfrm"), "ext"), *drawn);
      LinkToCarried(anchor, carried, nextCarried, *drawn, drawn->carriedAnchor);
      sheet.Shapes().push_back(std::move(drawn));
      continue;
    }
    pugi::xml_node pic = LocalChild(anchor, "pic");
    if (!pic) continue;
    std::shared_ptr<Picture> p = PictureOf(pic, images, targets);
    if (p == nullptr) continue;
    PlaceByAnchor(sheet, anchor, LocalChild(LocalChild(LocalChild(pic, "spPr"), "xfrm"), "ext"), *p);
    sheet.Shapes().push_back(std::move(p));
  }
  return true;
}

}  // namespace xl::xlsx
