// Where qthpack writes its output: a plain file replaced whole, symbolic links written
// through, FIFOs and character devices written into; what cannot take it, and its own
// input, refused with nothing changed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/data_text/qth_csv.h"
#include "model/data_text/qth_file.h"
#include "tests/data_text/qthpack_fixture.h"

namespace tarvek {

namespace fs = std::filesystem;

namespace {

// A canonical list: qthpack --dump gives it back as it is.
const std::string List = "prefix,place,latitude,longitude\nW1,Boston,42.36,71.06\nVK2,Sydney,-33.87,-151.21\n";

// What qthpack packs List into.
std::string Packed() {
  std::vector<std::uint8_t> bytes = PackPrefixFile(ParseQthCsv(List).Records);
  return std::string(bytes.begin(), bytes.end());
}

struct stat Lstat(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path << ": " << std::strerror(errno);
  return info;
}

bool IsRoot() { return ::geteuid() == 0; }

// The work directory holds in.csv (List) and QTH.DAT packed from it.
class QthPackOutput : public QthPack {
 protected:
  void SetUp() override {
    QthPack::SetUp();
    WriteText(dir / "in.csv", List);
    WriteText(dir / "QTH.DAT", Packed());
  }

  // Everything in the work directory but the two files goes.
  void Clear() {
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::string name = entry.path().filename().string();
      if (name != "in.csv" && name != "QTH.DAT") fs::remove_all(entry.path());
    }
  }
};

struct LinkCase {
  std::string what;
  std::vector<std::pair<std::string, std::string>> links;  // link, its text; qthpack is given the first
  std::string target;                                      // the file the links lead to, under the work directory
  bool targetExists;
};

TEST_F(QthPackOutput, WritesThroughSymbolicLinksAndKeepsThem) {
  const std::vector<LinkCase> cases = {
      {"absolute", {{"out/list.DAT", (dir / "keep/real.DAT").string()}}, "keep/real.DAT", true},
      {"relative, read from the link's directory", {{"out/list.DAT", "../keep/real.DAT"}}, "keep/real.DAT", true},
      {"a chain of two", {{"list.DAT", "out/step.DAT"}, {"out/step.DAT", "../keep/real.DAT"}}, "keep/real.DAT", true},
      {"through a linked directory", {{"list.DAT", "linked/real.DAT"}, {"linked", "keep"}}, "keep/real.DAT", true},
      {"dangling, its directory there", {{"out/list.DAT", "../keep/new.DAT"}}, "keep/new.DAT", false},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    fs::create_directories(dir / "out");
    fs::create_directories(dir / "keep");
    if (c.targetExists) {
      WriteText(dir / c.target, std::string(132, 'x'));
      fs::permissions(dir / c.target, fs::perms(0640));
    }
    for (const auto& [link, text] : c.links) fs::create_symlink(text, dir / link);

    ToolRun run = Qthpack({"in.csv", c.links.front().first});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const auto& [link, text] : c.links) {
      EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
      if (fs::is_symlink(dir / link)) {
        EXPECT_EQ(fs::read_symlink(dir / link), text) << link;
      }
    }
    EXPECT_TRUE(S_ISREG(Lstat(dir / c.target).st_mode));
    EXPECT_EQ(ReadText(dir / c.target), Packed());
    EXPECT_EQ(Lstat(dir / c.target).st_mode & 07777, c.targetExists ? 0640u : 0644u);
    EXPECT_EQ(Leftovers(dir / "keep"), std::vector<std::string>{fs::path(c.target).filename().string()});
  }
}

TEST_F(QthPackOutput, ReplacesAPlainFileWholeKeepingItsPermissionsAndOwner) {
  WriteText(dir / "QTH.DAT", std::string(132, 'x'));
  fs::permissions(dir / "QTH.DAT", fs::perms(0600));
  if (IsRoot()) {
    ASSERT_EQ(::chown((dir / "QTH.DAT").c_str(), 1234, 2345), 0);
  }
  struct stat before = Lstat(dir / "QTH.DAT");

  ToolRun run = Qthpack({"in.csv", "QTH.DAT"});
  EXPECT_EQ(run.status, 0) << run.err;
  struct stat after = Lstat(dir / "QTH.DAT");
  EXPECT_NE(after.st_ino, before.st_ino) << "a new file renamed into place, not the old one written over";
  EXPECT_EQ(ReadText(dir / "QTH.DAT"), Packed());
  EXPECT_EQ(after.st_mode & 07777, 0600u);
  if (IsRoot()) {
    EXPECT_EQ(after.st_uid, 1234u);
    EXPECT_EQ(after.st_gid, 2345u);
  }
  EXPECT_EQ(Leftovers(), (std::vector<std::string>{"QTH.DAT", "in.csv"}));
}

// A name as long as a name may be (255 bytes) still gets its file: the
// temporary file beside it takes a shorter name.
TEST_F(QthPackOutput, AnOutputOfTheLongestNameIsWritten) {
  std::string name = std::string(251, 'q') + ".DAT";
  ToolRun run = Qthpack({"in.csv", name});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadText(dir / name), Packed());
  EXPECT_EQ(Leftovers(), (std::vector<std::string>{"QTH.DAT", "in.csv", name}));
}

// A FIFO is written into, as a copy writes into one; what stands there stays a FIFO.
TEST_F(QthPackOutput, WritesIntoAFifoAndKeepsIt) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_symlink("fifo", dir / "link");
  const std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
      {{"in.csv", "fifo"}, Packed()},
      {{"in.csv", "link"}, Packed()},
      {{"--dump", "QTH.DAT", "fifo"}, List},
  };
  for (const auto& [args, expected] : runs) {
    SCOPED_TRACE(args.back());
    // The reader is there first, so the writer's open does not wait; what qthpack wrote
    // stays in the pipe after it has ended. Had the FIFO been replaced, the read finds nothing.
    int reader = ::open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ToolRun run = Qthpack(args);
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
    ::close(reader);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(S_ISFIFO(Lstat(dir / "fifo").st_mode));
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
  }
  EXPECT_EQ(Leftovers(), (std::vector<std::string>{"QTH.DAT", "fifo", "in.csv", "link"}));
}

// Device nodes of the null and the full device, made in the work directory.
TEST_F(QthPackOutput, WritesIntoACharacterDeviceAndKeepsIt) {
  if (!IsRoot()) GTEST_SKIP() << "making device nodes needs root";
  ASSERT_EQ(::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(::mknod((dir / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  struct stat null = Lstat(dir / "null");
  struct stat full = Lstat(dir / "full");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"in.csv", "null"}, {"--dump", "QTH.DAT", "null"}}) {
    ToolRun run = Qthpack(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
  }
  ToolRun run = Qthpack({"in.csv", "full"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "qthpack: cannot write full: No space left on device\n");
  for (const auto& [name, before] : {std::pair{"null", null}, std::pair{"full", full}}) {
    struct stat after = Lstat(dir / name);
    EXPECT_TRUE(S_ISCHR(after.st_mode)) << name;
    EXPECT_EQ(after.st_ino, before.st_ino) << name;
    EXPECT_EQ(after.st_rdev, before.st_rdev) << name;
  }
  EXPECT_EQ(Leftovers(), (std::vector<std::string>{"QTH.DAT", "full", "in.csv", "null"}));
}

// The system's own devices: written to, never replaced. Only the fixed program may run this
// as root: the unfixed one renamed its file over /dev/null.
TEST_F(QthPackOutput, WritesIntoTheSystemsNullDeviceAndStandardOutput) {
  struct stat null = Lstat("/dev/null");
  ToolRun toNull = Qthpack({"in.csv", "/dev/null"});
  EXPECT_EQ(toNull.status, 0) << toNull.err;
  struct stat after = Lstat("/dev/null");
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  EXPECT_EQ(after.st_ino, null.st_ino);

  // Standard output as a pipe is written into; as a plain file it is replaced under its name.
  // (The status of a pipeline is cat's: what qthpack said tells how it went.)
  ToolRun piped = Qthpack({"in.csv", "/dev/stdout"}, "| cat >'" + (dir / "piped").string() + "'");
  EXPECT_EQ(piped.err, "");
  EXPECT_EQ(ReadText(dir / "piped"), Packed());
  ToolRun dumped = Qthpack({"--dump", "QTH.DAT", "/dev/stdout"}, "| cat >'" + (dir / "piped").string() + "'");
  EXPECT_EQ(dumped.err, "");
  EXPECT_EQ(ReadText(dir / "piped"), List);
  ToolRun file = Qthpack({"in.csv", "/dev/stdout"});
  EXPECT_EQ(file.status, 0) << file.err;
  EXPECT_EQ(file.out, Packed());
  EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
}

struct RefusedCase {
  std::string what;
  std::string output;
  std::function<void(const fs::path&)> make;  // puts what stands at the output in the work directory
  std::string message;
  bool needsRoot = false;
};

TEST_F(QthPackOutput, RefusesWhatCannotTakeTheOutputAndChangesNothing) {
  int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(socketFd, 0);
  const std::vector<RefusedCase> cases = {
      {"a directory", "out", [](const fs::path& d) { fs::create_directory(d / "out"); },
       "qthpack: cannot write out: it is a directory\n"},
      {"a link to a directory", "link",
       [](const fs::path& d) {
         fs::create_directory(d / "out");
         fs::create_symlink("out", d / "link");
       },
       "qthpack: cannot write link (a symbolic link to out): it is a directory\n"},
      {"a socket", "sock",
       [&](const fs::path& d) {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::string path = (d / "sock").string();
         ASSERT_LT(path.size(), sizeof address.sun_path);
         std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
         ASSERT_EQ(::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
       },
       "qthpack: cannot write sock: it is a socket\n"},
      {"a block device", "block",
       // A device number no driver takes: nothing could be written to it anyway.
       [](const fs::path& d) { ASSERT_EQ(::mknod((d / "block").c_str(), S_IFBLK | 0600, makedev(240, 0)), 0); },
       "qthpack: cannot write block: it is a block device\n", true},
      {"no name at all", "", [](const fs::path&) {}, "qthpack: cannot write the output: its file name is empty\n"},
      {"a dangling link into a missing directory", "list.DAT",
       [](const fs::path& d) { fs::create_symlink("missing/list.DAT", d / "list.DAT"); },
       "qthpack: cannot write list.DAT (a symbolic link to missing/list.DAT): the directory it leads to does not "
       "exist\n"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !IsRoot()) continue;
    Clear();
    c.make(dir);
    struct stat before = Lstat(dir / c.output);
    std::vector<std::string> names = Leftovers();

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"in.csv", c.output}, {"--dump", "QTH.DAT", c.output}}) {
      ToolRun run = Qthpack(args);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, c.message);
      EXPECT_EQ(run.out, "");
      struct stat after = Lstat(dir / c.output);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(Leftovers(), names);
      if (fs::is_directory(dir / "out")) {
        EXPECT_TRUE(fs::is_empty(dir / "out"));
      }
    }
  }
  ::close(socketFd);
}

// A file its owner made read-only is refused in the shell's words and
// kept, both packing and dumping, also through a link; one the user may
// write is replaced. As the user nobody: to root every file may be written.
TEST_F(QthPackOutput, RefusesAFileItsOwnerMayNotWrite) {
  if (!IsRoot() || ::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs root and setpriv";
  fs::permissions(dir, fs::perms(0777));
  Runner = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"in.csv", "kept.dat"}, "qthpack: kept.dat: Permission denied\n"},
      {{"--dump", "QTH.DAT", "kept.dat"}, "qthpack: kept.dat: Permission denied\n"},
      {{"in.csv", "link.dat"}, "qthpack: link.dat (a symbolic link to kept.dat): Permission denied\n"},
  };
  WriteText(dir / "kept.dat", "notes\n");
  fs::create_symlink("kept.dat", dir / "link.dat");
  ASSERT_EQ(::chown((dir / "kept.dat").c_str(), 65534, 65534), 0);
  fs::permissions(dir / "kept.dat", fs::perms(0444));
  struct stat before = Lstat(dir / "kept.dat");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    ToolRun run = Qthpack(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.message);
    struct stat after = Lstat(dir / "kept.dat");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(ReadText(dir / "kept.dat"), "notes\n");
  }
  EXPECT_EQ(Leftovers(), (std::vector<std::string>{"QTH.DAT", "in.csv", "kept.dat", "link.dat"}));
  // Its owner may write it again: it is replaced.
  fs::permissions(dir / "kept.dat", fs::perms(0644));
  ToolRun run = Qthpack({"in.csv", "kept.dat"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadText(dir / "kept.dat"), Packed());
}

// The input however it is named, and standard output onto the file being dumped.
TEST_F(QthPackOutput, RefusesToWriteOverItsInput) {
  fs::create_hard_link(dir / "in.csv", dir / "hard.csv");
  fs::create_symlink("in.csv", dir / "same.csv");
  fs::create_hard_link(dir / "QTH.DAT", dir / "hard.DAT");
  std::string here = "../" + dir.filename().string() + "/";
  const std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
      {{"in.csv", "in.csv"}, "cannot write in.csv: it is the input file"},
      {{"in.csv", "./in.csv"}, "cannot write ./in.csv: it is the input file"},
      {{"in.csv", here + "in.csv"}, "cannot write " + here + "in.csv: it is the input file"},
      {{"in.csv", "hard.csv"}, "cannot write hard.csv: it is the input file"},
      {{"in.csv", "same.csv"}, "cannot write same.csv (a symbolic link to in.csv): it is the input file"},
      {{"same.csv", "in.csv"}, "cannot write in.csv: it is the input file"},
      {{"--dump", "QTH.DAT", "./QTH.DAT"}, "cannot write ./QTH.DAT: it is the input file"},
      {{"--dump", "QTH.DAT", "hard.DAT"}, "cannot write hard.DAT: it is the input file"},
  };
  for (const auto& [args, message] : runs) {
    ToolRun run = Qthpack(args);
    EXPECT_EQ(run.status, 1) << args.back();
    EXPECT_EQ(run.err, "qthpack: " + message + "\n");
  }
  for (std::string redirect : {">>QTH.DAT", ">>hard.DAT"}) {
    ToolRun run = Qthpack({"--dump", "QTH.DAT"}, redirect);
    EXPECT_EQ(run.status, 1) << redirect;
    EXPECT_EQ(run.err, "qthpack: standard output is the input file QTH.DAT\n") << redirect;
  }
  EXPECT_EQ(ReadText(dir / "in.csv"), List);
  EXPECT_EQ(ReadText(dir / "QTH.DAT"), Packed());
  EXPECT_TRUE(fs::is_symlink(dir / "same.csv"));
  EXPECT_EQ(Leftovers(), (std::vector<std::string>{"QTH.DAT", "hard.DAT", "hard.csv", "in.csv", "same.csv"}));
}

TEST_F(QthPackOutput, DumpWritesItsOutputFileByTheSameRules) {
  fs::create_directory(dir / "keep");
  WriteText(dir / "keep/mine.csv", "old");
  fs::permissions(dir / "keep/mine.csv", fs::perms(0640));
  fs::create_symlink("keep/mine.csv", dir / "list.csv");
  for (std::string output : {"list.csv", "new.csv"}) {
    ToolRun run = Qthpack({"--dump", "QTH.DAT", output});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
  }
  EXPECT_TRUE(fs::is_symlink(dir / "list.csv"));
  EXPECT_EQ(ReadText(dir / "keep/mine.csv"), List);
  EXPECT_EQ(Lstat(dir / "keep/mine.csv").st_mode & 07777, 0640u);
  EXPECT_EQ(ReadText(dir / "new.csv"), List);
  EXPECT_EQ(Leftovers(), (std::vector<std::string>{"QTH.DAT", "in.csv", "keep", "list.csv", "new.csv"}));
  EXPECT_EQ(Leftovers(dir / "keep"), std::vector<std::string>{"mine.csv"});
}

}  // namespace

}  // namespace tarvek
