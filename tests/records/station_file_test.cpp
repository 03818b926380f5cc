/*
 * Encodes station records and checks the stored bytes and the values decoded from them. The texts
 * fill the first 82 bytes at fixed widths and the two coordinates follow as doubles, so a changed
 * width moves every field behind it.
 */
#include "model/records/station_file.h"

#include <gtest/gtest.h>

namespace tarvek {

TEST(StationRecordLayout, FieldsAtTheirOffsets) {
  StationRecord record =
      MakeStationRecord("A very long operator name here", "W9XYZ", "Chicago", "Illinois", "USA", 41.93f, 87.82f);
  StationRecordBytes bytes = EncodeStationRecord(record);
  std::string text(bytes.begin(), bytes.begin() + 82);
  // The name has 30 characters and is cut to the field's 25.
  EXPECT_EQ(text.substr(0, 25), "A very long operator name");
  EXPECT_EQ(text.substr(25, 10), "W9XYZ     ");
  EXPECT_EQ(text.substr(35, 20), "Chicago" + std::string(13, ' '));
  // The state is cut to two characters with its letter case kept, so Illinois becomes Il, not IL.
  EXPECT_EQ(text.substr(55, 2), "Il");
  EXPECT_EQ(text.substr(57, 25), "USA" + std::string(22, ' '));
  const std::uint8_t latitude[] = {0x00, 0x00, 0x00, 0x40, 0x0A, 0xF7, 0x44, 0x40};
  EXPECT_TRUE(std::equal(bytes.begin() + 82, bytes.begin() + 90, latitude));
  StationRecord back = DecodeStationRecord(bytes);
  // This is the exact value of the float 41.93f, which the double stores without further loss.
  EXPECT_EQ(back.Latitude, 41.93000030517578125);
  EXPECT_EQ(back.Longitude, 87.81999969482421875);
  EXPECT_EQ(back.Name.size(), 25u);
  EXPECT_EQ(back.State, "Il");
}

TEST(StationRecordLayout, EmptyTextsAreBlanksAndSouthIsNegative) {
  StationRecord record = MakeStationRecord("", "", "", "Texas", "", -33.87f, -151.21f);
  StationRecordBytes bytes = EncodeStationRecord(record);
  // The first 55 bytes are name, callsign and city: 25 + 10 + 20.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 55), std::string(55, ' '));
  EXPECT_EQ(std::string(bytes.begin() + 55, bytes.begin() + 57), "Te");
  EXPECT_LT(DecodeStationRecord(bytes).Latitude, 0);
  EXPECT_EQ(DecodeStationRecord(bytes).Latitude, static_cast<double>(-33.87f));
}

}  // namespace tarvek
