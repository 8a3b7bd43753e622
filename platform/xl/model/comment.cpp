#include "platform/xl/model/comment.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/vb/strings.h"
#include "platform/xl/model/host_error.h"
#include "platform/xl/model/picture.h"
#include "platform/xl/model/worksheet.h"

namespace xl {

namespace {
CommentData& DataOf(Worksheet& ws, long row, long col) {
  CommentData* d = ws.CommentAt(row, col);
  if (!d) throw HostError("应用程序定义或对象定义错误");
  return *d;
}
}  // namespace

CommentData& Comment::Data() const { return DataOf(*sheet_, row_, col_); }
CommentData& CommentShape::Data() const { return DataOf(*sheet_, row_, col_); }

std::string Comment::Text() const { return Data().text; }

void Comment::SetText(const std::string& text, long start, bool overwrite) {
  CommentData& d = Data();
  if (overwrite && start <= 1) {
    d.text = text;
    return;
  }
  std::string before = vb::Left(d.text, std::max(0L, start - 1));
  std::string after = overwrite ? vb::Mid(d.text, std::max(1L, start) + vb::Len(text))
                                : vb::Mid(d.text, std::max(1L, start));
  d.text = before + text + after;
}

std::string Comment::Author() const { return Data().author; }
bool Comment::Visible() const { return Data().visible; }
void Comment::SetVisible(bool visible) { Data().visible = visible; }
// A protected sheet keeps its comments, as Range.ClearComments and AddComment do.
void Comment::Delete() {
  sheet_->CheckAllowed(!sheet_->ProtectDrawingObjects() && !sheet_->ProtectContents());
  sheet_->RemoveComment(row_, col_);
}

double CommentShape::Width() const { return Data().width; }
double CommentShape::Height() const { return Data().height; }
void CommentShape::SetWidth(double w) { Data().width = w; }
void CommentShape::SetHeight(double h) { Data().height = h; }
void CommentShape::ScaleWidth(double factor) { Data().width *= factor; }
void CommentShape::ScaleHeight(double factor) { Data().height *= factor; }
bool CommentShape::AutoSize() const { return Data().autoSize; }
void CommentShape::SetAutoSize(bool on) { Data().autoSize = on; }

void CommentShape::UserPicture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in || std::filesystem::is_directory(path)) throw HostError("无法插入指定的图片");
  Picture picture = PictureFromFile(std::string(std::istreambuf_iterator<char>(in), {}));
  CommentData& d = Data();
  d.fillPicture = std::move(picture.bytes);
  d.fillExtension = picture.extension;
}

}  // namespace xl
