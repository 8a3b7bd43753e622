// The set-up program's text boxes that a grey frame surrounds: the boxes have no border of their own
// (one frame, not two), and the frames are grey on the button face.
#include "platform/forms/window_look.h"
#include "setup/frm_datasafe.h"
#include "setup/frm_start_login.h"
#include "tests/setup/setup_fixture.h"

namespace setuptest {
namespace {

class BoxFramesTest : public SetupTest {};

bool Has(const forms::Control& control, const std::string& part) {
  return forms::LookDetail(control).find(part) != std::string::npos;
}

TEST_F(BoxFramesTest, TheFramedBoxesHaveNoBorderAndGreyFrames) {
  const qor::setup::frm_start_login login;
  const qor::setup::Frm_DataSafe safety;
  std::vector<std::pair<const forms::Control*, const forms::Control*>> framed = {{&login.txtPassword, &login.Shape1}};
  for (int i = 2; i <= 5; ++i) framed.emplace_back(&safety.Text1(i), &safety.Shape1(i));
  for (const auto& [box, frame] : framed) {
    EXPECT_TRUE(Has(*box, " border=0 ")) << box->FullName() << ": " << forms::LookDetail(*box);
    EXPECT_TRUE(Has(*frame, " border=#808080")) << frame->FullName() << ": " << forms::LookDetail(*frame);
    EXPECT_FALSE(Has(*frame, " transparent")) << frame->FullName() << ": " << forms::LookDetail(*frame);
  }
}

}  // namespace
}  // namespace setuptest
