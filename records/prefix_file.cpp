/*
 * Converts a prefix record to and from its fixed byte layout: prefix at 0, place at 5, latitude at
 * 50, longitude at 58. The encoder, the decoder and the two single-field readers must agree on
 * these offsets, or stored records would be misread.
 */
#include "records/prefix_file.h"

#include "records/record_fields.h"

PrefixRecordBytes EncodePrefixRecord(const PrefixRecord& record) {
  PrefixRecordBytes bytes{};
  std::span<std::uint8_t> all(bytes);
  PutTextField(all.subspan(0, PrefixWidth), record.Prefix);
  PutTextField(all.subspan(5, PlaceWidth), record.Place);
  PutDoubleField(all.subspan<50, 8>(), record.Latitude);
  PutDoubleField(all.subspan<58, 8>(), record.Longitude);
  return bytes;
}

PrefixRecord DecodePrefixRecord(std::span<const std::uint8_t, PrefixRecordLength> bytes) {
  PrefixRecord record;
  record.Prefix = GetTextField(bytes.subspan(0, PrefixWidth));
  record.Place = GetTextField(bytes.subspan(5, PlaceWidth));
  record.Latitude = GetDoubleField(bytes.subspan<50, 8>());
  record.Longitude = GetDoubleField(bytes.subspan<58, 8>());
  return record;
}

// Reads its double straight from the bytes, without building the record's strings.
double PrefixLatitude(std::span<const std::uint8_t, PrefixRecordLength> bytes) {
  return GetDoubleField(bytes.subspan<50, 8>());
}

double PrefixLongitude(std::span<const std::uint8_t, PrefixRecordLength> bytes) {
  return GetDoubleField(bytes.subspan<58, 8>());
}
