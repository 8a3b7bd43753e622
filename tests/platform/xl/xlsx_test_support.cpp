// The .xlsx tests' helpers that reach libzip, the fixture scripts and LibreOffice.
#include "tests/platform/xl/xlsx_test_support.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/file_bytes.h"

namespace xltest {

// Reads packages through libzip and runs the fixture script and LibreOffice for the tests. The
// package readers report a package that does not open as an empty result, while Described and the
// LibreOffice comparison raise test failures themselves and still return what they have. The
// comparison makes a workbook per kind, has the host save a copy, converts both in one call and
// compares the texts.
std::string Described(const std::string& scriptName, const std::filesystem::path& file) {
  std::string out;
  EXPECT_TRUE(RunFixture(scriptName, "describe", file, out)) << out;
  return out;
}

std::string Part(const std::filesystem::path& package, const std::string& name) {
  int err = 0;
  zip_t* z = zip_open(package.c_str(), ZIP_RDONLY, &err);
  if (!z) return "";
  std::string out;
  zip_stat_t st;
  if (zip_stat(z, name.c_str(), 0, &st) == 0) {
    if (zip_file_t* f = zip_fopen(z, name.c_str(), 0)) {
      out.resize(st.size);
      // zip_fread gives the bytes read, or -1 on failure. The clamp turns -1 into an empty string,
      // and a short read, say 300 of 500 bytes, cuts the string to 300.
      out.resize(static_cast<std::size_t>(std::max<zip_int64_t>(0, zip_fread(f, out.data(), st.size))));
      zip_fclose(f);
    }
  }
  zip_close(z);
  return out;
}

int PartCount(const std::filesystem::path& package, const std::string& prefix) {
  int err = 0, count = 0;
  zip_t* z = zip_open(package.c_str(), ZIP_RDONLY, &err);
  // z is tested first, so a package that did not open ends the loop at once with a count of 0.
  for (zip_int64_t i = 0; z && i < zip_get_num_entries(z, 0); ++i)
    count += std::string(zip_get_name(z, i, 0)).starts_with(prefix);
  if (z) zip_close(z);
  return count;
}

bool ConvertWithLibreOffice(const std::filesystem::path& profileFolder, const std::string& filter,
                            const std::filesystem::path& folder, const std::vector<std::filesystem::path>& files) {
  std::string cmd = "soffice -env:UserInstallation=file://" + profileFolder.string() +
                    " --headless --norestore --nolockcheck --convert-to '" + filter + "' --outdir '" +
                    folder.string() + "'";
  for (const auto& f : files) cmd += " '" + f.string() + "'";
  cmd += " >/dev/null 2>&1";
  // The exit status is not used; the converted files decide the result.
  std::system(cmd.c_str());
  // The csv filter gives "csv", cut at its first colon; "xlsx" has no colon, so substr takes it
  // whole.
  const std::string extension = filter.substr(0, filter.find(':'));
  bool all = true;
  for (const auto& f : files) all = all && std::filesystem::exists(folder / f.stem().concat("." + extension));
  return all;
}

std::vector<std::string> FixtureScriptTest::ExpectLibreOfficeShowsTheSame(const std::vector<const char*>& kinds) {
  EXPECT_TRUE(std::filesystem::exists("/usr/bin/soffice")) << "LibreOffice is missing (scripts/deps.sh installs it)";
  std::vector<std::filesystem::path> files;
  for (const char* kind : kinds) {
    files.push_back(Make(kind));
    files.push_back(OpenAndSave(files.back()));
  }
  const auto folder = machine.Root() / "csv";
  LibreOffice(kCsvAsShown, folder, files);
  auto csv = [&](const std::filesystem::path& file) { return qortest::FileBytes(folder / file.stem().concat(".csv")); };
  std::vector<std::string> shown;
  // Files lie in pairs, the given one at an even index and its saved copy right after it.
  for (std::size_t i = 0; i < files.size(); i += 2) {
    shown.push_back(csv(files[i]));
    // Two empty texts would compare equal, so the first must hold something.
    EXPECT_FALSE(shown.back().empty()) << files[i];
    EXPECT_EQ(csv(files[i + 1]), shown.back()) << files[i].filename();
  }
  return shown;
}

}  // namespace xltest
