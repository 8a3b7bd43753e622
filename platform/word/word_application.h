// The word processor: an application made for one caller (a private instance), its documents
// opened from .docx and .docm files (the package read with libzip, its main story with pugixml),
// and the members a caller uses: Visible, Documents.Open, ActiveDocument, Activate, a document's
// Tables.Count and Close, and Quit, which drops unsaved changes. .doc files and damaged packages
// cannot be read here: opening one raises as an unreadable file does.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace word {

// The error the object model raises, with its number.
class WordError : public std::runtime_error {
 public:
  WordError(int number, const std::string& text) : std::runtime_error(text), number_(number) {}
  int Number() const { return number_; }

 private:
  int number_;
};

inline constexpr int kCannotCreateObject = 429;
inline constexpr const char* kCannotCreateObjectText = "ActiveX 部件不能创建对象";
inline constexpr int kCannotOpenFile = 5792;

// Whether the machine has the word processor (the host program's --no-word clears it).
void SetInstalled(bool installed);
bool Installed();

// Whether a file is a document the word processor can open.
bool CanOpen(const std::string& path);

class Document {
 public:
  explicit Document(std::string path);
  const std::string& FullName() const { return path_; }
  std::string Name() const;
  // The tables of the main story, nested ones not counted.
  long TablesCount() const { return tables_; }
  bool Saved() const { return saved_; }

 private:
  std::string path_;
  long tables_ = 0;
  bool saved_ = true;
};

class Application {
 public:
  // CreateObject("Word.Application"): raises WordError 429 on a machine without the word processor.
  static std::unique_ptr<Application> Create();

  bool Visible = false;
  // Documents.Open(FileName): raises WordError when the file is missing or cannot be read.
  Document& Open(const std::string& path);
  Document* ActiveDocument() const { return documents_.empty() ? nullptr : documents_.back().get(); }
  long DocumentCount() const { return static_cast<long>(documents_.size()); }
  void Activate() {}
  // Document.Close without saving.
  void Close(Document& document);
  // Quit: every document closed, unsaved changes dropped; the object is of no use afterwards.
  void Quit();
  bool HasQuit() const { return quit_; }

 private:
  Application() = default;
  std::vector<std::unique_ptr<Document>> documents_;
  bool quit_ = false;
};

}  // namespace word
