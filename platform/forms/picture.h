// Picture objects as LoadPicture gives them: a bitmap (type 1) or an icon (type 3) read from a
// file, with its pixel size and a handle that is not 0 while the picture is loaded.
#pragma once

#include <string>

namespace forms {

inline constexpr int vbPicTypeNone = 0;
inline constexpr int vbPicTypeBitmap = 1;
inline constexpr int vbPicTypeIcon = 3;
inline constexpr int kInvalidPictureError = 481;  // 图片无效

struct StdPicture {
  int Type = vbPicTypeNone;
  long Width = 0, Height = 0;  // pixels
  long Handle = 0;             // 0: the empty picture
  std::string Path;            // the file it was read from
  bool IsEmpty() const { return Handle == 0; }
};

// LoadPicture(path): JPG, BMP, GIF and PNG files give a bitmap, ICO files an icon; any other file,
// or one that cannot be read, raises vb::RuntimeError 481. LoadPicture("") is the empty picture.
StdPicture LoadPicture(const std::string& path);

}  // namespace forms
