// Splitting CSV lines and quoting fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/records/csv_line.h"

namespace tarvek {

namespace {

struct SplitCase {
  std::string line;
  std::vector<std::string> fields;
};

TEST(CsvLine, SplitsPlainAndQuotedFields) {
  // Commas outside quotes separate, so n of them give n + 1 fields, and an empty line gives one
  // empty field, not none. Blanks around a field are kept. Inside quotes a doubled quote stands
  // for one, so four quotes in a row are a field holding a single quote.
  const std::vector<SplitCase> cases = {
      {"", {""}},
      {"a", {"a"}},
      {"a,b,c", {"a", "b", "c"}},
      {",", {"", ""}},
      {"a,,", {"a", "", ""}},
      {" a , b ", {" a ", " b "}},
      {"\"a,b\",c", {"a,b", "c"}},
      {"x,\"\"", {"x", ""}},
      {"\"say \"\"hi\"\"\",2", {"say \"hi\"", "2"}},
      {"\"\"\"\"", {"\""}},
      {"1,\"Boston, MA\",42.36,71.06", {"1", "Boston, MA", "42.36", "71.06"}},
  };
  for (const SplitCase& c : cases) {
    CsvLine split = SplitCsvLine(c.line);
    EXPECT_FALSE(split.Error) << c.line << ": " << split.Error.value_or("");
    EXPECT_EQ(split.Fields, c.fields) << c.line;
  }
}

TEST(CsvLine, RefusesBrokenQuoting) {
  // Fields are counted from 1 in the reasons. In the second line the final two quotes read as one
  // quote within the text, which leaves the field open.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a,\"open", "quoted field 2 has no closing quote"},
      {"\"ends in doubled quote\"\"", "quoted field 1 has no closing quote"},
      {"\"closed\"tail,b", "text follows the closing quote of field 1"},
      {"a,b\"c", "field 2 holds a quote but is not enclosed in quotes"},
  };
  for (const auto& [line, reason] : cases) {
    // An accepted line has no Error; the substitute text then makes the check fail with a readable
    // difference.
    EXPECT_EQ(SplitCsvLine(line).Error.value_or("(accepted)"), reason) << line;
  }
}

TEST(CsvLine, QuotesOnlyWhenNeededAndSplitsBackToTheSameField) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Hawaii", "Hawaii"},
      {"", ""},
      {" padded ", " padded "},
      {"Boston, MA", "\"Boston, MA\""},
      {"The \"Big\" One", "\"The \"\"Big\"\" One\""},
      {"two\nlines", "\"two\nlines\""},
  };
  for (const auto& [field, quoted] : cases) {
    EXPECT_EQ(QuoteCsvField(field), quoted);
    if (field.find('\n') == std::string::npos) {
      // The field is written twice so that it is read back both before a comma and at the end of
      // the line.
      CsvLine back = SplitCsvLine(QuoteCsvField(field) + "," + QuoteCsvField(field));
      EXPECT_EQ(back.Fields, (std::vector<std::string>{field, field})) << field;
    }
  }
}

}  // namespace

}  // namespace tarvek
