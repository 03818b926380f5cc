// The directories trvmain and trvsetup run in for the terminal tests: bin/
// with copies of the programs, work/ (their working directory) with the
// station and prefix files a test puts there, and out/ for what the shell
// writes down about a run. The station and the prefix list are made once.
#pragma once

#include <filesystem>
#include <string>

namespace tarvek {

// Which programs bin/ holds copies of.
enum class Copies { BothPrograms, TrvmainOnly, TrvsetupOnly, None };

// The station of the set-up example, as the tests type it.
inline constexpr float ChicagoLatitude = 41.93f;
inline constexpr float ChicagoWestLongitude = 87.82f;

// A station file of one record (Op, W9XYZ, Chicago, IL, USA at
// ChicagoLatitude and ChicagoWestLongitude) as trvsetup stores it.
const std::string& ChicagoStation();

// The QTH.DAT the build packs from data/qth.csv.
const std::string& SuppliedPrefixFile();

// The WORLD.DAT the build packs from data/world/.
const std::string& SuppliedWorldFile();

// The first records of the supplied QTH.DAT that fill two pages of the screen listing.
inline constexpr int TwoPagesOfPrefixes = 30;

class ProgramPlace {
 public:
  // Root and its three folders are 0755; so are the copies of the programs.
  explicit ProgramPlace(Copies programs = Copies::BothPrograms);
  ~ProgramPlace();
  ProgramPlace(const ProgramPlace&) = delete;
  ProgramPlace& operator=(const ProgramPlace&) = delete;

  std::string Program(const std::string& name) const { return (Bin / name).string(); }
  void WriteWork(const std::string& name, const std::string& bytes, int mode = 0644) const;
  std::string ReadWork(const std::string& name) const;
  std::string ReadOut(const std::string& name) const;

  // work/TRVMAIN.CFG: ChicagoStation().
  void PutStation() const;
  // work/QTH.DAT: the supplied list, or its first records.
  void PutPrefixes(int records = 0) const;
  // work/WORLD.DAT: the map's world.
  void PutWorld() const;
  // work/ZONES.DAT: the supplied time zones.
  void PutZones() const;
  // A stand-in for lp (the script's body after its shebang) and an
  // lpoptions that knows no queue, in a folder of their own; returns the
  // folder, for StartOptions::PathFirst.
  std::string PutFakeLp(const std::string& body) const;

  std::filesystem::path Root, Bin, Work, Out;
};

}  // namespace tarvek
