// The main menu's DX cluster item: offered as item 4 when CLUSTER.CFG is in
// the working directory, with the way out moved to item 5; the page it
// opens, left with Esc for the menu; a CLUSTER.CFG that cannot serve said
// on a page of its own. (Without the file the menu is as it always was:
// main_menu_test.cpp.)
#include <gtest/gtest.h>

#include <filesystem>

#include "programs/trvmain/main_menu.h"
#include "tests/trvmain/main_test.h"

namespace tarvek {

namespace {

class ClusterItem : public MainProgramTest {
 protected:
  void SetUp() override {
    MainProgramTest::SetUp();
    WriteStation();
    WritePrefixes(3);
  }

  // The index of the first kept frame whose row holds text, or -1.
  int FirstFrameWith(int row, const std::string& text) const {
    for (std::size_t i = 0; i < backend->Frames.size(); ++i) {
      if (RowText(backend->Frames[i], row).find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }
};

}  // namespace

TEST_F(ClusterItem, WithClusterCfgTheMenuHasFiveItemsTheWayOutLast) {
  // The window as it stands with four items.
  Press({KeyEscape, "y"});
  EXPECT_EQ(RunBody([] { MainMenu(RangeUnit::Miles); }).Status, 0);
  std::vector<std::string> fourItems;
  for (int row = 1; row <= 25; ++row) fourItems.push_back(Row(row));
  WriteFile("CLUSTER.CFG", "# the club's node\n127.0.0.1 9\n");
  EXPECT_TRUE(ClusterItemOffered());
  Press({KeyEscape, "y"});
  EXPECT_EQ(RunBody([] { MainMenu(RangeUnit::Miles); }).Status, 0);
  const std::vector<std::string>& items = MenuItems(true);
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[3], "Watch the DX cluster");
  EXPECT_EQ(items[4], "EXIT to DOS");
  for (int i = 0; i < 5; ++i) {
    std::string row = Row(10 + i);
    EXPECT_NE(row.find(items[static_cast<std::size_t>(i)]), std::string::npos) << row;
  }
  EXPECT_EQ(TextAt(13, 30, 20), "Watch the DX cluster");
  // The window, its footer and the rest stand as they do with four items:
  // the fifth item takes the row that was empty above the footer.
  for (int row = 1; row <= 25; ++row) {
    if (row == 13 || row == 14) continue;
    EXPECT_EQ(Row(row), fourItems[static_cast<std::size_t>(row - 1)]) << "row " << row;
  }
  EXPECT_EQ(TrimTrailing(fourItems[13]).substr(26), TrimTrailing(Row(14)).substr(26).replace(1, 23, 23, ' '));
}

TEST_F(ClusterItem, OnlyAClusterCfgThatNamesANodeOrHasAFaultGivesTheItem) {
  struct Case {
    const char* Name;
    const char* Text;  // nullptr: no file
    bool Offered;
  };
  const Case cases[] = {
      {"no file", nullptr, false},
      {"empty", "", false},
      {"comments only", "# the club's node\n\n   # dx.example.org 7300\n", false},
      {"one node", "# the club's node\ndx.example.org 7300\n", true},
      {"a faulty line", "dx.example.org\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove("CLUSTER.CFG");
    if (c.Text != nullptr) WriteFile("CLUSTER.CFG", c.Text);
    EXPECT_EQ(ClusterItemOffered(), c.Offered);
  }
  // The menu of a comments-only file is the menu of four items.
  WriteFile("CLUSTER.CFG", "# nothing yet\n");
  Press({KeyEscape, "y"});
  EXPECT_EQ(RunBody([] { MainMenu(RangeUnit::Miles); }).Status, 0);
  EXPECT_EQ(TrimTrailing(Row(13)).substr(26), std::string("\xBA      EXIT to DOS      \xBA\xDB\xDB"));
}

TEST_F(ClusterItem, WithoutClusterCfgThereIsNoFifthItem) {
  EXPECT_FALSE(ClusterItemOffered());
  Press({KeyEscape, "y"});
  EXPECT_EQ(RunBody([] { MainMenu(RangeUnit::Miles); }).Status, 0);
  EXPECT_EQ(MenuItems().size(), 4u);
  EXPECT_EQ(TrimTrailing(Row(13)).substr(26), std::string("\xBA      EXIT to DOS      \xBA\xDB\xDB"));
  EXPECT_EQ(Row(14).find("EXIT"), std::string::npos);
}

TEST_F(ClusterItem, TheFifthItemLeavesThroughTheClosingNotice) {
  WriteFile("CLUSTER.CFG", "127.0.0.1 9\n");
  Press({KeyDown, KeyDown, KeyDown, KeyDown, KeyEnter});
  EXPECT_EQ(RunBody([] { MainMenu(RangeUnit::Miles); }).Status, 0);
  EXPECT_EQ(TextAt(16, 19, 42), "appreciated. Please send contributions to:");
  EXPECT_TRUE(backend->Script.empty());
}

TEST_F(ClusterItem, TheFourthItemOpensThePageAndEscBringsTheMenuBack) {
  WriteFile("CLUSTER.CFG", "127.0.0.1 9 n0call\n");
  Press({KeyDown, KeyDown, KeyDown, KeyEnter});
  Pause(200);
  Press({KeyEscape, KeyEscape, "y"});
  EXPECT_EQ(RunBody([] { MainMenu(RangeUnit::Miles); }).Status, 0);
  EXPECT_TRUE(backend->Script.empty());
  int page = FirstFrameWith(2, "127.0.0.1:9  N0CALL  ");
  ASSERT_GE(page, 0) << "the page's head row: the node and the call CLUSTER.CFG names";
  EXPECT_NE(RowText(Frame(page), 3).find("Spotter"), std::string::npos);
  EXPECT_EQ(TextAt(23, 27, 26), "Do you wish to exit? (Y/N)");
  // The menu whole again, with its five items, before the exit question.
  EXPECT_GT(LastFrameWhere([](const ScreenGrid& f) {
              return TextOf(f, 8, 29, 9) == "Main Menu" && TextOf(f, 14, 34, 11) == "EXIT to DOS" &&
                     RowText(f, 23) == std::string(ScreenColumns, ' ');
            }),
            page)
      << "the menu again";
}

TEST_F(ClusterItem, ACallFromTheStationWhenClusterCfgNamesNone) {
  WriteFile("CLUSTER.CFG", "127.0.0.1 9\n");
  Press({KeyDown, KeyDown, KeyDown, KeyEnter});
  Pause(100);
  Press({KeyEscape, KeyEscape, "y"});
  EXPECT_EQ(RunBody([] { MainMenu(RangeUnit::Miles); }).Status, 0);
  EXPECT_GE(FirstFrameWith(2, "127.0.0.1:9  W9XYZ  "), 0);
}

TEST_F(ClusterItem, AClusterCfgThatCannotServeIsSaidUntilAKey) {
  WriteFile("CLUSTER.CFG", "dx.example.org\n");
  Press({KeyDown, KeyDown, KeyDown, KeyEnter, "x", KeyEscape, "y"});
  EXPECT_EQ(RunBody([] { MainMenu(RangeUnit::Miles); }).Status, 0);
  EXPECT_TRUE(backend->Script.empty());
  int said = FirstFrameWith(3, "CLUSTER.CFG line 1: ");
  ASSERT_GE(said, 0);
  EXPECT_EQ(RowText(Frame(said), 3).find("CLUSTER.CFG: "), std::string::npos) << "the file named once";
  EXPECT_NE(RowText(Frame(said), 25).find(".....Press any key to continue....."), std::string::npos);
}

}  // namespace tarvek
