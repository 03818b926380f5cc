#include "beam_list.h"

#include "beam_engine.h"
#include "console.h"
#include "prefix_lookup.h"
#include "print_list.h"
#include "screen_list.h"

void BeamList(int choice) {
  switch (choice) {
    case 1: {
      ScreenListState state;
      RunBeam([&state](const BeamEntry& entry, const StationRecord&) { return ScreenList(entry, state); });
      break;
    }
    case 2: {
      PrintListState state;
      RunBeam([&state](const BeamEntry& entry, const StationRecord& station) {
        return PrintList(entry, station, state);
      });
      // However the run ended, what was printed goes to the printer now.
      FinishPrinting();
      break;
    }
    case 3: {
      PrefixLookupState state;
      // A callsign gets its answer from the country file even when QTH.DAT holds no row.
      RunBeam([&state](const BeamEntry& entry, const StationRecord& station) {
                return PrefixLookup(entry, station, state);
              },
              [&state](const StationRecord& station) { PrefixLookupWithoutRecords(station, state); });
      break;
    }
    default: break;
  }
}
