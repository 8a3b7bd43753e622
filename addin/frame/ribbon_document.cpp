/*
 * Builds the customUI XML of the add-in's ribbon tab from a fixed table of groups and from the
 * user's favourites. BuildRibbonDocument walks the table, turns each group's flat rows into nested
 * elements and appends the favourites to the group SampleGroup6 as soon as that group is built.
 * The favourite rows are cleaned first, then read into records, then written as large buttons or
 * as menus of buttons. Callbacks appear in the XML as plain names, which the host later looks up
 * in QORTool. The table is built once and not changed afterwards, and an exception anywhere on the
 * way gives an empty string instead of a partial document.
 */
#include "addin/frame/ribbon_document.h"

#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace qor {
namespace {

using Attributes = std::vector<std::pair<const char*, const char*>>;

// One control of a group: its element, id, the container it lies in (its id; empty: the group
// itself) and its further attributes in document order.
struct ControlRow {
  // The three pointers are expected to be string literals: the row does not own them, and AddGroup
  // reads the first character of id and in without a null check, so "nothing" is written as "" and
  // not as nullptr.
  const char* element;
  // When empty, no id attribute is written and the row is known to later rows by its element name
  // instead.
  const char* id;
  // Must name a row that stands earlier in the same group, because AddGroup looks it up among the
  // rows already built.
  const char* in;
  Attributes attributes;
};

// The order of the rows is the order of the elements in the XML and so the order of the controls
// on the ribbon.
struct GroupLayout {
  const char* id;
  Attributes attributes;
  std::vector<ControlRow> rows;
};

// The host recognises the ribbon markup by this exact namespace, the one introduced with Office
// 2007. It is an identifier and is not fetched.
constexpr const char* kCustomUiNamespace = "http://schemas.microsoft.com/office/2006/01/customui";
// Short names for callbacks used in many rows. The values must be spelled as in the method table
// of QORTool, since nothing checks them at compile time.
constexpr const char* GI = "GetImage";
constexpr const char* MB = "mybuttons";
constexpr const char* TB = "toggleButtons";
constexpr const char* TP = "toggleget_Pressed";
constexpr const char* GV = "groupGetVisible";

// A plain command button.
ControlRow Button(const char* id, const char* in, const char* label) {
  // The shared callback receives only the control and goes by its id, so changing an id here also
  // changes which command and help article are looked up.
  return {"button", id, in, {{"label", label}, {"onAction", MB}}};
}
// A plain command button with a picture.
ControlRow ImageButton(const char* id, const char* in, const char* label) {
  return {"button", id, in, {{"label", label}, {"getImage", GI}, {"onAction", MB}}};
}
// Takes no container on purpose: the ribbon schema allows a size on buttons that lie directly in a
// group, while buttons inside a menu have no such attribute.
ControlRow LargeImageButton(const char* id, const char* label) {
  return {"button", id, "", {{"label", label}, {"size", "large"}, {"getImage", GI}, {"onAction", MB}}};
}
// Inside a menu the title is shown as a heading above the entries that follow.
ControlRow MenuSeparator(const char* id, const char* in, const char* title) {
  return {"menuSeparator", id, in, {{"title", title}}};
}
// A group check box of the menu 分组开关.
ControlRow GroupCheckBox(const char* id, const char* label, const char* screentip) {
  // The container is fixed, so the row of custMenu12 must precede these rows. In the getPressed
  // pair the attribute and the callback happen to have the same name.
  return {"checkBox", id, "custMenu12",
          {{"label", label}, {"getPressed", "getPressed"}, {"onAction", "mychecks"}, {"screentip", screentip}}};
}
// Gives an empty menu; its entries are separate rows further down that name this id as their
// container.
ControlRow LargeImageMenu(const char* id, const char* label) {
  return {"menu", id, "", {{"label", label}, {"size", "large"}, {"getImage", GI}}};
}

// Groups appear on the tab in this order. Within a group a container precedes its content:
// custMenu403 comes before Button4031, which names it. SampleGroup1 has no getVisible, so the menu
// with the group check boxes stays reachable when other groups are hidden. The items Dept51 to
// Dept54 must keep the order of the operations in dropDown1_click, which goes by index: index 1 is
// 查询 in both places. An id must be unique in the whole document, not just in its group.
const std::vector<GroupLayout>& FixedGroups() {
  static const std::vector<GroupLayout> groups = {
      {"SampleGroup1",
       {{"label", "系统"}},
       {
           {"toggleButton", "Button09", "",
            {{"label", "登录网络"}, {"getPressed", TP}, {"size", "large"}, {"getImage", GI}, {"onAction", TB}}},
           ImageButton("Button10", "", "初始设置"),
           {"menu", "custMenu11", "", {{"label", "数据维护"}, {"getImage", GI}}},
           Button("Button12", "custMenu11", "数据还原"),
           Button("Button13", "custMenu11", "数据备份"),
           {"button", "Button14", "custMenu11",
            {{"label", "常规设置"}, {"onAction", MB}, {"screentip", "如杀毒软件禁止，需手动打开设置程序"}}},
           {"menu", "custMenu12", "", {{"label", "分组开关"}, {"getImage", GI}}},
           GroupCheckBox("chk11", "邮件", "选中显示(不选中隐藏)邮件选项卡"),
           GroupCheckBox("chk12", "打印", "选中显示(不选中隐藏)打印选项卡"),
           GroupCheckBox("chk13", "工具", "选中显示(不选中隐藏)工具选项卡"),
           GroupCheckBox("chk17", "操作", "选中显示(不选中隐藏)保存选项卡"),
           GroupCheckBox("chk14", "数据", "选中显示(不选中隐藏)数据选项卡"),
           GroupCheckBox("chk19", "AI工具", "选中显示(不选中隐藏)AI选项卡"),
           GroupCheckBox("chk15", "收藏夹", "选中显示(不选中隐藏)收藏夹选项卡"),
           GroupCheckBox("chk16", "帮助", "选中显示(不选中隐藏)帮助选项卡"),
           {"splitButton", "SplitButton15", "", {{"size", "large"}, {"visible", "true"}}},
           {"toggleButton", "Button15", "SplitButton15",
            {{"label", "看板 "}, {"getPressed", TP}, {"getImage", GI}, {"onAction", TB}}},
           {"menu", "menuinSplitButton151", "SplitButton15",
            {{"visible", "true"}, {"keytip", "K"}, {"itemSize", "large"}}},
           ImageButton("Button161", "menuinSplitButton151", "设置"),
       }},
      {"SampleGroup2",
       {{"getVisible", GV}, {"label", "邮件"}},
       {
           ImageButton("Button211", "", "通讯录"),
           ImageButton("Button212", "", "发件人"),
           ImageButton("Button213", "", "发件箱"),
           LargeImageButton("Button221", "收件人"),
           LargeImageButton("Button222", "附件选择"),
           {"separator", "sepSpace21", "", {}},
           LargeImageButton("Button231", "邮件发送"),
       }},
      {"SampleGroup3",
       {{"getVisible", GV}, {"label", "打印"}},
       {
           Button("Button31", "", "打印指定"),
           Button("Button32", "", "选区打印"),
           Button("Button34", "", "标题打印"),
           {"splitButton", "SplitButton331", "", {{"size", "large"}, {"visible", "true"}}},
           {"toggleButton", "Button333", "SplitButton331",
            {{"label", "批打 "}, {"getPressed", TP}, {"getImage", GI}, {"onAction", TB}}},
           {"menu", "custMenu331", "SplitButton331", {{"visible", "true"}, {"itemSize", "normal"}}},
           MenuSeparator("rxmSepAuthors331", "custMenu331", "文件添加"),
           Button("Button331", "custMenu331", "添加文件"),
           Button("Button332", "custMenu331", "添加目录"),
           Button("Button330", "custMenu331", "批打设置"),
           Button("Button334", "custMenu331", "设置打印机"),
       }},
      {"SampleGroup4",
       {{"getVisible", GV}, {"getLabel", "SampleGroup4_getLabel"}},
       {
           Button("Button401", "", "记录列宽"),
           Button("Button402", "", "显示选项"),
           {"menu", "custMenu403", "", {{"label", "数据对比"}}},
           Button("Button4031", "custMenu403", "相同/不同项"),
           Button("Button4032", "custMenu403", "唯一值"),
           Button("Button4033", "custMenu403", "重复值"),
           Button("Button4034", "custMenu403", "隔行/列换色"),
           Button("Button4035", "custMenu403", "高亮显示关键字"),
           {"menu", "custMenu41", "", {{"label", "辅助 "}, {"getImage", GI}, {"size", "large"}}},
           MenuSeparator("rxmSepAuthors411", "custMenu41", "快捷操作"),
           Button("Button4101", "custMenu41", "转为实际值"),
           Button("Button4102", "custMenu41", "数字转文本"),
           Button("Button4104", "custMenu41", "一键设置边框"),
           Button("Button4106", "custMenu41", "选择空格"),
           ImageButton("Button4108", "custMenu41", "从当前开始"),
           {"toggleButton", "Button4107", "custMenu41", {{"label", "护眼模式"}, {"getPressed", TP}, {"onAction", TB}}},
           LargeImageMenu("custMenu42", "文件 "),
           MenuSeparator("rxmSepAuthors421", "custMenu42", "拆分"),
           Button("Button421", "custMenu42", "拆分工作表"),
           Button("Button422", "custMenu42", "拆分工作薄"),
           MenuSeparator("rxmSepAuthors422", "custMenu42", "合并"),
           Button("Button425", "custMenu42", "合并工作表"),
           Button("Button426", "custMenu42", "合并工作薄"),
           MenuSeparator("rxmSepAuthors424", "custMenu42", "导出"),
           Button("Button428", "custMenu42", "导出区域至文件"),
           LargeImageMenu("custMenu43", "图片 "),
           MenuSeparator("rxmSepAuthors431", "custMenu43", "图片处理"),
           Button("Button431", "custMenu43", "导入图片…"),
           Button("Button436", "custMenu43", "导出选区至图片"),
           Button("Button437", "custMenu43", "导出图形"),
           Button("Button438", "custMenu43", "清除所有图形"),
           MenuSeparator("rxmSepAuthors413", "custMenu43", "批注"),
           Button("Button439", "custMenu43", "管理批注"),
           LargeImageMenu("custMenu45", "填充 "),
           MenuSeparator("rxmSepAuthors451", "custMenu45", "数据填充"),
           Button("Button4501", "custMenu45", "录入123序列"),
           Button("Button4503", "custMenu45", "日期录入"),
           Button("Button4504", "custMenu45", "空白单元格填充"),
           Button("Button4505", "custMenu45", "填充自定义列表"),
           Button("Button4506", "custMenu45", "分割单元格填充"),
           Button("Button4507", "custMenu45", "数据查询填充"),
           MenuSeparator("rxmSepAuthors452", "custMenu45", "单复选框"),
           Button("Button4508", "custMenu45", "添加/删除选择框"),
           {"splitButton", "SplitButton46", "", {{"size", "large"}, {"visible", "true"}}},
           {"toggleButton", "Button460", "SplitButton46", {{"label", "录入 "}, {"getImage", GI}, {"onAction", TB}}},
           {"menu", "menuinSplitButton461", "SplitButton46",
            {{"visible", "true"}, {"keytip", "T"}, {"itemSize", "normal"}}},
           MenuSeparator("rxmSepAuthors461", "menuinSplitButton461", "录入设置"),
           Button("Button461", "menuinSplitButton461", "实时录入设置"),
           Button("Button462", "menuinSplitButton461", "录入辅助选项…"),
           MenuSeparator("rxmSepAuthors462", "menuinSplitButton461", "下拉列表录入"),
           Button("Button463", "menuinSplitButton461", "简单下拉列表"),
           Button("Button464", "menuinSplitButton461", "动态下拉列表"),
           MenuSeparator("rxmSepAuthors463", "menuinSplitButton461", "单列录入"),
           Button("Button465", "menuinSplitButton461", "单列录入规则设置"),
           Button("Button466", "menuinSplitButton461", "单列录入基础数据"),
           MenuSeparator("rxmSepAuthors464", "menuinSplitButton461", "多列录入"),
           Button("Button467", "menuinSplitButton461", "多列录入规则设置"),
           MenuSeparator("rxmSepAuthors465", "menuinSplitButton461", "限制录入"),
           Button("Button481", "menuinSplitButton461", "防止重复值"),
           Button("Button482", "menuinSplitButton461", "限制输入..."),
           Button("Button483", "menuinSplitButton461", "清除数据验证限制"),
       }},
      {"SampleGroup5",
       {{"getVisible", GV}, {"getLabel", "SampleGroup5_getLabel"}},
       {
           ImageButton("Button510", "", "清除数据"),
           {"labelControl", "LabelContro51", "", {{"label", " "}, {"showLabel", "true"}}},
           {"toggleButton", "Button511", "",
            {{"label", "隐藏空行"}, {"getPressed", TP}, {"getImage", GI}, {"onAction", TB}}},
           {"separator", "sepSpace51", "", {}},
           {"comboBox", "Combo510", "",
            {{"label", "分组"}, {"showLabel", "true"}, {"getItemCount", "Combo510GetItemCount"},
             {"getItemLabel", "Combo510GetItemLabel"}, {"sizeString", "WWWWWWWWWW"},
             {"onChange", "Combo510_Change"}, {"getText", "Combo510_getText"}}},
           {"comboBox", "Combo511", "",
            {{"getLabel", "Combo511GetLabel"}, {"showLabel", "true"}, {"getItemCount", "Combo511GetItemCount"},
             {"getItemLabel", "Combo511GetItemLabel"}, {"sizeString", "WWWWWWWWWW"},
             {"onChange", "Combo511_Change"}, {"getText", "Combo511_getText"}}},
           {"dropDown", "rxddSelectSheet", "",
            {{"label", "操作"}, {"showLabel", "true"}, {"sizeString", "WWWWWWWWWW"},
             {"getSelectedItemIndex", "dropDown1_Index"}, {"onAction", "dropDown1_click"}}},
           {"item", "Dept51", "rxddSelectSheet", {{"label", "保存"}}},
           {"item", "Dept52", "rxddSelectSheet", {{"label", "查询"}}},
           {"item", "Dept53", "rxddSelectSheet", {{"label", "修改"}}},
           {"item", "Dept54", "rxddSelectSheet", {{"label", "删除"}}},
           {"button", "Button512", "",
            {{"getLabel", "button_change"}, {"size", "large"}, {"getImage", GI}, {"onAction", MB}}},
       }},
      {"SampleGroup8",
       {{"getVisible", GV}, {"label", "数据"}},
       {
           LargeImageMenu("custMenu51", "配置 "),
           MenuSeparator("rxmSepAuthors52", "custMenu51", "表结构"),
           Button("Button521", "custMenu51", "第1步:表结构设置"),
           Button("Button522", "custMenu51", "第2步:项目明细规则"),
           MenuSeparator("rxmSepAuthors53", "custMenu51", "录入设置"),
           Button("Button531", "custMenu51", "第1步:录入模板设置"),
           Button("Button532", "custMenu51", "第2步:录入模板清单"),
           Button("Button533", "custMenu51", "第3步:录入规则设置"),
           MenuSeparator("rxmSepAuthors55", "custMenu51", "提示设置"),
           Button("Button551", "custMenu51", "超差提示设置"),
           Button("Button552", "custMenu51", "数据设置"),
           {"checkBox", "chk55", "", {{"label", "校验开关"}, {"getPressed", "getPressed"}, {"onAction", "mychecks"}}},
           ImageButton("Button553", "", "目录清单"),
           ImageButton("Button554", "", "数据校验"),
           ImageButton("Button555", "", "文件浏览"),
           {"menu", "custMenu560", "", {{"label", "记录输出"}, {"getImage", GI}}},
           MenuSeparator("rxmSepAuthors561", "custMenu560", "记录输出"),
           Button("Button561", "custMenu560", "全部行输出"),
           Button("Button562", "custMenu560", "选择行输出"),
           Button("Button563", "custMenu560", "当前行输出"),
           Button("Button564", "custMenu560", "手动合并"),
           MenuSeparator("rxmSepAuthors562", "custMenu560", "输出模板"),
           Button("Button5621", "custMenu560", "第1步:输出模板设置"),
           Button("Button5622", "custMenu560", "第2步:输出模板清单"),
           Button("Button5623", "custMenu560", "第3步:输出规则设置"),
           ImageButton("Button573", "", "颜色统计"),
           {"dialogBoxLauncher", "", "", {}},
           {"button", "Button58", "dialogBoxLauncher", {{"onAction", MB}}},
       }},
      {"SampleGroup9",
       {{"getVisible", GV}, {"label", "AI工具"}},
       {
           LargeImageButton("Button91", "DeepSeek"),
           Button("Button92", "", "文心"),
           Button("Button93", "", "KIMI"),
           Button("Button94", "", "豆包"),
       }},
      {"SampleGroup6",
       {{"getVisible", GV}, {"label", "收藏夹"}},
       {
           ImageButton("Button6101", "", "添加文件"),
           ImageButton("Button6102", "", "临时路径"),
           ImageButton("Button6103", "", "打开文件"),
           {"separator", "sepSpace61", "", {}},
       }},
      {"SampleGroup7",
       {{"getVisible", GV}, {"label", "帮助"}},
       {
           LargeImageMenu("custMenu710", "帮助 "),
           {"menuSeparator", "rxmSepAuthors71", "custMenu710", {{"getTitle", "rxmSepAuthors71"}}},
           ImageButton("Button71", "custMenu710", "本地帮助"),
           ImageButton("Button72", "custMenu710", "在线支持"),
           ImageButton("Button73", "custMenu710", "联系作者"),
           {"menuSeparator", "menuSeparator72", "custMenu710", {}},
           MenuSeparator("rxmSepAuthors73", "custMenu710", "关于"),
           ImageButton("Button75", "custMenu710", "  关于  "),
       }},
  };
  // The same table is handed out on each call; callers read it through the const reference and
  // never get a copy.
  return groups;
}

// Characters a favourite may not carry into the ribbon at all: the whole value is dropped.
constexpr const char* kUnsafeXmlChars[] = {"&"};

// A character XML 1.0 does not allow even escaped: the C0 controls other than tab, LF and CR.
bool IsForbiddenXmlChar(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

// A favourite value as it goes into an attribute: forbidden control characters become blanks;
// pugixml escapes quotes and angle brackets when it writes the document.
std::string AttributeText(std::string text) {
  // Works byte by byte. In UTF-8 the bytes of a multi-byte character are 0x80 or above, so Chinese
  // text passes unchanged, and the length stays the same because one byte replaces one byte.
  for (char& c : text)
    if (IsForbiddenXmlChar(static_cast<unsigned char>(c))) c = ' ';
  return text;
}

// Empty and Null give an empty string, and so does a value that CStr cannot convert, so one odd
// cell does not cost the whole ribbon.
std::string CellText(const vb::Variant& v) {
  if (v.IsEmpty() || v.IsNull()) return {};
  if (v.IsString()) return v.AsString();
  try {
    return vb::CStr(v);
  } catch (...) {
    return {};
  }
}

// append_attribute does not look for an existing attribute of the same name, so a row must not
// list id here: AddGroup writes it already.
void AddAttributes(pugi::xml_node node, const Attributes& attributes) {
  for (const auto& [name, value] : attributes) node.append_attribute(name) = value;
}

// Turns the flat rows into a tree in one pass. In SampleGroup1, custMenu11 has an empty container
// and is attached to the group; Button12 names custMenu11, finds its node in the map and is
// attached below it. The map lives for one group, so a row cannot refer to a container of another
// group.
void AddGroup(pugi::xml_node tab, const GroupLayout& layout, pugi::xml_node* lastGroup) {
  pugi::xml_node group = tab.append_child("group");
  group.append_attribute("id") = layout.id;
  AddAttributes(group, layout.attributes);
  // Containers by id (a container without id, the dialog box launcher, by its element name).
  std::map<std::string, pugi::xml_node> containers;
  for (const ControlRow& row : layout.rows) {
    pugi::xml_node parent = group;
    // An unknown container, or one that only follows later, makes at() throw; BuildRibbonDocument
    // catches that and returns an empty document, so a misspelled name in the table costs the
    // entire tab.
    if (*row.in != '\0') parent = containers.at(row.in);
    pugi::xml_node node = parent.append_child(row.element);
    if (*row.id != '\0') node.append_attribute("id") = row.id;
    AddAttributes(node, row.attributes);
    // Each row is registered, whether or not it will hold others. A pugixml node is a light handle
    // to the element in the document, so children added through the stored copy land in the real
    // tree. A repeated key replaces the earlier entry.
    containers[*row.id != '\0' ? row.id : row.element] = node;
  }
  // Hands the group back so that the caller can append more controls after the fixed ones; a null
  // pointer means that the caller does not need it.
  if (lastGroup) *lastGroup = group;
}

// The fields stand in the order of the first three columns of the favourite rows, which
// FavouriteList relies on when it fills them by position.
struct Favourite {
  std::string group, title, path;
};

// The first dimension of the array is the field and the second is the row. Anything that is not a
// two-dimensional array gives an empty list, which leaves the group with its fixed controls.
std::vector<Favourite> FavouriteList(const vb::Variant& sanitized) {
  std::vector<Favourite> list;
  if (!sanitized.IsArray()) return list;
  const vb::Array& a = sanitized.AsArray();
  if (a.Dimensions() != 2) return list;
  // Fields are counted from the lower bound, so arrays based at 0 or at 1 both work. A column that
  // does not exist reads as empty: with bounds 1 to 2, field 2 would be index 3, and the path is
  // "".
  auto cell = [&](long field, long row) {
    long f = a.LBound(1) + field;
    return f <= a.UBound(1) ? CellText(a(f, row)) : std::string();
  };
  for (long r = a.LBound(2); r <= a.UBound(2); ++r) list.push_back({cell(0, r), cell(1, r), cell(2, r)});
  return list;
}

void AddFavouriteButton(pugi::xml_node parent, int number, const Favourite& f, bool large) {
  pugi::xml_node button = parent.append_child("button");
  // Numbers start at 2 and have no leading zero, so the ids run Button612, Button613 and so on and
  // cannot meet the fixed Button6101 to Button6103. pugixml copies the text, so the temporary
  // string may end with the statement.
  button.append_attribute("id") = ("Button61" + std::to_string(number)).c_str();
  button.append_attribute("label") = AttributeText(f.title).c_str();
  // The tag carries the target: scjbtn_Click opens what it reads from the control's tag and does
  // not use the id.
  button.append_attribute("tag") = AttributeText(f.path).c_str();
  if (large) button.append_attribute("size") = "large";
  button.append_attribute("onAction") = "scjbtn_Click";
  button.append_attribute("getImage") = GI;
}

// The favourites entries at the end of the favourites group: rows without a group become large
// buttons; consecutive rows of one group share a menu labelled with the group.
void AddFavourites(pugi::xml_node group, const vb::Variant& favoriteRows) {
  // Cleaning happens here, so callers may pass the rows as they were read.
  std::vector<Favourite> rows = FavouriteList(SanitizeFavoriteRows(favoriteRows));
  const std::size_t n = rows.size();
  pugi::xml_node menu;
  for (std::size_t m = 0; m < n; ++m) {
    const Favourite& f = rows[m];
    // The menu and its first button share this number; their different prefixes keep the ids
    // apart.
    const int number = static_cast<int>(m) + 2;
    // An empty group cell is the sign for a button of its own, which is why the cleaning step
    // leaves empty groups empty.
    if (f.group.empty()) {
      AddFavouriteButton(group, number, f, true);
      continue;
    }
    // Only the previous row is compared, so rows of one group must be adjacent to share a menu.
    // With the groups A, A, empty, A the first menu is custMenu612 with two buttons, then comes a
    // large button, and the last row opens a second menu, custMenu615.
    if (m == 0 || f.group != rows[m - 1].group) {
      menu = group.append_child("menu");
      menu.append_attribute("id") = ("custMenu61" + std::to_string(number)).c_str();
      menu.append_attribute("label") = AttributeText(f.group).c_str();
      menu.append_attribute("size") = "large";
      menu.append_attribute("getImage") = GI;
    }
    AddFavouriteButton(menu, number, f, false);
    bool last = m + 1 == n;
    // The test for the last row comes first, so rows[m + 1] is not read past the end. Clearing the
    // handle closes the menu at the end of its run.
    if (last || rows[m + 1].group != f.group) menu = pugi::xml_node();
  }
}

}  // namespace

// Empty or blank text counts as harmless; otherwise one listed character anywhere is enough, so
// "R&D" gives true.
bool ContainsUnsafeXmlChar(const std::string& text) {
  std::string trimmed = vb::Trim(text);
  if (trimmed.empty()) return false;
  for (const char* c : kUnsafeXmlChars)
    if (trimmed.find(c) != std::string::npos) return true;
  return false;
}

// Returns an array of the same shape in which each cell is text. Input that is not a
// two-dimensional array gives an Empty Variant, which FavouriteList reads as no favourites.
// Cleaning a result again changes nothing.
vb::Variant SanitizeFavoriteRows(const vb::Variant& rows) {
  if (!rows.IsArray()) return {};
  vb::Array copy = rows.AsArray();
  if (copy.Dimensions() != 2) return {};
  for (long field = copy.LBound(1); field <= copy.UBound(1); ++field) {
    // Offsets 1 and 2 from the lower bound are title and path. The group at offset 0 is left out,
    // because a blank there would no longer be empty and would turn a large button into a menu.
    const bool titleOrPath = field - copy.LBound(1) == 1 || field - copy.LBound(1) == 2;
    for (long row = copy.LBound(2); row <= copy.UBound(2); ++row) {
      std::string text = CellText(copy(field, row));
      // The whole value goes, not just the character: "R&D" becomes a single blank. For a group
      // that blank is not empty, so the row still goes into a menu.
      if (ContainsUnsafeXmlChar(text)) text = " ";
      if (titleOrPath && text.empty()) text = " ";
      // Text of exactly two characters gets a trailing blank, so "AB" becomes "AB ". This also
      // applies to groups, where equal names stay equal and still share a menu. The blanks set
      // above have length 1 and are not affected.
      if (vb::Len(text) == 2) text += " ";
      copy(field, row) = text;
    }
  }
  return vb::Variant(std::move(copy));
}

// The result is a complete document or an empty string. Without usable favourite rows the tab
// still has all its fixed groups.
std::string BuildRibbonDocument(const vb::Variant& favoriteRows) {
  try {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("customUI");
    // pugixml does not handle namespaces, so the declaration is written as an ordinary attribute;
    // as the default namespace it covers the elements below.
    root.append_attribute("xmlns") = kCustomUiNamespace;
    // Through this callback the host hands over the ribbon object, which is needed later to
    // refresh controls.
    root.append_attribute("onLoad") = "rxiRibbonUI_onLoad";
    pugi::xml_node ribbon = root.append_child("ribbon");
    // Keeps the host's built-in tabs next to the added one; "true" would hide them.
    ribbon.append_attribute("startFromScratch") = "false";
    pugi::xml_node tab = ribbon.append_child("tabs").append_child("tab");
    tab.append_attribute("id") = "QORTab";
    tab.append_attribute("label") = "Morvel工具箱";
    tab.append_attribute("insertAfterMso") = "TabHome";
    for (const GroupLayout& layout : FixedGroups()) {
      pugi::xml_node group;
      AddGroup(tab, layout, &group);
      // Runs right after the group's fixed rows, so the favourites follow the separator
      // sepSpace61. The conversion to std::string compares the text and not the pointers.
      if (std::string(layout.id) == "SampleGroup6") AddFavourites(group, favoriteRows);
    }
    std::ostringstream out;
    // Raw format adds no indentation or line breaks, and the XML declaration is left out. The
    // encoding is named explicitly so that the returned string is UTF-8.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
  } catch (...) {
    return {};
  }
}

}  // namespace qor
