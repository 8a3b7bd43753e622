// Cell comments (the host's "notes"): text, author, whether it is always shown, and the size of
// its box.
#pragma once

#include <memory>
#include <string>

namespace xl {

class Worksheet;

struct CommentData {
  std::string text;
  std::string author;
  bool visible = false;
  // The comment box in points (the host's default box).
  double width = 108;
  double height = 59.25;
  // TextFrame.AutoSize: the box grows and shrinks with its text.
  bool autoSize = false;
  // Shape.Fill.UserPicture: the picture filling the box (its encoded bytes and their format,
  // "png", "jpeg", …); empty bytes: the plain fill.
  std::string fillPicture;
  std::string fillExtension;
  bool operator==(const CommentData&) const = default;
};

// The shape of a comment's box: its size, and scaling as Shape.ScaleWidth/ScaleHeight do.
class CommentShape {
 public:
  CommentShape(std::shared_ptr<Worksheet> sheet, long row, long col)
      : sheet_(std::move(sheet)), row_(row), col_(col) {}
  double Width() const;
  double Height() const;
  void SetWidth(double w);
  void SetHeight(double h);
  void ScaleWidth(double factor);
  void ScaleHeight(double factor);
  // TextFrame.AutoSize.
  bool AutoSize() const;
  void SetAutoSize(bool on);
  // Fill.UserPicture(path): the box is filled with the picture of the file. Raises HostError when
  // the file is missing or no picture the host can read; the fill stays as it was then.
  void UserPicture(const std::string& path);

 private:
  CommentData& Data() const;
  std::shared_ptr<Worksheet> sheet_;
  long row_, col_;
};

// A handle on the comment of one cell; valid while the cell has a comment.
class Comment {
 public:
  Comment(std::shared_ptr<Worksheet> sheet, long row, long col)
      : sheet_(std::move(sheet)), row_(row), col_(col) {}
  std::string Text() const;
  // Comment.Text(Text, Start, Overwrite): replaces the text, or inserts at start (1-based)
  // when overwrite is false.
  void SetText(const std::string& text, long start = 1, bool overwrite = true);
  std::string Author() const;
  bool Visible() const;
  void SetVisible(bool visible);
  CommentShape Shape() const { return CommentShape(sheet_, row_, col_); }
  // Raises HostError on a protected sheet (drawing objects or contents), which keeps the comment.
  void Delete();
  long Row() const { return row_; }
  long Column() const { return col_; }

 private:
  CommentData& Data() const;
  std::shared_ptr<Worksheet> sheet_;
  long row_, col_;
};

}  // namespace xl
