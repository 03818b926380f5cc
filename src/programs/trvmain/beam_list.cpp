#include "programs/trvmain/beam_list.h"

#include "programs/trvmain/station_refusal.h"
#include "runtime/console/console.h"
#include "runtime/record_loop/record_loop.h"
#include "screens/listings/print_list.h"
#include "screens/listings/screen_list.h"
#include "screens/lookup/prefix_lookup.h"

namespace tarvek {

void BeamList(BeamChoice choice, RangeUnit unit) {
  StationFileState stationFile = StationFileState::Usable;
  switch (choice) {
    case BeamChoice::ScreenList: {
      ScreenListState state;
      state.Unit = unit;
      stationFile =
          RunRecordLoop([&state](const BeamEntry& entry, const RunStation&) { return ScreenList(entry, state); });
      break;
    }
    case BeamChoice::PrintedList: {
      PrintListState state;
      state.Unit = unit;
      stationFile = RunRecordLoop([&state](const BeamEntry& entry, const RunStation& station) {
        return PrintList(entry, station.Record, state);
      });
      // However the run ended, what was printed goes to the printer now.
      FinishPrinting();
      break;
    }
    case BeamChoice::PrefixLookup: {
      PrefixLookupState state;
      state.Unit = unit;
      stationFile = RunPrefixLookup(state);
      break;
    }
    default: break;
  }
  // A station file that cannot serve was refused before anything was shown.
  if (stationFile != StationFileState::Usable) ShowStationRefusal(stationFile);
}

}  // namespace tarvek
