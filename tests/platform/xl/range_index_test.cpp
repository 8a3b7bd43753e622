// Exact lookups and criteria read long ranges through indexes of their values: what they give is
// what reading every cell gives (first matches, kinds never equal across, texts without regard to
// case, errors, blanks), and an index follows every change of its cells between calculations:
// values typed or cleared, formulas of the range whose results change, rows inserted or deleted,
// cells shifted, sheets renamed, deleted and copied.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/vb/variant.h"
#include "platform/xl/formula/formula.h"
#include "platform/xl/formula/formula_value.h"
#include "platform/xl/formula/range_index.h"
#include "platform/xl/formula/recalculation.h"
#include "platform/xl/model/constants.h"
#include "platform/xl/model/range.h"
#include "platform/xl/model/workbook.h"
#include "platform/xl/model/worksheet.h"
#include "tests/platform/xl/model_fixture.h"

namespace {

using xl::Worksheet;

class RangeIndexTest : public xltest::HostTest {
 protected:
  void TearDown() override { xl::formula::RangeIndexesInUse() = true; }

  // Each formula twice, in columns A and B of the report below those it has: every range is asked
  // for more than once.
  static void Report(Worksheet& report, const std::vector<std::string>& formulas) {
    long row = 1;
    while (report.Store().Formula(row, 1)) ++row;
    for (const std::string& f : formulas) {
      for (long col : {1L, 2L}) report.Cells(row, col).SetFormula(vb::Variant(f));
      ++row;
    }
  }

  // The values of the report's formulas, as the calculation leaves them.
  static std::vector<vb::Variant> Values(Worksheet& report) {
    std::vector<vb::Variant> out;
    std::vector<std::pair<long, long>> cells;
    report.Store().ForEachFormula([&](long row, long col, const std::string&) { cells.emplace_back(row, col); });
    for (const auto& [row, col] : cells) out.push_back(report.Cells(row, col).Value());
    return out;
  }

  // Compares the report's values, calculated with the indexes, with those every formula gives
  // reading every cell of its ranges.
  void ExpectAsScanned(Worksheet& report, const std::string& what) {
    const std::vector<vb::Variant> indexed = Values(report);
    xl::formula::RangeIndexesInUse() = false;
    wb->CalculateFull();
    const std::vector<vb::Variant> scanned = Values(report);
    xl::formula::RangeIndexesInUse() = true;
    ASSERT_EQ(indexed.size(), scanned.size());
    std::vector<std::string> formulas;
    report.Store().ForEachFormula([&](long, long, const std::string& f) { formulas.push_back(f); });
    for (std::size_t i = 0; i < indexed.size(); ++i)
      EXPECT_EQ(Shown(indexed[i]), Shown(scanned[i])) << what << ": " << formulas[i];
  }

  // A value with its kind, as a failure shows it.
  static std::string Shown(const vb::Variant& v) {
    if (v.IsError()) return "error " + xl::ErrorLiteral(v.AsErrorCode());
    return std::string(v.IsString() ? "text " : v.IsBool() ? "logical " : v.IsEmpty() ? "empty " : "number ") +
           xl::formula::ToText(v);
  }

  std::size_t Indexes() const {
    const xl::formula::RangeIndexes* indexes = xl::formula::IndexesOf(*wb);
    return indexes ? indexes->Count() : 0;
  }
};

TEST_F(RangeIndexTest, IndexedLookupsAndCriteriaGiveWhatReadingEveryCellGives) {
  Worksheet& data = Sheet();
  data.SetName("Data");
  // Headings, then 300 records whose keys mix every kind: texts in two cases, duplicates, numbers,
  // texts that read as numbers, logical values, errors, blanks, dates, 0 and texts that other
  // orders of letters take as equal (ß and SS, composed and decomposed accents, ligatures, wide
  // letters, dotted and dotless i, a zero-width space).
  const char* tricky[] = {"straße", "STRASSE", "é", "e\xcc\x81", "\xef\xac\x81", "fi", "\xef\xbc\xa1", "a",
                          "\xc4\xb0", "\xc4\xb1", "i", "a\u200bb", "ab", ""};
  const char* headings[] = {"Key", "Val", "Amt", "Region"};
  const char* regions[] = {"East", "West", "north", "South"};
  for (long c = 1; c <= 4; ++c) data.Cells(1, c).SetValue(vb::Variant(headings[c - 1]));
  for (long r = 2; r <= 301; ++r) {
    vb::Variant key;
    switch (r % 10) {
      case 0: key = vb::Variant((r % 20 ? "key" : "KEY") + std::to_string(r)); break;
      case 1: key = vb::Variant(static_cast<double>(r)); break;
      case 2: key = vb::Variant(std::to_string(r)); break;
      case 3: key = vb::Variant(r % 20 == 3); break;
      case 4: key = vb::Variant::Error(xl::kErrNA); break;
      case 5: break;
      case 6: key = vb::Variant(r % 20 == 6 ? "dup" : "DUP"); break;
      case 7: key = vb::Variant::Date(45000.0 + r); break;
      case 8: key = vb::Variant(tricky[(r / 10) % 14]); break;
      default: key = vb::Variant(r % 20 == 9 ? 0.0 : -1.0 * r); break;
    }
    data.Cells(r, 1).SetValue(key);
    data.Cells(r, 2).SetValue(vb::Variant(r * 1.5));
    data.Cells(r, 3).SetValue(vb::Variant(static_cast<double>(r % 37)));
    data.Cells(r, 4).SetValue(vb::Variant(regions[r % 4]));
  }
  // A line across: row 400 names, row 401 values.
  for (long c = 1; c <= 100; ++c) {
    data.Cells(400, c).SetValue(c % 3 ? vb::Variant("h" + std::to_string(c)) : vb::Variant(static_cast<double>(c)));
    data.Cells(401, c).SetValue(vb::Variant(c * 2.0));
  }
  Worksheet& report = wb->AddWorksheet(nullptr, &data);
  report.SetName("Report");
  for (std::size_t i = 0; i < std::size(tricky); ++i)
    report.Cells(static_cast<long>(i) + 1, 26).SetValue(vb::Variant(tricky[i]));
  report.Range("X1").SetValue(vb::Variant("Region"));
  report.Range("X2").SetValue(vb::Variant("=East"));
  report.Range("Y1").SetValue(vb::Variant("Key"));
  report.Range("Y2").SetValue(vb::Variant(31.0));
  report.Range("Y3").SetValue(vb::Variant("=dup"));
  std::vector<std::string> formulas = {
      "=VLOOKUP(\"KEY20\",Data!A:B,2,0)",        "=VLOOKUP(\"key30\",Data!$A$1:$B$301,2,FALSE)",
      "=VLOOKUP(31,Data!A:B,2,0)",                "=VLOOKUP(\"32\",Data!A:B,2,0)",
      "=VLOOKUP(32,Data!A:B,2,0)",                "=VLOOKUP(TRUE,Data!A:B,2,0)",
      "=VLOOKUP(FALSE,Data!A:B,2,0)",             "=VLOOKUP(\"Dup\",Data!A:B,2,0)",
      "=VLOOKUP(Z30,Data!A:B,2,0)",               "=VLOOKUP(0,Data!A:B,2,0)",
      "=VLOOKUP(-39,Data!A:B,2,0)",               "=VLOOKUP(\"k*\",Data!A:B,2,0)",
      "=VLOOKUP(\"missing\",Data!A:B,2,0)",       "=VLOOKUP(DATE(2023,3,23),Data!A:B,2,0)",
      "=VLOOKUP(45017,Data!A:B,2,0)",             "=VLOOKUP(\"#N/A\",Data!A:B,2,0)",
      "=HLOOKUP(\"H5\",Data!$A$400:$CV$401,2,0)", "=HLOOKUP(6,Data!$A$400:$CV$401,2,FALSE)",
      "=MATCH(\"dup\",Data!A:A,0)",               "=MATCH(41,Data!$A$1:$A$301,0)",
      "=INDEX(Data!B:B,MATCH(\"key60\",Data!A:A,0))", "=XMATCH(\"dup\",Data!A:A,0,-1)",
      "=XMATCH(\"DUP\",Data!A:A)",                "=XLOOKUP(\"dup\",Data!A:A,Data!B:B,\"none\",0,-1)",
      "=XLOOKUP(51,Data!A:A,Data!B:B,,-1)",       "=XLOOKUP(52,Data!A:A,Data!B:B,,-1)",
      "=XLOOKUP(52,Data!A:A,Data!B:B,,1)",        "=XLOOKUP(\"d?p\",Data!A:A,Data!B:B,,2)",
      "=XLOOKUP(\"dup\",Data!A:A,Data!B:B,,2,-1)", "=COUNTIF(Data!A:A,12)",
      "=COUNTIF(Data!A:A,\"12\")",                "=COUNTIF(Data!A:A,\"dup\")",
      "=COUNTIF(Data!A:A,TRUE)",                  "=COUNTIF(Data!A:A,\"#N/A\")",
      "=COUNTIF(Data!A:A,\"=key40\")",            "=COUNTIF(Data!A:A,\"d*\")",
      "=COUNTIF(Data!A:A,\">100\")",              "=COUNTIF(Data!A:A,\"\")",
      "=COUNTIF(Data!A:A,0)",                     "=COUNTIF(Data!A1:A301,Z10)",
      "=SUMIF(Data!D:D,\"east\",Data!C:C)",       "=SUMIF(Data!A:A,\"dup\",Data!B:B)",
      "=SUMIFS(Data!C:C,Data!D:D,\"East\",Data!A:A,\"dup\")",
      "=COUNTIFS(Data!D:D,\"West\",Data!A:A,21)", "=AVERAGEIFS(Data!C:C,Data!D:D,\"North\")",
      "=MAXIFS(Data!C:C,Data!D:D,\"South\",Data!A:A,\"<>dup\")",
      "=MINIFS(Data!C:C,Data!D:D,\"East\")",      "=AVERAGEIF(Data!D:D,\"West\",Data!C:C)",
      "=DSUM(Data!$A$1:$D$301,\"Amt\",X1:X2)",    "=DCOUNT(Data!$A$1:$D$301,\"Amt\",Y1:Y2)",
      "=DSUM(Data!$A$1:$D$301,\"Val\",Y1:Y3)",    "=DGET(Data!$A$1:$D$301,\"Amt\",Y1:Y2)",
  };
  for (std::size_t i = 0; i < std::size(tricky); ++i) {
    formulas.push_back("=MATCH(Z" + std::to_string(i + 1) + ",Data!A:A,0)");
    formulas.push_back("=COUNTIF(Data!A:A,Z" + std::to_string(i + 1) + ")");
  }
  Report(report, formulas);
  wb->Calculate();
  EXPECT_GT(Indexes(), 0u);
  EXPECT_EQ(report.Range("A1").Value(), vb::Variant(30.0));  // KEY20 in row 20
  EXPECT_EQ(report.Range("A19").Value(), vb::Variant(6.0));  // the first "dup", whatever its case
  ExpectAsScanned(report, "indexed");
}

// A workbook of four sheets: Front (blank), Data and Other with keys in A2:A301 (Other's in the
// opposite order, its values in B the negatives of Data's), and Report looking both up. Data and
// Other are made alike, so that their columns' stamps agree.
class IndexedChangeTest : public RangeIndexTest {
 protected:
  void Build() {
    wb = &app.Workbooks().Add();
    front = &wb->WorksheetAt(1);
    front->SetName("Front");
    data = &wb->AddWorksheet(nullptr, front);
    data->SetName("Data");
    other = &wb->AddWorksheet(nullptr, data);
    other->SetName("Other");
    report = &wb->AddWorksheet(nullptr, other);
    report->SetName("Report");
    auto key = [](long r) { return r % 5 ? vb::Variant("k" + std::to_string(r)) : vb::Variant(static_cast<double>(r)); };
    for (Worksheet* ws : {data, other}) {
      for (long r = 2; r <= 301; ++r) {
        ws->Cells(r, 1).SetValue(key(ws == data ? r : 303 - r));
        ws->Cells(r, 2).SetValue(vb::Variant(ws == data ? r * 1.0 : -r * 1.0));
      }
    }
    Report(*report, Formulas("Data"));
    Report(*report, Formulas("Other"));
    wb->Calculate();
  }
  static std::vector<std::string> Formulas(const std::string& sheet) {
    return {"=VLOOKUP(\"k51\"," + sheet + "!A:B,2,0)",     "=MATCH(\"k71\"," + sheet + "!A:A,0)",
            "=XLOOKUP(60," + sheet + "!A:A," + sheet + "!B:B)", "=COUNTIF(" + sheet + "!A:A,\"k7\")",
            "=SUMIFS(" + sheet + "!B:B," + sheet + "!A:A,\"k88\")", "=MATCH(\"k2\"," + sheet + "!$A$1:$A$301,0)"};
  }
  Worksheet *front = nullptr, *data = nullptr, *other = nullptr, *report = nullptr;
};

TEST_F(IndexedChangeTest, IndexesFollowEveryChangeOfTheirCells) {
  struct Case {
    const char* what;
    std::function<void()> edit;
  };
  const std::vector<Case> cases = {
      {"a value typed into the range", [&] { data->Range("A30").SetValue(vb::Variant("k71")); }},
      {"a cell of the range cleared", [&] { data->Range("A51").ClearContents(); }},
      {"values assigned to the range at once",
       [&] {
         vb::Variant values = data->Range("A70:A72").Value();
         data->Range("A20:A22").SetValue(values);
       }},
      {"a formula of the range whose result changes",
       [&] {
         data->Range("Z1").SetValue(vb::Variant("x"));
         data->Range("A40").SetFormula(vb::Variant("=Z1"));
         wb->Calculate();
         data->Range("Z1").SetValue(vb::Variant("k7"));
       }},
      {"rows inserted above the keys", [&] { data->Rows("10:12").Insert(); }},
      {"a row deleted", [&] { data->Rows(5).Delete(); }},
      {"cells of the column shifted up", [&] { data->Range("A3:A4").Delete(xl::xlShiftUp); }},
      {"sheets renamed, another taking the old name",
       [&] {
         data->SetName("Old");
         other->SetName("Data");
         Report(*report, Formulas("Data"));  // now Other's cells
       }},
      {"a sheet before them deleted",
       [&] {
         app.SetDisplayAlerts(false);
         front->Delete();
         data->Range("B51").SetValue(vb::Variant(5.0));
       }},
      {"a copy of the sheet and the sheet changed alike",
       [&] {
         data->Copy(nullptr, data);
         Worksheet& copy = wb->WorksheetAt(data->Index() + 1);
         Report(*report, Formulas("'" + copy.Name() + "'"));
         wb->Calculate();
         copy.Range("A31").SetValue(vb::Variant("k51"));
         data->Range("A32").SetValue(vb::Variant("k71"));
       }},
  };
  for (const Case& c : cases) {
    Build();
    wb->Calculate();
    ASSERT_GT(Indexes(), 0u) << c.what;
    c.edit();
    wb->Calculate();
    ExpectAsScanned(*report, c.what);
  }
}

// Equal values typed, moved and cleared one cell at a time, the index kept through every edit: after
// each, the answers it gives are those of reading every cell. Each run starts from 7 in the cells
// given and takes its edits in turn (the first and last of the equal values, one between them, one
// before the first and one after the last).
TEST_F(IndexedChangeTest, EqualValuesFollowEveryEditInTurn) {
  struct Run {
    const char* what;
    std::vector<const char*> sevens;
    std::vector<std::pair<const char*, double>> edits;  // 0: the cell cleared
  };
  const Run runs[] = {
      {"the last taken, one after it, the first taken", {"A1", "A2"}, {{"A2", 8}, {"A5", 7}, {"A1", 9}}},
      {"one between taken and given back, the first and last taken, one after them",
       {"A1", "A3", "A5"}, {{"A3", 0}, {"A2", 7}, {"A1", 8}, {"A5", 9}, {"A4", 7}, {"A2", 0}}},
      {"one before the first, the last taken, one after it", {"A10"}, {{"A3", 7}, {"A10", 1}, {"A20", 7}, {"A3", 0}}},
  };
  for (const Run& r : runs) {
    wb = &app.Workbooks().Add();
    Worksheet& sheet = wb->WorksheetAt(1);
    for (const char* cell : r.sevens) sheet.Range(cell).SetValue(vb::Variant(7.0));
    Worksheet& sums = wb->AddWorksheet(nullptr, &sheet);
    Report(sums, {"=COUNTIF(Sheet1!$A$1:$A$2000,7)", "=MATCH(7,Sheet1!$A$1:$A$2000,0)",
                  "=XLOOKUP(7,Sheet1!$A$1:$A$2000,Sheet1!$A$1:$A$2000,\"none\",0,-1)"});
    wb->Calculate();
    ASSERT_GT(Indexes(), 0u) << r.what;
    std::string done = r.what;
    for (const auto& [cell, value] : r.edits) {
      if (value) sheet.Range(cell).SetValue(vb::Variant(value));
      else sheet.Range(cell).ClearContents();
      done += std::string(", then ") + cell + (value ? " " + xl::formula::ToText(vb::Variant(value)) : " cleared");
      wb->Calculate();
      EXPECT_GT(Indexes(), 0u) << done;
      ExpectAsScanned(sums, done);
    }
  }
}

}  // namespace

namespace {

// A column of keys read through an index: numbers 40, 80, … 2000, texts of digits that read as
// numbers absent as numbers ("15", "55", …), other texts, and the row numbers beside them. The report
// first reads the column often enough that its index pays; the formulas under test come after, and
// read the index.
class IndexedKeysTest : public RangeIndexTest {
 protected:
  void SetUp() override {
    RangeIndexTest::SetUp();
    data = &Sheet();
    data->SetName("Data");
    for (long r = 1; r <= 200; ++r) {
      vb::Variant key;
      switch (r % 4) {
        case 0: key = vb::Variant(static_cast<double>(r * 10)); break;     // 40, 80, …
        case 1: key = vb::Variant(std::to_string(r * 10 + 5)); break;      // "15", "55", … "1975"
        case 2: key = vb::Variant("k" + std::to_string(1000 + r)); break;  // k1002, k1006, …
        default: key = vb::Variant(r % 8 == 3 ? "15" : "x"); break;        // 25 more "15", and "x"
      }
      // Put into the cells as they are: texts of digits stay texts, as a file gives them.
      data->Store().SetValue(r, 1, key);
      data->Cells(r, 2).SetValue(vb::Variant(static_cast<double>(r)));
    }
    report = &wb->AddWorksheet(nullptr, data);
    report->SetName("Report");
    Report(*report, std::vector<std::string>(6, "=COUNTIF(Data!$A$1:$A$200,\"x\")"));
    wb->CalculateFull();
    EXPECT_GT(Indexes(), 0u);
  }
  // Each case's formula in the report's columns A and B, calculated, with the value the spreadsheet
  // program gives; then the whole report as reading every cell gives it.
  void Expect(const std::vector<std::pair<std::string, vb::Variant>>& cases, const std::string& what) {
    const long first = 7;
    std::vector<std::string> formulas;
    for (const auto& c : cases) formulas.push_back(c.first);
    Report(*report, formulas);
    wb->Calculate();
    for (std::size_t i = 0; i < cases.size(); ++i)
      for (long col : {1L, 2L})
        EXPECT_EQ(Shown(report->Cells(first + static_cast<long>(i), col).Value()), Shown(cases[i].second))
            << cases[i].first;
    ExpectAsScanned(*report, what);
  }
  Worksheet *data = nullptr, *report = nullptr;
};

TEST_F(IndexedKeysTest, NearestMatchesOfKeysAbsentFromAnIndexedLine) {
  const vb::Variant na = vb::Variant::Error(xl::kErrNA);
  Expect({{"=XLOOKUP(45,Data!$A$1:$A$200,Data!$B$1:$B$200,\"none\",-1)", vb::Variant(4.0)},  // 40
          {"=XLOOKUP(45,Data!$A$1:$A$200,Data!$B$1:$B$200,\"none\",1)", vb::Variant(8.0)},   // 80
          {"=XLOOKUP(45,Data!$A$1:$A$200,Data!$B$1:$B$200,\"none\",-1,-1)", vb::Variant(4.0)},
          {"=XLOOKUP(2005,Data!$A$1:$A$200,Data!$B$1:$B$200,\"none\",1)", vb::Variant("none")},
          {"=XMATCH(1995,Data!$A$1:$A$200,-1)", vb::Variant(196.0)},  // 1960
          {"=XMATCH(1995,Data!$A$1:$A$200,1)", vb::Variant(200.0)},   // 2000
          {"=XMATCH(2005,Data!$A$1:$A$200,1)", na},
          {"=XMATCH(5,Data!$A$1:$A$200,1)", vb::Variant(4.0)},
          {"=XMATCH(5,Data!$A$1:$A$200,-1)", na},
          {"=XLOOKUP(\"k1003\",Data!$A$1:$A$200,Data!$B$1:$B$200,,1)", vb::Variant(6.0)},   // k1006
          {"=XLOOKUP(\"k1003\",Data!$A$1:$A$200,Data!$B$1:$B$200,,-1)", vb::Variant(2.0)},  // k1002
          {"=XLOOKUP(40,Data!$A$1:$A$200,Data!$B$1:$B$200,,-1)", vb::Variant(4.0)}},
         "absent keys");
}

TEST_F(IndexedKeysTest, NumberCriteriaMeetTextsOfDigitsInAnIndexedLine) {
  // The text "15" stands in 26 rows, the number 15 in none.
  Expect({{"=COUNTIF(Data!$A$1:$A$200,15)", vb::Variant(26.0)},
          {"=COUNTIF(Data!$A$1:$A$200,\"15\")", vb::Variant(26.0)},
          {"=COUNTIF(Data!$A$1:$A$200,\"=15\")", vb::Variant(26.0)},
          {"=COUNTIF(Data!$A$1:$A$200,DATE(1900,1,15))", vb::Variant(26.0)},
          {"=SUMIF(Data!$A$1:$A$200,55,Data!$B$1:$B$200)", vb::Variant(5.0)},
          {"=COUNTIFS(Data!$A$1:$A$200,1975,Data!$B$1:$B$200,\">0\")", vb::Variant(1.0)},
          {"=COUNTIF(Data!$A$1:$A$200,45)", vb::Variant(0.0)},
          {"=COUNTIF(Data!$A$1:$A$200,40)", vb::Variant(1.0)}},
         "texts of digits");
}

}  // namespace

namespace {

// Running counts and first occurrences down a column read lines that all start at one cell and grow
// by a row each: they share one index, which grows with them and follows the cells typed into the
// column, and each line reads only its own cells of it.
TEST_F(RangeIndexTest, RunningRangesDownAColumnShareOneIndex) {
  Worksheet& ws = Sheet();
  const long last = 401;
  ws.Range("A1").SetValue(vb::Variant("Key"));
  for (long r = 2; r <= last; ++r) {
    ws.Cells(r, 1).SetValue(r % 5 ? vb::Variant("k" + std::to_string(r * 7 % 300)) : vb::Variant(static_cast<double>(r % 40)));
    const std::string row = std::to_string(r), above = std::to_string(r - 1);
    ws.Cells(r, 2).SetFormula(vb::Variant("=COUNTIF($A$2:A" + row + ",A" + row + ")"));
    ws.Cells(r, 3).SetFormula(vb::Variant("=IFERROR(MATCH(A" + row + ",$A$1:A" + above + ",0),0)"));
  }
  wb->Calculate();
  auto expectOneIndexEachStart = [&](const std::string& what) {
    // One index for the lines from A2, one for those from A1: not one for each formula.
    EXPECT_GT(Indexes(), 0u) << what;
    EXPECT_LE(Indexes(), 2u) << what;
    EXPECT_LT(xl::formula::IndexesOf(*wb)->Bytes(), std::size_t{1} << 20) << what;
  };
  expectOneIndexEachStart("calculated");
  // k9 stands in rows 87 and 387; the number 0 in every 40th row from row 40.
  EXPECT_EQ(ws.Range("B387").Value(), vb::Variant(2.0));
  EXPECT_EQ(ws.Range("C387").Value(), vb::Variant(87.0));
  EXPECT_EQ(ws.Range("B400").Value(), vb::Variant(10.0));
  EXPECT_EQ(ws.Range("C400").Value(), vb::Variant(40.0));
  ExpectAsScanned(ws, "calculated");
  const std::vector<std::pair<const char*, std::function<void()>>> edits = {
      {"a key typed", [&] { ws.Range("A700").SetValue(vb::Variant("k20")); }},
      {"a key cleared", [&] { ws.Range("A320").ClearContents(); }},
      {"a number typed over a text", [&] { ws.Range("A21").SetValue(vb::Variant(21.0)); }},
  };
  for (const auto& [what, edit] : edits) {
    edit();
    wb->Calculate();
    expectOneIndexEachStart(what);
    ExpectAsScanned(ws, what);
  }
}

}  // namespace
