// Document.StoryRanges: the text of every story, for a look over the whole document (a placeholder
// left in a header, a footnote or a text box is as much left as one in the body).
#include <string>
#include <vector>

#include "platform/word/document_model.h"
#include "platform/word/word_application.h"

namespace word {
namespace {

// The parts of the main part that hold stories of their own, by their relationship's type.
bool HoldsStories(const std::string& type) {
  for (const char* kind : {"/header", "/footer", "/footnotes", "/endnotes"}) {
    const std::string end(kind);
    if (type.size() > end.size() && type.compare(type.size() - end.size(), end.size(), end) == 0) return true;
  }
  return false;
}

std::string TextOf(const std::vector<StoryParagraph>& paragraphs) {
  std::string text;
  for (const StoryParagraph& p : paragraphs) text += p.text + "\r";
  return text;
}

// A part's stories: its own (each note of a notes part in turn), then its text frames.
void PartStories(pugi::xml_node root, std::vector<std::string>& out) {
  std::string own;
  if (Is(root, "footnotes") || Is(root, "endnotes")) {
    for (pugi::xml_node note : root.children())
      if (Is(note, "footnote") || Is(note, "endnote")) own += TextOf(DocumentModel::Blocks(note));
  } else {
    own = TextOf(DocumentModel::Blocks(root));
  }
  out.push_back(std::move(own));
  std::vector<pugi::xml_node> frames;
  CollectShown(root, "txbxContent", frames, false);
  for (pugi::xml_node frame : frames) out.push_back(TextOf(DocumentModel::Blocks(frame)));
}

}  // namespace

std::vector<std::string> Document::StoryRangeTexts() const {
  std::vector<std::string> out;
  const std::size_t frames = model_->TextFrameContents().size();
  for (std::size_t story = 0; story <= frames; ++story) out.push_back(TextOf(model_->ReadStory(static_cast<int>(story))));
  for (pugi::xml_node r : model_->rels.document_element().children()) {
    if (!HoldsStories(r.attribute("Type").value()) || std::string(r.attribute("TargetMode").value()) == "External")
      continue;
    const std::string bytes = CurrentPart(*model_, model_->PartOfTarget(r.attribute("Target").value()));
    pugi::xml_document part;
    if (!bytes.empty() && part.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata))
      PartStories(part.document_element(), out);
  }
  return out;
}

}  // namespace word
