// Selection.InsertBreak and Selection.InsertFile: a page break at the selection, and the body of
// another document inserted there with its pictures, styles and lists made this document's own.
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/word/document_model.h"
#include "platform/word/word_application.h"

namespace word {
namespace {

constexpr const char* kRelationshipsNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kNumberingType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering";
constexpr const char* kStylesType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* kNumberingContentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml";
constexpr const char* kWordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// A part name like `name` that neither the package nor this session uses.
std::string FreePartName(const DocumentModel& model, const std::string& name) {
  // The number goes between stem and extension, so "media/a.png" is tried as "media/a_ins1.png",
  // then "media/a_ins2.png". A dot counts only after the last slash, since a folder name may hold
  // one too.
  const std::size_t slash = name.rfind('/'), dot = name.rfind('.');
  const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasDot ? name.substr(0, dot) : name, extension = hasDot ? name.substr(dot) : "";
  for (long n = 1;; ++n) {
    const std::string candidate = stem + "_ins" + std::to_string(n) + extension;
    // A name can be taken by a part added this session, by the target of a relationship or by a
    // part of the package; the package is asked last.
    bool taken = model.addedParts.count(candidate) > 0;
    for (pugi::xml_node r : model.rels.document_element().children())
      taken = taken || model.PartOfTarget(r.attribute("Target").value()) == candidate;
    if (!taken && PackagePart(model.path, candidate).empty()) return candidate;
  }
}

std::string ContentTypeOf(const DocumentModel& model, const std::string& part) {
  // An Override for the exact part wins over a Default for its extension, as the package format
  // lays down. Extensions are compared without ASCII case, so "PNG" finds "png".
  for (pugi::xml_node o : model.types.document_element().children())
    if (Is(o, "Override") && std::string(o.attribute("PartName").value()) == "/" + part)
      return o.attribute("ContentType").value();
  const std::size_t dot = part.rfind('.');
  std::string extension = dot == std::string::npos ? "" : part.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  for (pugi::xml_node d : model.types.document_element().children())
    if (Is(d, "Default")) {
      std::string e = d.attribute("Extension").value();
      for (char& c : e) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      if (e == extension) return d.attribute("ContentType").value();
    }
  return "application/octet-stream";
}

void AddOverride(DocumentModel& model, const std::string& part, const std::string& contentType) {
  pugi::xml_node o = model.types.document_element().append_child("Override");
  o.append_attribute("PartName") = ("/" + part).c_str();
  o.append_attribute("ContentType") = contentType.c_str();
}

// Every node of a subtree, the root included.
template <class F>
void ForEachNode(pugi::xml_node root, F f) {
  // f sees a parent before its children. It may change the node but must not remove it, because
  // the caller's loop still needs it to reach the next sibling.
  f(root);
  for (pugi::xml_node c : root.children())
    if (c.type() == pugi::node_element) ForEachNode(c, f);
}

// What an insertion carries over from the source document into the target.
class Insertion {
 public:
  // Takes from the source the prefix it binds to the relationships namespace ("xmlns:rel" gives
  // "rel"), so that Adopt can recognise relationship ids, and from the target the ids of its
  // styles.
  Insertion(DocumentModel& target, const DocumentModel& source) : target_(target), source_(source) {
    relationshipPrefix_ = "r";
    for (pugi::xml_attribute a : source.document.document_element().attributes())
      if (std::string(a.value()) == kRelationshipsNamespace && std::string(a.name()).rfind("xmlns:", 0) == 0)
        relationshipPrefix_ = std::string(a.name()).substr(6);
    pugi::xml_document styles;
    const std::string stylesTarget = RelationshipTarget(target, kStylesType);
    const std::string bytes = stylesTarget.empty() ? "" : CurrentPart(target, target.PartOfTarget(stylesTarget));
    if (!bytes.empty() && styles.load_buffer(bytes.data(), bytes.size()))
      for (pugi::xpath_node s : styles.select_nodes("//*[local-name()='style']"))
        targetStyles_.insert(s.node().attribute("w:styleId").value());
  }

  // Namespaces the source declares and the target lacks go onto the target's root.
  void Declarations() {
    // Copied blocks keep their prefixes, and a prefix that nothing declares would make the saved
    // XML unreadable. A declaration the target already has is not overwritten, since its own nodes
    // rely on it.
    pugi::xml_node root = target_.document.document_element();
    for (pugi::xml_attribute a : source_.document.document_element().attributes()) {
      const std::string name = a.name();
      if (name.rfind("xmlns", 0) == 0 && !root.attribute(a.name())) root.append_attribute(a.name()) = a.value();
    }
  }

  // Relationships, picture ids, styles and lists of an inserted block made the target's.
  void Adopt(pugi::xml_node block) {
    // Runs on the copy already placed in the target. Relationship ids and drawing ids are
    // rewritten at once; style and list references are only queued for Finish, since removing a
    // node here would break the walk and lists are merged once for all blocks.
    ForEachNode(block, [&](pugi::xml_node n) {
      for (pugi::xml_attribute a : n.attributes()) {
        const std::string name = a.name();
        if (name.rfind(relationshipPrefix_ + ":", 0) == 0) a.set_value(Relationship(a.value()).c_str());
      }
      // A drawing id must be unique in the document, and the source's may already be in use.
      if (Is(n, "docPr")) n.attribute("id").set_value(target_.NewDrawingId());
      if ((Is(n, "pStyle") || Is(n, "rStyle") || Is(n, "tblStyle")) && !targetStyles_.count(n.attribute("w:val").value()))
        styleless_.push_back(n);
      if (Is(n, "numId") && Is(n.parent(), "numPr")) numberings_.push_back(n);
    });
  }

  void Finish() {
    // Without its style reference the paragraph, run or table falls back to the target's default
    // style.
    for (pugi::xml_node n : styleless_) n.parent().remove_child(n);
    styleless_.clear();
    Lists();
    target_.Touch();
  }

 private:
  // The target's id for a relationship of the source (its part copied once).
  std::string Relationship(const std::string& sourceId) {
    // A picture used five times in the source is copied once: later uses find the id here.
    const auto known = ids_.find(sourceId);
    if (known != ids_.end()) return known->second;
    pugi::xml_node rel;
    for (pugi::xml_node r : source_.rels.document_element().children())
      if (sourceId == r.attribute("Id").value()) rel = r;
    if (!rel) return sourceId;
    const std::string id = target_.NewRelationshipId();
    pugi::xml_node copy = target_.rels.document_element().append_copy(rel);
    copy.attribute("Id").set_value(id.c_str());
    if (std::string(rel.attribute("TargetMode").value()) != "External") {
      const std::string sourcePart = source_.PartOfTarget(rel.attribute("Target").value());
      const std::string part = FreePartName(target_, sourcePart);
      target_.addedParts[part] = CurrentPart(source_, sourcePart);
      copy.attribute("Target").set_value(target_.TargetOfPart(part).c_str());
      // An Override is written even if the extension has a Default, because the target may declare
      // that extension differently or not at all.
      AddOverride(target_, part, ContentTypeOf(source_, sourcePart));
    }
    ids_[sourceId] = id;
    return id;
  }

  // The source's lists that the inserted blocks use become new lists of the target.
  void Lists() {
    if (numberings_.empty()) return;
    const std::string sourceTarget = RelationshipTarget(source_, kNumberingType);
    pugi::xml_document sourceNumbering;
    const std::string sourceBytes = sourceTarget.empty() ? "" : CurrentPart(source_, source_.PartOfTarget(sourceTarget));
    if (sourceBytes.empty() || !sourceNumbering.load_buffer(sourceBytes.data(), sourceBytes.size())) return;

    std::string targetTarget = RelationshipTarget(target_, kNumberingType);
    std::string part = target_.PartOfTarget(targetTarget.empty() ? "numbering.xml" : targetTarget);
    pugi::xml_document numbering;
    const std::string bytes = targetTarget.empty() ? "" : CurrentPart(target_, part);
    if (bytes.empty() || !numbering.load_buffer(bytes.data(), bytes.size())) {
      numbering.reset();
      pugi::xml_node root = numbering.append_child("w:numbering");
      root.append_attribute("xmlns:w") = kWordNamespace;
    }
    // Only a target without a numbering relationship needs a new one, with a content type to
    // match; otherwise the part is rewritten under its present name.
    if (targetTarget.empty()) {
      if (!PackagePart(target_.path, part).empty() || target_.addedParts.count(part)) part = FreePartName(target_, part);
      pugi::xml_node rel = target_.rels.document_element().append_child("Relationship");
      rel.append_attribute("Id") = target_.NewRelationshipId().c_str();
      rel.append_attribute("Type") = kNumberingType;
      rel.append_attribute("Target") = target_.TargetOfPart(part).c_str();
      AddOverride(target_, part, kNumberingContentType);
    }
    pugi::xml_node root = numbering.document_element();
    // New ids start above the highest in use. List ids begin at 1, because 0 means "no list".
    long nextAbstract = 0, nextNum = 1;
    for (pugi::xml_node c : root.children()) {
      if (Is(c, "abstractNum")) nextAbstract = std::max(nextAbstract, c.attribute("w:abstractNumId").as_int() + 1L);
      if (Is(c, "num")) nextNum = std::max(nextNum, c.attribute("w:numId").as_int() + 1L);
    }
    pugi::xml_node firstNum;
    for (pugi::xml_node c : root.children())
      if (Is(c, "num") && !firstNum) firstNum = c;

    // Old ids to new ones, so that paragraphs of one source list stay in one list, and lists
    // sharing a definition still share it. With numIds up to 4 and definitions up to 1 in the
    // target, the source's list 3 on definition 0 becomes list 5 on definition 2.
    std::map<std::string, std::string> numIds, abstractIds;
    for (pugi::xml_node n : numberings_) {
      const std::string old = n.attribute("w:val").value();
      if (old == "0" || old.empty()) continue;
      if (!numIds.count(old)) {
        pugi::xml_node num;
        for (pugi::xml_node c : sourceNumbering.document_element().children())
          if (Is(c, "num") && old == c.attribute("w:numId").value()) num = c;
        if (!num) continue;
        const std::string abstractOld = Child(num, "abstractNumId").attribute("w:val").value();
        if (!abstractIds.count(abstractOld)) {
          for (pugi::xml_node c : sourceNumbering.document_element().children())
            if (Is(c, "abstractNum") && abstractOld == c.attribute("w:abstractNumId").value()) {
              pugi::xml_node copy = firstNum ? root.insert_copy_before(c, firstNum) : root.append_copy(c);
              copy.attribute("w:abstractNumId").set_value(nextAbstract);
            }
          abstractIds[abstractOld] = std::to_string(nextAbstract++);
        }
        pugi::xml_node copy = root.append_copy(num);
        copy.attribute("w:numId").set_value(nextNum);
        Child(copy, "abstractNumId").attribute("w:val").set_value(abstractIds[abstractOld].c_str());
        numIds[old] = std::to_string(nextNum++);
      }
      n.attribute("w:val").set_value(numIds[old].c_str());
    }
    target_.addedParts[part] = SerializePart(numbering);
    numberings_.clear();
  }

  DocumentModel& target_;
  const DocumentModel& source_;
  std::string relationshipPrefix_;
  std::set<std::string> targetStyles_;
  std::map<std::string, std::string> ids_;
  // Nodes of the target's tree, queued by Adopt and worked off by Finish.
  std::vector<pugi::xml_node> styleless_, numberings_;
};

bool HasContent(pugi::xml_node paragraph) {
  for (pugi::xml_node c : paragraph.children())
    if (!Is(c, "pPr")) return true;
  return false;
}

}  // namespace

void Selection::InsertBreak(int type) {
  if (type != wdPageBreak) throw WordError(4198, "命令失败");
  if (story_ != 0) throw WordError(4605, "此方法或属性无效");
  DocumentModel& model = Model();
  pugi::xml_node second = model.SplitParagraph(0, start_);
  pugi::xml_node first = second.previous_sibling();
  pugi::xml_node run = first.append_child("w:r");
  // The break closes the first half, so the second opens the new page. It reads back as one
  // character: splitting "abcd" at 2 gives "ab" plus the break at 0 and "cd" at 4.
  run.append_child("w:br").append_attribute("w:type") = "page";
  model.Touch();
  for (const StoryParagraph& p : model.Story(0))
    if (p.p == second) start_ = end_ = p.start;
}

void Selection::InsertFile(const std::string& file, const std::string& range, bool, bool link, bool attachment) {
  if (!range.empty() || link || attachment) throw WordError(4198, "命令失败");
  if (story_ != 0) throw WordError(4605, "此方法或属性无效");
  DocumentModel& model = Model();
  DocumentModel source;
  // The source is loaded before the target is touched, so a file that cannot be opened changes
  // nothing.
  if (!LoadDocumentModel(source, file)) throw WordError(kCannotOpenFile, "Word 无法打开文件：" + file);

  // The blocks go before the paragraph that begins at the insertion point.
  pugi::xml_node at;
  for (const StoryParagraph& p : model.Story(0))
    if (start_ >= p.start && start_ <= p.start + static_cast<long>(p.text.size())) {
      // At a paragraph's start no split is needed; elsewhere the second half becomes at. At the
      // end of "abcd" that half is empty, and the step after the insertion may drop it.
      at = start_ == p.start ? p.p : pugi::xml_node();
      if (!at) at = model.SplitParagraph(0, start_);
      break;
    }
  if (!at) throw WordError(4605, "此方法或属性无效");

  Insertion insertion(model, source);
  insertion.Declarations();
  pugi::xml_node last;
  for (pugi::xml_node block : source.Body().children()) {
    // Section properties stay behind, here and below, so the inserted text takes the page setup of
    // the section it lands in.
    if (Is(block, "sectPr")) continue;
    // Each copy goes directly before at, which keeps the blocks in source order.
    pugi::xml_node copy = at.parent().insert_copy_before(block, at);
    if (pugi::xml_node section = Child(Child(copy, "pPr"), "sectPr")) section.parent().remove_child(section);
    insertion.Adopt(copy);
    last = copy;
  }
  insertion.Finish();
  // The inserted file's last paragraph takes the place of an empty paragraph it was put before.
  pugi::xml_node properties = Child(at, "pPr");
  // The empty paragraph is dropped only if a paragraph precedes it to take its place, it carries
  // no section break, and something follows it in its parent.
  if (last && Is(last, "p") && !HasContent(at) && !Child(properties, "sectPr") && at.next_sibling()) {
    at.parent().remove_child(at);
    at = pugi::xml_node();
    // The removal comes after the Touch in Finish, so kept positions have to be dropped again.
    model.Touch();
  }
  for (const StoryParagraph& p : model.Story(0)) {
    // The cursor ends after the inserted text: at the start of the paragraph that followed it or,
    // if that was dropped, at the end of the last inserted one.
    if (at && p.p == at) start_ = end_ = p.start;
    if (!at && p.p == last) start_ = end_ = p.start + static_cast<long>(p.text.size());
  }
}

}  // namespace word
