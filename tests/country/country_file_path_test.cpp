#include "country_file_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "temp_directory.h"

namespace fs = std::filesystem;

TEST(CountryFilePath, LooksHereThenBesideTheProgramsThenInThePackage) {
  EXPECT_EQ(CountryFileCandidates("/opt/tarvek/bin/../share/tarvek"),
            (std::vector<fs::path>{"CTY.DAT", "/opt/tarvek/bin/../share/tarvek/CTY.DAT",
                                   "/opt/tarvek/bin/../share/tarvek/cty.dat", "/usr/share/hamradio-files/cty.dat"}));
  // Where the program's own place is unknown, only the other two are left.
  EXPECT_EQ(CountryFileCandidates(""), (std::vector<fs::path>{"CTY.DAT", "/usr/share/hamradio-files/cty.dat"}));
}

TEST(CountryFilePath, TakesTheFirstRegularFile) {
  TempDirectory temp{"tarvek-country-"};
  fs::path installed = temp.Path() / "share" / "tarvek";
  fs::create_directories(installed);
  std::vector<fs::path> candidates = CountryFileCandidates(installed);
  candidates.back() = temp.Path() / "package" / "cty.dat";  // a package file of our own
  auto rebased = [&](const fs::path& candidate) { return candidate.is_absolute() ? candidate : temp.Path() / candidate; };
  for (fs::path& candidate : candidates) candidate = rebased(candidate);

  EXPECT_EQ(FirstExistingFile(candidates), fs::path());
  temp.Write("package/cty.dat", "x");
  EXPECT_EQ(FirstExistingFile(candidates), candidates[3]);
  temp.Write("share/tarvek/cty.dat", "x");
  EXPECT_EQ(FirstExistingFile(candidates), candidates[2]);
  temp.Write("share/tarvek/CTY.DAT", "x");
  EXPECT_EQ(FirstExistingFile(candidates), candidates[1]);
  // A directory of that name is no country file.
  fs::create_directory(temp.Path() / "CTY.DAT");
  EXPECT_EQ(FirstExistingFile(candidates), candidates[1]);
  fs::remove(temp.Path() / "CTY.DAT");
  temp.Write("CTY.DAT", "x");
  EXPECT_EQ(FirstExistingFile(candidates), candidates[0]);
}

TEST(CountryFilePath, AFileInTheCurrentDirectoryComesFirst) {
  TempDirectory temp{"tarvek-country-"};
  fs::path before = fs::current_path();
  fs::current_path(temp.Path());
  fs::path withoutOwn = FindCountryFile("");
  temp.Write("CTY.DAT", "x");
  fs::path withOwn = FindCountryFile("");
  fs::current_path(before);
  // The test programs are not installed: without a file here, the package's file is next.
  EXPECT_EQ(withoutOwn, fs::exists(PackagedCountryFile) ? fs::path(PackagedCountryFile) : fs::path());
  EXPECT_EQ(withOwn, fs::path("CTY.DAT"));
}
