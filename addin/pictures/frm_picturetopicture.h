// The dialog "导出图形": the shapes of the active sheet listed by kind, a preview of a checked one,
// and every checked shape saved as a picture file named after it in a chosen folder.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/forms/form.h"
#include "platform/system/temporary_file.h"

namespace xl {
class Shape;
}

namespace qor {

class Frm_PicturetoPicture : public forms::Form {
 public:
  Frm_PicturetoPicture();
  ~Frm_PicturetoPicture() override;

  forms::ControlArray<forms::Label> Label1{this, "Label1", 0, 2};  // 导出类型, 输出路径, 导出格式
  forms::ComboBox Combo1{this, "Combo1"};  // 所有, 图表, 图片, 形状
  forms::ListBox List1{this, "List1"};     // the shapes' names, each with a check box
  forms::CommandButton Command3{this, "Command3"};  // 全选 / 全不选
  forms::Image Image1{this, "Image1"};     // the preview
  forms::TextBox Text1{this, "Text1"};     // the output folder, ending in "/"
  forms::ComboBox Combo2{this, "Combo2"};  // JPG, GIF, PNG, BMP
  forms::CommandButton Command1{this, "Command1"};  // 导出
  forms::CommandButton Command2{this, "Command2"};  // 关闭

  // The picture of a shape as the host copies it (encoded PNG); nothing when the host could not
  // copy it or left no picture on the clipboard.
  std::optional<std::string> PictureFromObject(const xl::Shape& shape);

 protected:
  void Form_Load() override;
  void Form_Unload(int& cancel) override;

 private:
  void Combo1_Click();
  void List1_Click();
  void Command3_Click();
  void Text1_Click();
  void Command1_Click();
  void Command2_Click();
  void RemovePreviewFile();
  std::unique_ptr<sys::TemporaryFile> previewFile_;
};

}  // namespace qor
