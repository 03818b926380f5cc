// Running the qthpack tool in a fresh work directory of its own and reading what it left.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarvek {

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

class QthPack : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir = std::filesystem::temp_directory_path() / ("tarvek_qthpack_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs qthpack in the work directory with the arguments (each quoted for the shell),
  // catching both output streams; redirect, when given, is where the tool's standard
  // output goes instead ("| cat >'file'", ">>QTH.DAT"), and out is then empty.
  ToolRun Qthpack(const std::vector<std::string>& args, const std::string& redirect = "") {
    std::string command = "cd '" + dir.string() + "' && " + Runner + "'" TARVEK_QTHPACK "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    std::string err = (dir / "stderr").string();
    std::string out = (dir / "stdout").string();
    command += " 2>'" + err + "' " + (redirect.empty() ? ">'" + out + "'" : redirect);
    int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadText(out);
    run.err = ReadText(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
  }

  // Packs the CSV, dumps the result and expects the dump to be the canonical text (by
  // default the very text of the CSV).
  void ExpectRoundTrip(const std::filesystem::path& csv, const std::string& canonical = "") {
    std::filesystem::path dat = dir / "QTH.DAT";
    ToolRun pack = Qthpack({csv.string(), dat.string()});
    ASSERT_EQ(pack.status, 0) << pack.err;
    EXPECT_EQ(pack.out + pack.err, "");
    ToolRun dump = Qthpack({"--dump", dat.string()});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.out, canonical.empty() ? ReadText(csv) : canonical);
  }

  // The names left in a directory (the work directory by default), to see that no
  // temporary file stays behind.
  std::vector<std::string> Leftovers(const std::filesystem::path& where = {}) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(where.empty() ? dir : where)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir;
  std::string Runner;  // what runs qthpack, such as setpriv as another user; "" to run it as the tests run
};

}  // namespace tarvek
