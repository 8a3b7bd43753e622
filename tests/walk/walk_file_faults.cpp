#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/file_bytes.h"
#include "tests/walk/walk_commands.h"

namespace qortest {
namespace {

namespace fs = std::filesystem;
using Files = std::vector<fs::path>;

void Nothing(const TempMachine&) {}

// The person's own file of a name a command writes: words of the person's, not a workbook.
std::string OwnBytes(const fs::path& file) { return "the person's own " + file.filename().string() + "\n"; }

void WriteOwn(const fs::path& file) { std::ofstream(file, std::ios::binary) << OwnBytes(file); }

// Where the person's file a link at `file` names lies: beside the command's folder, not in it.
fs::path Elsewhere(const fs::path& file) { return file.parent_path().parent_path() / "elsewhere" / file.filename(); }

unsigned ModeOf(const fs::path& file) {
  struct stat st {};
  return ::lstat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The questions of the session that name the file, each with the person's answer after it.
std::vector<std::string> QuestionsNaming(const std::string& ran, const fs::path& file) {
  std::vector<std::string> questions;
  const std::string name = file.filename().string();
  for (std::size_t at = ran.find("msgbox "); at != std::string::npos; at = ran.find("msgbox ", at + 1)) {
    const std::string line = ran.substr(at, ran.find('\n', at) - at);
    if (line.find(name) != std::string::npos &&
        (line.find(" -> yes") != std::string::npos || line.find(" -> no") != std::string::npos))
      questions.push_back(line);
  }
  return questions;
}

// Whether the person was asked about the file and agreed.
bool AgreedToReplace(const std::string& ran, const fs::path& file) {
  for (const std::string& question : QuestionsNaming(ran, file))
    if (question.find(" -> yes") != std::string::npos) return true;
  return false;
}

// What stands at the name a command writes is asked about, once.
void AskedOnce(const fs::path& file, const std::string& ran, std::vector<std::string>& found) {
  const std::size_t asked = QuestionsNaming(ran, file).size();
  if (asked != 1) found.push_back(file.string() + ": asked about " + std::to_string(asked) + " times");
}

// The file holds the person's bytes, unless the person was asked about it and agreed.
void KeptUnlessAgreed(const fs::path& file, const std::string& ran, std::vector<std::string>& found) {
  if (FileBytes(file) != OwnBytes(file) && !AgreedToReplace(ran, file))
    found.push_back(file.string() + ": the person's file replaced without asking");
}

// The paths the session says the add-in wrote.
std::vector<fs::path> WrittenFiles(const std::string& ran) {
  std::vector<fs::path> written;
  const std::string mark = "file written ";
  for (std::size_t at = ran.find(mark); at != std::string::npos; at = ran.find(mark, at + 1))
    written.emplace_back(ran.substr(at + mark.size(), ran.find('\n', at) - at - mark.size()));
  return written;
}

mode_t savedUmask = 022;

std::string Octal(unsigned mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode);
  return text;
}

// The person agreed to replace the file: it is replaced.
void ReplacedIfAgreed(const fs::path& file, const std::string& ran, std::vector<std::string>& found) {
  if (AgreedToReplace(ran, file) && FileBytes(file) == OwnBytes(file))
    found.push_back(file.string() + ": the person agreed and the file is not written");
}

Outcome RefusedWhereItWrites(const WalkCommand& c) { return c.writes.empty() ? Outcome::Skip : Outcome::Refuses; }
Outcome EitherWhereItWrites(const WalkCommand& c) { return c.writes.empty() ? Outcome::Skip : Outcome::Either; }

}  // namespace

std::vector<WalkFault> FileFaults() {
  std::vector<WalkFault> faults;
  // What stands at a name the command writes is asked about, and walked with both answers.
  for (const auto& [answer, said] : {std::pair{"yes", " (是)"}, {"no", " (否)"}}) {
    const std::string answers = std::string("answer ") + answer + " {file}\n";
    faults.push_back(
{"目标文件已存在" + std::string(said), {}, Nothing, Nothing, EitherWhereItWrites, true,
       [](const fs::path&, const Files& files) {
         for (const fs::path& file : files) WriteOwn(file);
       },
       [](const fs::path&, const Files& files, const std::string& ran) {
         std::vector<std::string> found;
         for (const fs::path& file : files) {
           KeptUnlessAgreed(file, ran, found);
           ReplacedIfAgreed(file, ran, found);
           AskedOnce(file, ran, found);
         }
         return found;
       },
       {}, {}, {}, answers});
    // A link of the command's name to the person's file elsewhere: the file it names stays as it
    // was; a file written there replaces the link, and only once the person agreed.
    faults.push_back(
      {"目标为链接" + std::string(said), {}, Nothing, Nothing, EitherWhereItWrites, true,
       [](const fs::path&, const Files& files) {
         for (const fs::path& file : files) {
           fs::create_directories(Elsewhere(file).parent_path());
           WriteOwn(Elsewhere(file));
           fs::create_symlink(Elsewhere(file), file);
         }
       },
       [](const fs::path&, const Files& files, const std::string& ran) {
         std::vector<std::string> found;
         for (const fs::path& file : files) {
           if (FileBytes(Elsewhere(file)) != OwnBytes(Elsewhere(file)))
             found.push_back(file.string() + ": written through the link");
           const fs::file_status status = fs::symlink_status(file);
           if (!fs::is_symlink(status) && !AgreedToReplace(ran, file))
             found.push_back(file.string() + ": the link replaced without asking");
           if (!fs::is_symlink(status) && !fs::is_regular_file(status))
             found.push_back(file.string() + ": the link taken away and nothing written in its place");
           if (fs::is_symlink(status) && AgreedToReplace(ran, file))
             found.push_back(file.string() + ": the person agreed and the link is still there");
           AskedOnce(file, ran, found);
         }
         return found;
       },
       {}, {}, {}, answers});
  }
  // Marked read-only: kept whatever the person answers, even yes (root could write it; the mode says no).
  faults.push_back(
      {"目标文件只读", {}, Nothing, Nothing, RefusedWhereItWrites, true,
       [](const fs::path&, const Files& files) {
         for (const fs::path& file : files) {
           WriteOwn(file);
           fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         }
       },
       [](const fs::path&, const Files& files, const std::string&) {
         std::vector<std::string> found;
         for (const fs::path& file : files) {
           if (FileBytes(file) != OwnBytes(file)) found.push_back(file.string() + ": a read-only file replaced");
           if (ModeOf(file) != 0444) found.push_back(file.string() + ": mode changed");
           fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
         }
         return found;
       },
       // The question of each road, by its own word (a box that only tells names the file too).
       {}, {}, {"{file}"}, "answer yes 覆盖\nanswer yes 替换\n"});
  // New files take the umask the program was started with: closed to others under 077, open to the
  // group's writing under 002.
  for (const auto& [name, umask] : {std::pair{"umask 077", mode_t{077}}, {"umask 002", mode_t{002}}}) {
    const mode_t mask = umask;
    faults.push_back(
        {name, {}, [mask](const TempMachine&) { savedUmask = ::umask(mask); },
         [](const TempMachine&) { ::umask(savedUmask); },
         [](const WalkCommand& c) { return c.writes.empty() ? Outcome::Skip : Outcome::Works; }, true, {},
         [mask](const fs::path&, const Files& files, const std::string& ran) {
           std::vector<std::string> found;
           for (const fs::path& file : files)
             if (!fs::exists(file)) found.push_back(file.string() + ": not written");
           for (const fs::path& file : WrittenFiles(ran))
             if (fs::is_regular_file(fs::symlink_status(file)) && ModeOf(file) != (0666 & ~mask))
               found.push_back(file.string() + ": mode " + Octal(ModeOf(file)) + ", not the umask's " + Octal(0666 & ~mask));
           return found;
         }});
  }
      // A folder its mode lets no one write into: nothing is put in it, and the command says so.
  faults.push_back(
      {"目标文件夹不可写", {}, Nothing, Nothing, RefusedWhereItWrites, true,
       [](const fs::path& folder, const Files&) {
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
       },
       [](const fs::path& folder, const Files&, const std::string&) {
         std::vector<std::string> found;
         for (const fs::directory_entry& entry : fs::directory_iterator(folder))
           found.push_back(entry.path().string() + ": written into a read-only folder");
         fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
         return found;
       },
       {}, {}, {"{out}", "{file}"}});
  return faults;
}

}  // namespace qortest
