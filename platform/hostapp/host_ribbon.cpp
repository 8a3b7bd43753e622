#include "platform/hostapp/host_ribbon.h"

#include <cmath>

#include "platform/vb/convert.h"

namespace hostapp {
namespace {

bool IsToggle(const std::string& kind) { return kind == "toggleButton" || kind == "checkBox"; }
bool IsList(const std::string& kind) {
  return kind == "comboBox" || kind == "dropDown" || kind == "gallery";
}
bool IsSeparator(const std::string& kind) {
  return kind == "separator" || kind == "menuSeparator";
}

// A static Boolean attribute of the ribbon schema: "true"/"false", "1"/"0".
bool AttributeTrue(const std::string& value) { return value == "true" || value == "1"; }

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string VariantText(const vb::Variant& v) {
  if (v.IsEmpty() || v.IsNull() || v.IsArray()) return {};
  try {
    return vb::CStr(v);
  } catch (...) {
    return {};
  }
}

bool VariantTrue(const vb::Variant& v) {
  if (v.IsBool()) return v.AsBool();
  if (v.IsString()) return AttributeTrue(v.AsString()) || v.AsString() == "True";
  return v.NumberOrZero() != 0;
}

HostRibbon::HostRibbon(RibbonDocument document, xl::IDispatchByName& addin, std::ostream& warnings)
    : document_(std::move(document)), addin_(addin), warnings_(warnings) {}

void HostRibbon::Load() {
  if (document_.onLoad.empty()) return;
  xl::DispatchCall call;
  call.ribbon = this;
  vb::Variant result;
  if (!addin_.Invoke(document_.onLoad, xl::InvokeKind::Method, call, result))
    warnings_ << "qorhost: the add-in does not answer the callback " << document_.onLoad << "\n";
}

void HostRibbon::Invalidate() {
  invalidateAll_ = true;
  drawn_ = false;
}

void HostRibbon::InvalidateControl(const std::string& controlId) {
  invalidated_.insert(controlId);
  drawn_ = false;
}

void HostRibbon::ApplyPendingInvalidation() {
  if (invalidateAll_) {
    cache_.clear();
  } else {
    for (auto it = cache_.begin(); it != cache_.end();) {
      if (invalidated_.count(it->first->Id())) it = cache_.erase(it);
      else ++it;
    }
  }
  invalidateAll_ = false;
  invalidated_.clear();
}

vb::Variant HostRibbon::Call(const std::string& callback, const RibbonNode& node,
                             std::vector<vb::Variant> args, bool* answered) {
  xl::RibbonControl control(node.Id(), node.Attribute("tag"));
  xl::DispatchCall call;
  call.control = &control;
  call.args = std::move(args);
  vb::Variant result;
  bool ok = addin_.Invoke(callback, xl::InvokeKind::Method, call, result);
  if (!ok && warned_.insert(callback).second)
    warnings_ << "qorhost: the add-in does not answer the callback " << callback << "\n";
  if (answered) *answered = ok;
  return result;
}

vb::Variant HostRibbon::State(const RibbonNode& node, const std::string& property,
                              const vb::Variant& fallback) {
  Values& values = cache_[&node];
  if (auto it = values.find(property); it != values.end()) return it->second;
  vb::Variant value = fallback;
  std::string getter = "get" + std::string(1, static_cast<char>(std::toupper(property[0]))) +
                       property.substr(1);
  if (node.Has(property)) {
    const std::string& text = node.Attribute(property);
    value = (property == "label" || property == "title") ? vb::Variant(text)
                                                         : vb::Variant(AttributeTrue(text));
  } else if (node.Has(getter)) {
    bool answered = false;
    vb::Variant answer = Call(node.Attribute(getter), node, {}, &answered);
    if (answered) value = answer;
  }
  // The call may have invalidated the cache entry's map; look it up again.
  cache_[&node][property] = value;
  return value;
}

std::string HostRibbon::Label(const RibbonNode& node) {
  return VariantText(State(node, node.kind == "menuSeparator" ? "title" : "label", ""));
}
bool HostRibbon::Visible(const RibbonNode& node) { return VariantTrue(State(node, "visible", true)); }
bool HostRibbon::Enabled(const RibbonNode& node) { return VariantTrue(State(node, "enabled", true)); }
bool HostRibbon::Pressed(const RibbonNode& node) {
  if (!node.Has("getPressed"))
    if (auto it = clickedPressed_.find(&node); it != clickedPressed_.end()) return it->second;
  return VariantTrue(State(node, "pressed", false));
}

std::vector<std::string> HostRibbon::ItemLabels(const RibbonNode& node) {
  std::vector<std::string> labels;
  for (auto& child : node.children)
    if (child->kind == "item") labels.push_back(child->Attribute("label"));
  if (node.Has("getItemCount")) {
    Values& values = cache_[&node];
    if (auto it = values.find("items"); it != values.end() && it->second.IsArray()) {
      for (auto& v : it->second.AsArray().Data()) labels.push_back(VariantText(v));
      return labels;
    }
    long count = 0;
    try {
      count = vb::CLng(Call(node.Attribute("getItemCount"), node));
    } catch (...) {
      count = 0;
    }
    vb::Array items(0, count - 1);
    for (long i = 0; i < count; ++i) {
      std::string label = node.Has("getItemLabel")
                              ? VariantText(Call(node.Attribute("getItemLabel"), node, {vb::Variant(i)}))
                              : std::string();
      items(i) = label;
      labels.push_back(label);
    }
    cache_[&node]["items"] = vb::Variant(std::move(items));
  }
  return labels;
}

std::vector<std::string> HostRibbon::ItemIds(const RibbonNode& node) {
  std::vector<std::string> ids;
  for (auto& child : node.children)
    if (child->kind == "item") ids.push_back(child->Id());
  if (node.Has("getItemCount")) {
    long count = static_cast<long>(ItemLabels(node).size()) - static_cast<long>(ids.size());
    for (long i = 0; i < count; ++i)
      ids.push_back(node.Has("getItemID")
                        ? VariantText(Call(node.Attribute("getItemID"), node, {vb::Variant(i)}))
                        : std::string());
  }
  return ids;
}

bool HostRibbon::Reachable(const RibbonNode& node, std::string& error) {
  for (const RibbonNode* n = &node; n != nullptr; n = n->parent) {
    if (!Visible(*n)) {
      error = "the ribbon control " + node.Id() + " is not shown";
      return false;
    }
    if (!Enabled(*n)) {
      error = "the ribbon control " + node.Id() + " is disabled";
      return false;
    }
  }
  return true;
}

RibbonNode* HostRibbon::ControlFor(const std::string& id, std::string& error) {
  ApplyPendingInvalidation();
  RibbonNode* node = document_.Find(id);
  if (node == nullptr) error = "the ribbon has no control " + id;
  return node;
}

bool HostRibbon::Click(const std::string& id, std::string& error) {
  RibbonNode* node = ControlFor(id, error);
  if (node == nullptr) return false;
  // A split button is clicked on its button part.
  if (node->kind == "splitButton") {
    for (auto& child : node->children) {
      if (child->kind == "button" || child->kind == "toggleButton") {
        node = child.get();
        break;
      }
    }
  }
  if (!Reachable(*node, error)) return false;
  if (node->kind != "button" && !IsToggle(node->kind)) {
    error = "the ribbon control " + id + " (" + node->kind + ") cannot be clicked";
    return false;
  }
  std::vector<vb::Variant> args;
  bool pressed = false;
  if (IsToggle(node->kind)) {
    pressed = !Pressed(*node);
    args.emplace_back(pressed);
    if (!node->Has("getPressed")) clickedPressed_[node] = pressed;
  }
  if (!node->Has("onAction")) return true;  // a control without action does nothing
  bool answered = false;
  Call(node->Attribute("onAction"), *node, std::move(args), &answered);
  if (!answered) {
    error = "the add-in does not answer " + node->Attribute("onAction");
    return false;
  }
  // The host shows a toggled control in its new state until the add-in invalidates it (and one
  // without getPressed after that too).
  if (IsToggle(node->kind)) cache_[node]["pressed"] = pressed;
  return true;
}

bool HostRibbon::Choose(const std::string& id, const std::string& text, std::string& error) {
  RibbonNode* node = ControlFor(id, error);
  if (node == nullptr) return false;
  if (!IsList(node->kind)) {
    error = "the ribbon control " + id + " (" + node->kind + ") has no entries to choose from";
    return false;
  }
  if (!Reachable(*node, error)) return false;
  std::string callback;
  std::vector<vb::Variant> args;
  if (node->kind == "comboBox") {
    // A combo box takes what is typed or picked as its text.
    callback = node->Attribute("onChange");
    args.emplace_back(text);
  } else {
    std::vector<std::string> labels = ItemLabels(*node);
    std::vector<std::string> ids = ItemIds(*node);
    long index = -1;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (labels[i] == text) {
        index = static_cast<long>(i);
        break;
      }
    }
    if (index < 0) {
      error = "the ribbon control " + id + " has no entry \"" + text + "\"";
      return false;
    }
    callback = node->Attribute("onAction");
    args.emplace_back(index < static_cast<long>(ids.size()) ? ids[index] : std::string());
    args.emplace_back(index);
    cache_[node]["selectedItemIndex"] = index;
  }
  if (callback.empty()) return true;
  bool answered = false;
  Call(callback, *node, std::move(args), &answered);
  if (!answered) {
    error = "the add-in does not answer " + callback;
    return false;
  }
  if (node->kind == "comboBox") cache_[node]["text"] = text;
  return true;
}

void HostRibbon::Print(std::ostream& out) {
  ApplyPendingInvalidation();
  for (auto& tab : document_.tabs) PrintNode(&out, *tab, 0);
}

void HostRibbon::Draw() {
  if (drawn_) return;
  drawn_ = true;
  ApplyPendingInvalidation();
  for (auto& tab : document_.tabs) PrintNode(nullptr, *tab, 0);
}

void HostRibbon::PrintNode(std::ostream* out, const RibbonNode& node, int level) {
  if (node.kind == "item") return;  // entries are printed with their list
  std::string line(static_cast<std::size_t>(level) * 2, ' ');
  line += node.kind;
  if (!node.Id().empty()) line += " " + node.Id();
  if (!IsSeparator(node.kind) || node.kind == "menuSeparator") {
    std::string label = Label(node);
    if (!IsSeparator(node.kind) || !label.empty()) line += " " + Quote(label);
  }
  bool visible = Visible(node);
  if (!visible) {
    // A hidden container's controls are not shown, so nobody asks for their states.
    if (out != nullptr) *out << line << " hidden\n";
    return;
  }
  // The host draws a shown control's picture too; the printed line does not show it.
  if (node.Has("getImage")) State(node, "image", vb::Variant());
  if (!Enabled(node)) line += " disabled";
  if (IsToggle(node.kind) && Pressed(node)) line += " pressed";
  if (node.kind == "comboBox" || node.kind == "editBox")
    line += " text " + Quote(VariantText(State(node, "text", "")));
  if (IsList(node.kind)) {
    std::vector<std::string> labels = ItemLabels(node);
    if (node.kind != "comboBox" && node.Has("getSelectedItemIndex")) {
      vb::Variant selected = State(node, "selectedItemIndex", -1L);
      long index = -1;
      try {
        index = vb::CLng(selected);
      } catch (...) {
      }
      if (index >= 0 && index < static_cast<long>(labels.size()))
        line += " selected " + Quote(labels[static_cast<std::size_t>(index)]);
    }
    line += " items";
    for (auto& label : labels) line += " " + Quote(label);
  }
  if (out != nullptr) *out << line << "\n";
  for (auto& child : node.children) PrintNode(out, *child, level + 1);
}

}  // namespace hostapp
