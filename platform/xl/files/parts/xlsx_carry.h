// Carrying what the model does not hold through a package: reading the parts, relationships and
// elements a workbook carries (platform/xl/model/carried_parts.h), and putting them into the package the
// writer made.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xl/model/carried_parts.h"

namespace pugi {
class xml_document;
class xml_node;
}

namespace xl {
class Picture;
class Shape;
class Workbook;
class Worksheet;
struct ListObjectData;
}

namespace xl::xlsx {

class ContentTypes;
class HeldParts;
class ZipPackage;

// Every relationship of a part, external ones too; internal targets resolved to part names.
std::vector<CarriedRelationship> ReadCarriedRelationships(const ZipPackage& zip, const std::string& part);

// The relationships file of a part: "xl/worksheets/sheet1.xml" → "xl/worksheets/_rels/sheet1.xml.rels".
std::string RelationshipsPart(const std::string& part);
// Whether the package holds the relationships of a part ("": of the package) but they cannot be
// read, or are no well-formed XML: the part's references lead nowhere.
bool RelationshipsDamaged(const ZipPackage& zip, const std::string& part);

// Reads a sheet's drawing part into xml ("" when the package lacks it). False, with the part (and
// its relationships where they are the damage) left out in held, when it cannot be read, is no
// well-formed XML or its relationships are damaged: the sheet opens without its drawing.
bool ReadDrawing(const ZipPackage& zip, const std::string& part, std::string& xml, HeldParts& held);

// An element as self-contained XML: the namespace declarations of the part's root it lacks are put
// on it.
std::string ElementXml(const pugi::xml_node& element, const pugi::xml_node& root);

// Whether XML names one of the ids as an attribute value (a relationship it uses).
bool RefersToAny(const std::string& xml, const std::set<std::string>& ids);

// Reads what the workbook part and the package carry: elements and settings of the workbook part,
// the parts reached from the workbook's and the package's relationships that the model does not
// write itself, and the theme. A part the package holds that cannot be read is left out with what
// depends on it alone, and named in held (see xlsx_carry_read.cpp). False with the part in refused
// when the workbook cannot do without it (a link missing from the list of links).
// held reads the parts that are not XML once for the whole workbook and bounds them, and keeps
// every part carried, so that a part two sheets carry is read once.
bool ReadCarriedBook(const ZipPackage& zip, const ContentTypes& types, const std::string& mainPart,
                     const pugi::xml_node& workbook, CarriedBook& book, std::string& refused, HeldParts& held);

// Reads what a sheet part's relationships reach that the model does not hold (tables, pivot
// tables, charts and shapes of its drawing, …) into carried, whose elements the sheet reader filled.
// Parts that are missing are dropped with the relationships and elements that use them alone, and
// so are parts that cannot be read, named in held; false with the part in refused when the sheet
// cannot do without one.
bool ReadCarriedSheet(const ZipPackage& zip, const ContentTypes& types, const std::string& sheetPart,
                      const CarriedParts& bookParts, CarriedSheet& carried, std::string& refused, HeldParts& held);

// Takes the hyperlinks, the autofilter and the tables out of the elements a sheet carries into the
// sheet's model. A table whose part the package holds but that cannot be read as a table is left
// out, named in held.
void ReadSheetObjects(const ZipPackage& zip, const std::string& sheetPart, CarriedSheet& carried, Worksheet& sheet,
                      HeldParts& held);
// The part of a table as the model holds it, under a name and id of the written workbook, its
// columns named columnNames (one for each column of its range).
std::string TablePartXml(const ListObjectData& table, const std::string& name, long id,
                         const std::vector<std::string>& columnNames);

// Whether a sheet relationship's type (its last segment) is of a kind the model keeps as a chart
// sheet, carried whole in its place: chart, dialog and macro sheets.
bool IsCarriedSheetKind(const std::string& type);

// Reads a chart sheet: its part and what it reaches. False when it cannot be read whole: it is left
// out (and named in held when the package holds what could not be read).
bool ReadCarriedChartSheet(const ZipPackage& zip, const ContentTypes& types, const std::string& part,
                           const CarriedParts& bookParts, CarriedSheet& carried, HeldParts& held);

// The formulas of a chart part (the references of its series, c:f, in the order of the part), and
// the part with them replaced in that order; the part as it was when it holds another count of them.
std::vector<std::string> ChartFormulas(const std::string& chartXml);
std::string WithChartFormulas(const std::string& chartXml, const std::vector<std::string>& formulas);

// Whether a drawing anchor holds what the sheet has as a shape of its own: an embedded chart, a
// group or a drawn shape.
bool HeldAsShape(const pugi::xml_node& anchor);
// The drawn shape (sp or cxnSp) an anchor holds; none for another object, and for the stand-in of
// a form control (a shape marked with the control's legacy id), which the sheet holds otherwise.
pugi::xml_node DrawnShapeNode(const pugi::xml_node& anchor);
// Whether a shape linked to a carried drawing anchor has left the place or size it was read with.
bool MovedSinceRead(const Shape& shape);
// Moves a carried drawing anchor, and the frame of the chart, group or drawn shape it holds, to
// the shape's place and size on the sheet.
void PlaceDrawingAnchor(pugi::xml_node anchor, const Worksheet& sheet, const Shape& shape);

// The target of a relationship from one part to another, relative to the first one's folder.
std::string RelativeTarget(const std::string& from, const std::string& to);
// A carried element parsed into doc, its relationship ids renamed as ids says; false when it uses
// one of the lost ids.
bool ParseCarriedElement(const std::string& xml, const std::map<std::string, std::string>& ids,
                         const std::set<std::string>& lost, pugi::xml_document& doc);

// Puts an element into a worksheet part where the schema orders it (an mc:AlternateContent where
// the element it wraps goes); one of a name the part has already goes only when it is an extension
// list, whose entries join the existing one.
void InsertSheetElement(pugi::xml_node root, const pugi::xml_node& element);

// A relationships part being added to (xlsx_relationships_doc.h).
class RelationshipsDoc;

// Puts what a workbook carries into the package the writer made.
class CarryWriter {
 public:
  // package: the writer's package, whose worksheet parts are numbered in the order of the
  // workbook's worksheets; contentTypes: its [Content_Types].xml as the writer will leave it. A
  // workbook written without macros (fileFormat 51 or 54) leaves its macro project out.
  CarryWriter(const ZipPackage& package, const Workbook& wb, int fileFormat, std::string contentTypes);
  // The writer's part of worksheet i (from 0) with the elements the sheet carries put in.
  std::string SheetXml(std::size_t i, const std::string& xml);
  // The writer's workbook part with the workbook's carried elements and settings and its chart
  // sheets put in.
  std::string WorkbookXml(const std::string& xml);
  // Every part to add or replace, once SheetXml and WorkbookXml have run.
  std::map<std::string, std::string> TakeParts();

 private:
  struct Scope;
  void WriteCommentDrawing(const Worksheet& ws, const std::string& part);
  // The comments part of a sheet with the texts the writer library took cut short made whole.
  void WriteWholeCommentTexts(const Worksheet& ws, const std::string& part);
  // The sheet's check boxes, option buttons and group boxes, and the shapes of its legacy drawing
  // it carries (xlsx_form_controls_write.cpp).
  void WriteFormControls(const Worksheet& ws, const std::string& part, pugi::xml_node root, RelationshipsDoc& rels,
                         const CarriedSheet& carried, Scope& scope);
  // The first of count blocks of legacy shape numbers no drawing of the package claims yet.
  long ClaimVmlBlocks(long count);
  // The anchors of the sheet's controls in its drawing, each under its control in nodeOf.
  void AddControlAnchors(pugi::xml_node wsDr, const Worksheet& ws, std::map<const Shape*, pugi::xml_node>& nodeOf);
  void WriteSheetObjects(const Worksheet& ws, const std::string& part, pugi::xml_node root,
                         RelationshipsDoc& rels);
  void WriteDrawing(const Worksheet& ws, const std::string& part, pugi::xml_node root, RelationshipsDoc& rels,
                    const CarriedSheet& carried, Scope& scope);
  pugi::xml_node AddUndecodedPicture(pugi::xml_node wsDr, const Worksheet& ws, const Picture& picture,
                                     const std::string& drawingPart, RelationshipsDoc& drawingRels);
  std::string Claim(const std::string& wanted);
  std::string BookName(const std::string& part) const;
  std::string EmitPart(const std::string& name, Scope& scope);
  // Adds carried relationships of fromPart to its relationships doc under ids of the doc's own (ids:
  // old → new), their parts emitted; the ids of those whose parts cannot go in lost.
  void EmitRelationships(const std::vector<CarriedRelationship>& carried, const std::string& fromPart, Scope& scope,
                         RelationshipsDoc& doc, std::map<std::string, std::string>& ids, std::set<std::string>& lost);
  void AddContentType(const std::string& part, const std::string& type);
  std::string Existing(const std::string& part);

  const ZipPackage& package_;
  const Workbook& wb_;
  int fileFormat_;
  // Part names compare without regard to letter case: no two parts may differ in it alone.
  struct NameLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  std::set<std::string, NameLess> used_;
  std::map<std::string, std::string> bookNames_;
  std::map<std::string, std::string> parts_;
  std::string typesXml_;
  long nextTableId_ = 0;
  std::set<std::string> tableNames_;
  std::vector<std::pair<std::string, std::string>> typeOverrides_;
  // The part of each undecoded picture's image (its bytes, held by the workbook being written), and
  // the relationship of a drawing that names it ("drawing part\nimage part").
  std::map<std::string_view, std::string> undecodedMedia_;
  std::map<std::string, std::string> imageIds_;
  long nextVmlBlock_ = 0;  // 0 until the package's legacy drawings were looked at
  long nextControlProperties_ = 1;  // the number the next control's properties part asks for
  std::map<const Shape*, long> controlNumbers_;  // each control's legacy shape number
};

}  // namespace xl::xlsx
