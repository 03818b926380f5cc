#include "model/country/country_file_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/country/special_file.h"
#include "tests/support/temp_directory.h"

namespace tarvek {

namespace fs = std::filesystem;

TEST(CountryFilePath, LooksHereThenBesideTheProgramsThenInThePackage) {
  EXPECT_EQ(CountryFileCandidates("/opt/tarvek/bin/../share/tarvek"),
            (std::vector<fs::path>{"CTY.DAT", "/opt/tarvek/bin/../share/tarvek/CTY.DAT",
                                   "/opt/tarvek/bin/../share/tarvek/cty.dat", "/usr/share/hamradio-files/cty.dat"}));
  // Where the program's own place is unknown, only the other two are left.
  EXPECT_EQ(CountryFileCandidates(""), (std::vector<fs::path>{"CTY.DAT", "/usr/share/hamradio-files/cty.dat"}));
}

TEST(CountryFilePath, TakesTheFirstPlaceWhereTheNameStands) {
  TempDirectory temp{"tarvek-country-"};
  fs::path installed = temp.Path() / "share" / "tarvek";
  fs::create_directories(installed);
  std::vector<fs::path> candidates = CountryFileCandidates(installed);
  candidates.back() = temp.Path() / "package" / "cty.dat";  // a package file of our own
  auto rebased = [&](const fs::path& candidate) {
    return candidate.is_absolute() ? candidate : temp.Path() / candidate;
  };
  for (fs::path& candidate : candidates) candidate = rebased(candidate);

  EXPECT_EQ(FirstExistingFile(candidates), fs::path());
  temp.Write("package/cty.dat", "x");
  EXPECT_EQ(FirstExistingFile(candidates), candidates[3]);
  temp.Write("share/tarvek/cty.dat", "x");
  EXPECT_EQ(FirstExistingFile(candidates), candidates[2]);
  temp.Write("share/tarvek/CTY.DAT", "x");
  EXPECT_EQ(FirstExistingFile(candidates), candidates[1]);
  temp.Write("CTY.DAT", "x");
  EXPECT_EQ(FirstExistingFile(candidates), candidates[0]);
}

// Whatever stands under the name is the country file of its place, so that
// one that cannot be read as such is told, not passed over for the next; a
// symbolic link that leads nowhere is no file there, as an open would say.
TEST(CountryFilePath, AnythingButALinkToNothingStandsForItsPlace) {
  struct Case {
    SpecialFile Kind;
    bool Stands;
  };
  const std::vector<Case> cases = {
      {SpecialFile::Directory, true},  {SpecialFile::Fifo, true},          {SpecialFile::Socket, true},
      {SpecialFile::LinkToFile, true}, {SpecialFile::DanglingLink, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SpecialFileName(c.Kind));
    for (std::size_t place : {0, 1}) {  // here, and beside the installed programs
      TempDirectory temp{"tarvek-country-"};
      std::vector<fs::path> candidates = {temp.Path() / "CTY.DAT", temp.Path() / "share" / "CTY.DAT",
                                          temp.Write("package/cty.dat", "x")};
      fs::create_directories(temp.Path() / "share");
      ASSERT_TRUE(MakeSpecialFile(c.Kind, candidates[place]));
      EXPECT_EQ(FirstExistingFile(candidates), c.Stands ? candidates[place] : candidates[2]) << "place " << place;
    }
  }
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

}  // namespace tarvek
