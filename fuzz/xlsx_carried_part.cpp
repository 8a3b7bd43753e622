// A workbook whose sheet carries a chart (its drawing anchor and part) and a table, the chart
// part's bytes arbitrary: written and read back, a part that is no well-formed XML is left out with
// its anchor and named, the rest kept; a well-formed one is kept and nothing is named. The writer
// sends every XML part out with the bytes that are no UTF-8 as U+FFFD, so a part that is ill-formed
// only by them is kept.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/workbook_round_trip.h"
#include "platform/xl/files/package/xlsx_xml_stream.h"
#include "platform/xl/files/parts/xlsx_io.h"
#include "platform/xl/files/parts/xlsx_write.h"
#include "platform/xl/model/chart_object.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"

namespace {

constexpr const char* kAnchor =
    "<xdr:twoCellAnchor xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<xdr:from><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>"
    "<xdr:to><xdr:col>9</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>15</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>"
    "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" name=\"Chart 1\"/>"
    "<xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/>"
    "</xdr:xfrm><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
    "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rId1\"/>"
    "</a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:twoCellAnchor>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  xl::Workbook made;
  auto ws = std::make_shared<xl::Worksheet>(made.StyleTablePtr());
  ws->SetNameUnchecked("Data");
  made.AppendSheet(ws);
  for (long r = 1; r <= 5; ++r) ws->Store().SetValue(r, 1, static_cast<double>(r));
  xl::ListObjectData table;
  table.name = "Sales";
  table.range = xl::Area{1, 1, 5, 1};
  ws->ListObjectList().push_back(table);
  auto carried = std::make_shared<xl::CarriedSheet>();
  carried->sourceName = "Data";
  carried->drawingAnchors.push_back(kAnchor);
  carried->drawingRelationships.push_back(
      {"rId1", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart", "xl/charts/chart1.xml", false});
  auto chart = std::make_shared<xl::CarriedPart>();
  chart->contentType = "application/vnd.openxmlformats-officedocument.drawingml.chart+xml";
  chart->bytes = std::string(qorfuzz::Bytes(data, size));
  carried->parts["xl/charts/chart1.xml"] = chart;
  ws->SetCarried(carried);
  // The sheet holds the chart as a shape: a carried chart no shape holds was deleted.
  auto shape = std::make_shared<xl::ChartObject>();
  shape->name = "Chart 1";
  shape->carriedAnchor.sheet = carried;
  ws->Shapes().push_back(shape);

  const std::filesystem::path file = qorfuzz::ScratchFolder() / "carried.xlsx";
  std::string error;
  if (!xl::WriteXlsx(made, file, 51, error)) qorfuzz::Broken("a workbook with a carried part cannot be written: " + error);
  xl::Workbook wb;
  if (!xl::ReadXlsx(file, wb, error)) qorfuzz::Broken("a carried part stopped the workbook from opening: " + error);
  if (wb.WorksheetAt(1).ListObjectList().size() != 1) qorfuzz::Broken("a damaged chart took the table along");
  std::string sent = chart->bytes;
  xl::xlsx::MakeWellFormedUtf8(sent);
  const bool kept = xl::xlsx::WellFormedXml(sent);
  if (kept != wb.PartsLeftOut().empty()) qorfuzz::Broken("a chart left out is not named, or a sound one is");
  if (kept != !wb.WorksheetAt(1).Shapes().empty()) qorfuzz::Broken("a chart left out kept its anchor, or a sound one lost it");
  qorfuzz::CheckReadWorkbook(wb);
  return 0;
}
