#include "addin/frame/pending_calls.h"

namespace qor::pending {

void LoadChosenKey(const std::string&) {}
void GenerateRecordTable(const std::string&) {}
void StartRecordQuery(int, const std::string&) {}
void ShowCommentManagerWindow() {}
bool HostAddinInstalled(xl::Application&, const std::string&) { return false; }
void InstallHostAddin(xl::Application&, const std::string&, const std::string&) {}

}  // namespace qor::pending
