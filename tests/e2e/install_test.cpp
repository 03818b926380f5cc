// The installed programs: trvmain finds the prefix list installed beside it
// when the working directory has none, and leaves the directory as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/program_session.h"
#include "tests/support/temp_directory.h"

namespace tarvek {

// Installs the build into a temporary prefix, then starts the installed trvmain by its full path,
// with a separate place holding the station file. The prefix list's first rows on screen show that
// the list was found, and the last check that none was written to the working directory.
TEST(Installed, TrvmainReadsThePrefixListInstalledBesideIt) {
  ASSERT_TRUE(TmuxSession::Available()) << "tmux is needed for the terminal tests";
  TempDirectory prefixPlace("tarvek-install-");
  ProgramPlace place(Copies::None);
  const std::filesystem::path& prefix = prefixPlace.Path();
  // Single quotes keep a path with spaces one argument to the shell; only standard output is
  // dropped, so errors from the install still show.
  std::string install = std::string("'") + CMAKE_COMMAND + "' --install '" + BUILD_DIRECTORY + "' --prefix '" +
                        prefix.string() + "' > /dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0) << install;
  EXPECT_TRUE(std::filesystem::exists(prefix / "share/tarvek/QTH.DAT"));
  EXPECT_TRUE(std::filesystem::exists(prefix / "share/tarvek/README.DOC"));
  EXPECT_TRUE(std::filesystem::exists(prefix / "share/tarvek/ROTATOR.CFG.example"));
  EXPECT_TRUE(std::filesystem::exists(prefix / "bin/trvsetup"));

  place.PutStation();
  {
    // The session's scope closes before the working directory is checked for a QTH.DAT.
    ProgramSession tmux(place);
    tmux.Start((prefix / "bin/trvmain").string());
    ASSERT_TRUE(tmux.WaitForText(".....Press any key to continue.....").Contains("Press any key"));
    tmux.Type("x");
    ASSERT_TRUE(tmux.WaitForText("Main Menu").Contains("Main Menu"));
    tmux.Keys({"Enter"});
    tmux.WaitForText("All bearings are computed to....");
    tmux.Type("x");
    CapturedScreen page = tmux.WaitForText("Sov Mil Order of Malta");
    // Row 5 holds the prefix from column 4 and the 22-character name from column 15.
    EXPECT_EQ(page.TextAt(5, 4, 2), "1A") << page.Dump();
    EXPECT_EQ(page.TextAt(5, 15, 22), "Sov Mil Order of Malta");
  }
  EXPECT_FALSE(std::filesystem::exists(place.Work / "QTH.DAT")) << "no empty list is made where one is installed";
}

}  // namespace tarvek
