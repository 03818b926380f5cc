/*
 * Builds a throwaway directory tree for running the programs and removes it when the object goes.
 * The constructor makes the folders and copies in the chosen programs; the Put methods then fill
 * the working folder, mostly through WriteWork, and the Read methods fetch what a run left behind.
 * The supplied data files and the encoded station are loaded on first use and shared by all places
 * in the process.
 */
#include "tests/support/program_place.h"

#include <algorithm>
#include <fstream>
#include <random>

#include "model/records/prefix_file.h"
#include "model/records/station_file.h"
#include "tests/support/fake_lp.h"
#include "tests/support/temp_directory.h"

namespace tarvek {

namespace fs = std::filesystem;

const std::string& ChicagoStation() {
  // A function's static is initialised once, even with several threads, so later calls return the
  // same string and the reference stays good.
  static const std::string station = [] {
    StationRecordBytes b = EncodeStationRecord(
        MakeStationRecord("Op", "W9XYZ", "Chicago", "IL", "USA", ChicagoLatitude, ChicagoWestLongitude));
    return std::string(b.begin(), b.end());
  }();
  return station;
}

const std::string& SuppliedPrefixFile() {
  static const std::string bytes = ReadWholeFile(TARVEK_QTH_DAT);
  return bytes;
}

const std::string& SuppliedWorldFile() {
  static const std::string bytes = ReadWholeFile(TARVEK_WORLD_DAT);
  return bytes;
}

ProgramPlace::ProgramPlace(Copies programs) {
  std::random_device random;
  Root = fs::temp_directory_path() / ("tarvek-run-" + std::to_string(random()));
  Bin = Root / "bin";
  Work = Root / "work";
  Out = Root / "out";
  for (const fs::path& p : {Root, Bin, Work, Out}) {
    fs::create_directories(p);
    // Set explicitly because the umask may have taken bits away at creation, and a program run as
    // another user must still get in.
    fs::permissions(p, fs::perms(0755));
  }
  if (programs == Copies::BothPrograms || programs == Copies::TrvmainOnly) {
    fs::copy_file(TRVMAIN_PROGRAM, Bin / "trvmain");
  }
  if (programs == Copies::BothPrograms || programs == Copies::TrvsetupOnly) {
    fs::copy_file(TRVSETUP_PROGRAM, Bin / "trvsetup");
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(Bin)) fs::permissions(entry.path(), fs::perms(0755));
}

ProgramPlace::~ProgramPlace() {
  std::error_code ignored;
  // Entries of a folder without write permission cannot be deleted by an ordinary user, so Work
  // gets its mode back before the removal. Errors go into a code because a destructor must not
  // throw.
  fs::permissions(Work, fs::perms(0755), ignored);
  fs::remove_all(Root, ignored);
}

void ProgramPlace::WriteWork(const std::string& name, const std::string& bytes, int mode) const {
  // The stream is a temporary and closes at the end of this statement, so the bytes are in the
  // file before its mode changes; a read-only mode thus does not hinder this write.
  std::ofstream(Work / name, std::ios::binary) << bytes;
  fs::permissions(Work / name, fs::perms(mode));
}

std::string ProgramPlace::ReadWork(const std::string& name) const { return ReadWholeFile(Work / name); }
std::string ProgramPlace::ReadOut(const std::string& name) const { return ReadWholeFile(Out / name); }

void ProgramPlace::PutStation() const { WriteWork(StationFileName, ChicagoStation()); }

void ProgramPlace::PutPrefixes(int records) const {
  const std::string& all = SuppliedPrefixFile();
  // Cuts at a record boundary: 30 records are 30 * PrefixRecordLength bytes. A count beyond the
  // end gives the whole file, as do 0 and negative counts.
  std::size_t size =
      records > 0 ? std::min(all.size(), static_cast<std::size_t>(records) * PrefixRecordLength) : all.size();
  WriteWork("QTH.DAT", all.substr(0, size));
}

void ProgramPlace::PutWorld() const { WriteWork("WORLD.DAT", SuppliedWorldFile()); }

// copy_file throws when the target exists, so this works once per place unless the file is removed
// between.
void ProgramPlace::PutZones() const { fs::copy_file(TARVEK_ZONES_DAT, Work / "ZONES.DAT"); }

std::string ProgramPlace::PutFakeLp(const std::string& body) const {
  fs::path folder = Root / "lpbin";
  WriteFakeLp(folder, body);
  return folder.string();
}

}  // namespace tarvek
