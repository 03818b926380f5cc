/*
 * Answers a typed text in three stages: the text is classified once, rows are offered one at a
 * time, and the end result is drawn from what was kept. LookupAnswer carries all state between the
 * stages. Rows must be offered in file order, because ties are settled by it.
 */
#include "model/answer/lookup_answer.h"

#include <algorithm>

#include "model/answer/callsign_row.h"
#include "model/typed/bearing_text.h"

namespace tarvek {

namespace {

std::string PrefixCount(std::size_t count) {
  if (count == 0) return "no prefixes";
  return std::to_string(count) + (count == 1 ? " prefix" : " prefixes");
}

}  // namespace

// A text that is neither a sector nor refused leaves both marks unset and is handled as a prefix.
LookupQuery ReadLookupQuery(std::string_view typed) {
  LookupQuery query;
  query.Typed = UpperCaseLetters(typed);
  BearingText bearing = ReadBearingText(query.Typed);
  if (bearing.Kind == BearingTextKind::Sector) query.Sector = bearing.Sector;
  query.Refused = bearing.Kind == BearingTextKind::Refused;
  return query;
}

// substr stops at the field's end, so six typed characters are compared with five and fail. An
// empty typed text matches every row.
bool PrefixMatches(std::string_view storedPrefix, std::string_view typedPrefix) {
  return storedPrefix.substr(0, typedPrefix.size()) == typedPrefix;
}

LookupAnswer StartLookupAnswer(const LookupQuery& query, const ListStation& station) {
  LookupAnswer answer;
  answer.Query = query;
  answer.Station = station;
  return answer;
}

bool OfferLookupRow(LookupAnswer& answer, const BeamEntry& row) {
  if (answer.Query.Refused) return false;
  if (answer.Query.Sector) {
    // The test is for presence, not value: a place exactly on the first bearing has offset 0 and
    // is kept.
    if (std::optional<int> offset = PlaceInSector(*answer.Query.Sector, answer.Station, row.Position, row.Bearing)) {
      answer.SectorRows.push_back({*offset, row});
    }
    return false;
  }
  if (PrefixMatches(row.Prefix, answer.Query.Typed)) {
    ++answer.RowsShown;
    answer.ShownRow = row;
    // One matching prefix rules out the callsign answer, so the candidates gathered so far are
    // dropped.
    answer.StoredRows.clear();
    return true;
  }
  if (answer.RowsShown == 0 && MayAnswerCallsign(row.Prefix, answer.Query.Typed)) answer.StoredRows.push_back(row);
  return false;
}

LookupEnd FinishLookupAnswer(const LookupAnswer& answer, const std::function<std::filesystem::path()>& countryFile) {
  std::optional<CountryFileReading> reading;
  return FinishLookupAnswer(answer, [&]() -> const CountryFileReading& {
    // The reading outlives the inner call, so the reference handed out stays valid.
    if (!reading) reading = ReadCountryFileAt(countryFile());
    return *reading;
  });
}

LookupEnd FinishLookupAnswer(const LookupAnswer& answer,
                             const std::function<const CountryFileReading&()>& readCountryFile) {
  LookupEnd end;
  if (answer.Query.Refused) return end;
  if (answer.Query.Sector) {
    std::vector<SectorRow> rows = answer.SectorRows;
    // Then by range along the path asked: a long path is the longer the
    // shorter its short path.
    const bool longPath = answer.Query.Sector->LongPath;
    // The stable sort leaves places with equal offset and range in file order. On a long path,
    // ranges 3000 and 9000 at one offset come out as 9000, 3000.
    std::stable_sort(rows.begin(), rows.end(), [longPath](const SectorRow& a, const SectorRow& b) {
      if (a.Offset != b.Offset) return a.Offset < b.Offset;
      return longPath ? a.Entry.Range > b.Entry.Range : a.Entry.Range < b.Entry.Range;
    });
    for (SectorRow& row : rows) end.SectorRows.push_back(std::move(row.Entry));
    end.SectorHeading = SectorHeading(*answer.Query.Sector) + ": " + PrefixCount(end.SectorRows.size());
    if (end.SectorRows.size() == 1) {
      const BeamEntry& one = end.SectorRows.front();
      end.Place = PlaceOfRow(one);
    }
    return end;
  }
  // Nothing typed asks for every prefix: no callsign to look up.
  if (answer.RowsShown == 0 && !answer.Query.Typed.empty()) {
    end.Callsign = AnswerCallsign(answer.Query.Typed, readCountryFile(), answer.Station, answer.StoredRows);
    // Only the ListPlace part is copied; an answer without a row leaves Place empty.
    if (end.Callsign->HasRow) end.Place = static_cast<const ListPlace&>(*end.Callsign);
  } else if (answer.RowsShown == 1) {
    end.Place = PlaceOfRow(answer.ShownRow);
  }
  return end;
}

}  // namespace tarvek
