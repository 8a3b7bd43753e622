#include "platform/xl/files/workbook_file.h"

#include <string.h>

#include <optional>
#include <vector>

#include "platform/system/core_dumps.h"
#include "platform/system/files.h"
#include "platform/system/machine.h"
#include "platform/vb/strings.h"
#include "platform/xl/files/csv_read.h"
#include "platform/xl/files/package/encrypted_package.h"
#include "platform/xl/files/parts/xlsx_io.h"
#include "platform/xl/model/application.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/workbook.h"

namespace xl {

namespace {
std::string LowerExtension(const std::filesystem::path& file) { return vb::AsciiLower(file.extension().string()); }

// Overwrites a text that held a password or a decrypted package before its memory is given back.
void Wipe(std::string& text) {
  explicit_bzero(text.data(), text.size());
  text.clear();
}

// Writes the workbook's package encrypted with the password, aside and renamed as every save.
bool WriteEncrypted(const Workbook& wb, const std::filesystem::path& file, int fileFormat, const std::string& password,
                    std::string& error) {
  std::string package, encrypted;
  bool ok = WriteXlsxPackage(wb, fileFormat, package, error);
  if (ok && !EncryptWorkbookPackage(package, password, encrypted)) {
    error = "encryption failed";
    ok = false;
  }
  Wipe(package);
  std::error_code ec;
  if (ok && !sys::WriteFileAtomically(file, encrypted, ec, false)) {
    error = ec.message();
    ok = false;
  }
  return ok;
}

// Where a save of file writes: the file a symbolic link names (the link stays, the file it names is
// replaced), else file itself.
std::filesystem::path SavedFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(file, ec)) return file;
  const std::filesystem::path target = std::filesystem::weakly_canonical(file, ec);
  return ec ? file : target;
}

std::string CannotOpenText(const std::filesystem::path& file) {
  return "无法打开文件\"" + file.filename().string() + "\"，因为文件格式或文件扩展名无效。请确定文件未损坏，并且文件扩展名与文件的格式匹配。";
}

// The refusal of a workbook over a part it cannot do without (a sheet, its list of sheets): that
// part named, as the package names it; any other reading failure, the host's usual refusal.
std::string CannotOpenText(const std::filesystem::path& file, const std::string& part) {
  if (part.empty()) return CannotOpenText(file);
  return "无法打开文件\"" + file.filename().string() + "\"，因为无法读取其中的部件\"/" + part + "\"。请确定文件未损坏。";
}
}  // namespace

bool OpenedWithPassword(const Workbook& wb) { return !wb.OpenPassword().empty(); }

int FileFormatOfExtension(const std::filesystem::path& file) {
  std::string ext = LowerExtension(file);
  if (ext == ".xlsx") return xlOpenXMLWorkbook;
  if (ext == ".xlsm") return xlOpenXMLWorkbookMacroEnabled;
  if (ext == ".xltx") return xlOpenXMLTemplate;
  return 0;
}

std::shared_ptr<Workbook> ReadWorkbookFile(const std::filesystem::path& file, const std::string& password) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw HostError("找不到\"" + file.string() + "\"。请检查文件名称是否正确。");
  if (LowerExtension(file) == ".csv") {
    auto csv = ReadCsvWorkbook(file);
    csv->SetFile(file);
    csv->SetReadOnly(sys::IsMarkedReadOnly(file));
    csv->SetFileFormat(xlCSV);
    return csv;
  }
  // A text file: fields separated by tabs, as the host's text import takes it by default.
  if (LowerExtension(file) == ".txt") {
    auto text = ReadCsvWorkbook(file, '\t');
    text->SetFile(file);
    text->SetReadOnly(sys::IsMarkedReadOnly(file));
    text->SetFileFormat(xlCurrentPlatformText);
    return text;
  }
  // An add-in workbook (.xlam) takes the format its package names.
  const int format = FileFormatOfExtension(file);
  const bool addIn = LowerExtension(file) == ".xlam";
  if (format == 0 && !addIn) throw HostError(CannotOpenText(file));
  auto wb = std::make_shared<Workbook>();
  // The workbook knows its file before its formulas are calculated on open (CELL("filename")).
  wb->SetFile(file);
  std::string error;
  if (IsCompoundFile(file)) {
    // A workbook with an open password: its package is decrypted in memory and read from there.
    std::string package;
    // The password, and the workbook it opens, stay out of core dumps from here on.
    std::optional<sys::NoCoreDumps> noCoreDumps;
    if (!password.empty()) noCoreDumps.emplace();
    DecryptStatus status = DecryptWorkbookPackage(file, password, package);
    if (status == DecryptStatus::WrongPassword) throw PasswordRefused(false);
    if (status == DecryptStatus::Unsupported)
      throw HostError("无法打开文件\"" + file.filename().string() + "\"，因为它的加密方式不受支持。");
    if (status != DecryptStatus::Decrypted) throw HostError(CannotOpenText(file));
    if (std::string part; !ReadXlsxPackage(package, *wb, error, &part)) throw HostError(CannotOpenText(file, part));
    Wipe(package);
    wb->SetOpenPassword(password);
  } else if (std::string part; !ReadXlsx(file, *wb, error, &part)) {
    throw HostError(CannotOpenText(file, part));
  }
  if (!addIn) wb->SetFileFormat(format);
  wb->SetReadOnly(sys::IsMarkedReadOnly(file));
  if (wb->SheetCount() == 0) throw HostError(CannotOpenText(file));
  return wb;
}

void ReportPartsLeftOut(const Application* app, const Workbook& read) {
  if (!app) return;
  if (!read.SheetsRenamedAtOpen().empty()) {
    std::string text = "文件\"" + read.File().filename().string() + "\"中有工作表的名称无效或重复，已将其重命名，其余内容均已打开。";
    for (const auto& [was, now] : read.SheetsRenamedAtOpen()) text += "\n工作表\"" + was + "\"已重命名为\"" + now + "\"";
    app->ShowMessage(text);
  }
  if (read.PartsLeftOut().empty()) return;
  std::string text = "文件\"" + read.File().filename().string() + "\"中有无法读取的部件，已将其删除，其余内容均已打开。";
  for (const std::string& part : read.PartsLeftOut()) text += "\n已删除的部件: /" + part;
  app->ShowMessage(text);
}

std::string ReadOnlyFileText(const std::filesystem::path& file) {
  return "\"" + file.filename().string() +
         "\"是只读文件。若要保存副本，请单击\"确定\"，然后在\"另存为\"对话框中为工作簿指定新名称。";
}

std::string ReplaceFileQuestion(const std::filesystem::path& file) {
  return "此位置中已经存在名为\"" + file.filename().string() + "\"的文件。您希望将该文件替换掉吗?";
}

void WriteWorkbookFile(const Workbook& wb, const std::filesystem::path& given, int fileFormat) {
  // A save through a symbolic link writes the file it names; a file marked read-only is never
  // replaced, whoever runs the host.
  const std::filesystem::path file = SavedFile(given);
  if (sys::IsMarkedReadOnly(file)) throw ReadOnlyRefused(ReadOnlyFileText(given));
  // The file keeps each formula's last value: evaluate what a change left pending.
  const_cast<Workbook&>(wb).EnsureCalculated();
  std::string error;
  // A workbook read with an open password is written with it, never readable without it.
  const std::string& password = wb.OpenPassword();
  if (!password.empty() ? !WriteEncrypted(wb, file, fileFormat, password, error)
                        : !WriteXlsx(wb, file, fileFormat, error))
    throw HostError("无法保存文件\"" + given.filename().string() + "\"。" + error);
}

// ---------- Workbook's file calls ----------

void Workbook::Save() {
  if (file_.empty()) {
    // A workbook never saved goes to the documents folder under its name.
    SaveAs(sys::SpecialFolder("MyDocuments") / (name_ + ".xlsx"));
    return;
  }
  // A workbook opened read-only is not saved over its file, even once the file could be written.
  if (readOnly_) throw ReadOnlyRefused(ReadOnlyFileText(file_));
  WriteWorkbookFile(*this, file_, fileFormat_);
  saved_ = true;
}

void Workbook::SaveAs(const std::filesystem::path& file, int fileFormat) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(file, ec);
  if (fileFormat == 0) fileFormat = FileFormatOfExtension(full);
  if (fileFormat == 0) fileFormat = xlOpenXMLWorkbook;
  if (fileFormat != xlOpenXMLWorkbook && fileFormat != xlOpenXMLWorkbookMacroEnabled &&
      fileFormat != xlOpenXMLTemplate)
    throw HostError("此扩展名不能用于所选的文件类型。");
  if (full.extension().empty()) {
    full += fileFormat == xlOpenXMLTemplate ? ".xltx" : fileFormat == xlOpenXMLWorkbookMacroEnabled ? ".xlsm" : ".xlsx";
  }
  if (full != file_ && std::filesystem::exists(full, ec) && app_ && app_->DisplayAlerts()) {
    if (!app_->AskYesNo(ReplaceFileQuestion(full)))
      throw HostError(kSaveAsDeclinedText);
  }
  // The host keeps one open workbook per name: saving under the name of another open one fails.
  if (app_) {
    Workbook* namesake = app_->Workbooks().Find(full.filename().string());
    if (namesake != nullptr && namesake != this)
      throw HostError("不能使用与其他打开的工作簿相同的名称保存工作簿");
  }
  if (readOnly_ && full == file_) throw ReadOnlyRefused(ReadOnlyFileText(file_));
  WriteWorkbookFile(*this, full, fileFormat);
  readOnly_ = false;
  SetFile(full);
  fileFormat_ = fileFormat;
  saved_ = true;
}

void Workbook::SaveCopyAs(const std::filesystem::path& file) const {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(file, ec);
  int format = FileFormatOfExtension(full);
  WriteWorkbookFile(*this, full, format ? format : fileFormat_);
}

bool Workbook::Close(bool saveChanges) {
  if (app_ && app_->RaiseWorkbookBeforeClose(*this)) return false;
  if (saveChanges && !saved_) Save();
  if (app_) app_->Workbooks().Remove(*this);
  return true;
}

}  // namespace xl
