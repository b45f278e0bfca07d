/*
 * Checks how table files become typed records with lookup by id. The first Load or LoadAll reads
 * the asset, matches columns to fields by name and converts the cells; later calls use the rows
 * already held. Faulty content costs a warning and leaves the field's default instead of stopping
 * the read. Tests therefore place the asset before the first Load, and open a LogCapture before it
 * when they count warnings.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContentTest.h"
#include "content/Challenge.h"
#include "content/Configuration.h"
#include "content/Level.h"
#include "content/Stage.h"
#include "engine/io/LogCapture.h"

namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<std::int32_t>;

using TableRecordTest = ContentTest;

TEST_F(TableRecordTest, ColumnsFillTheFieldsOfTheSameName) {
    engine::LogCapture log;
    Asset("Config/stage.csv",
          "id,note,category,levels_add_star,grid,game_num,lock_star\n"
          "编号,备注,分类,星级,棋盘,关卡数,解锁星\n"
          "int,string,List<string>,List<int>,List<int>,int,int\n"
          "1,ignored,动物||水果,1|2|4,3|3,5,0\n"
          "2,short row,\n"
          "3,extra cells,a,1,4|4,2,7,beyond,the,header\n");
    const Data::Stage* first = Data::Stage::Load(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->category, (Strings{"动物", "", "水果"}));
    EXPECT_EQ(first->levels_add_star, (Ints{1, 2, 4}));
    EXPECT_EQ(first->grid, (Ints{3, 3}));
    EXPECT_EQ(first->game_num, 5);
    EXPECT_EQ(first->lock_star, 0);

    // Row 2 ends after category. Missing cells keep the defaults without a warning, unlike an
    // empty cell in a list-of-int column, which is malformed and logged.
    const Data::Stage* shortRow = Data::Stage::Load(2);
    ASSERT_NE(shortRow, nullptr);
    EXPECT_EQ(shortRow->category, Strings{}) << "an empty string-list cell is an empty list";
    EXPECT_EQ(shortRow->levels_add_star, Ints{});
    EXPECT_EQ(shortRow->game_num, 0);

    const Data::Stage* extra = Data::Stage::Load(3);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->lock_star, 7);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << "unknown columns and extra cells are not errors";
}

TEST_F(TableRecordTest, ALaterRowReplacesTheEarlierOneInItsPlace) {
    Asset("Config/challenge.csv", "id,tag\n,\nint,string\n30,动物\n10,水果\n30,成语\n20,电影\n");
    // The second row with id 30 takes over the slot of the first, so it stays ahead of 10 and 20
    // in the items.
    const Data::Challenge* replaced = Data::Challenge::Load(30);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->tag, "成语");
    Strings order;
    for (const Data::Challenge& challenge : Data::Challenge::items()) order.push_back(challenge.tag);
    EXPECT_EQ(order, (Strings{"成语", "水果", "电影"})) << "table order, not id order";
    EXPECT_EQ(Data::Challenge::Load(40), nullptr);
}

TEST_F(TableRecordTest, AMalformedNumberKeepsTheDefaultAndNamesWhereItIs) {
    engine::LogCapture log;
    // The quoted cell in the third row holds a line break before the 3, which is not among the
    // blanks a number may have around it. That row covers two lines of the table, 6 and 7, and is
    // reported by its first.
    StageTable({
        "1,1|2,x5,0,动物,3|3",
        "2,1||2,4,0,动物,",
        "3,,4,\"\n3\",动物,4|4",
    });
    Data::Stage::LoadAll();
    ASSERT_EQ(Data::Stage::items().size(), 3u);
    EXPECT_EQ(Data::Stage::Load(1)->game_num, 0);
    EXPECT_EQ(Data::Stage::Load(1)->grid, (Ints{3, 3})) << "the rest of the row is read";
    EXPECT_EQ(Data::Stage::Load(2)->levels_add_star, Ints{});
    EXPECT_EQ(Data::Stage::Load(2)->grid, Ints{});
    EXPECT_EQ(Data::Stage::Load(3)->levels_add_star, Ints{});
    EXPECT_EQ(Data::Stage::Load(3)->lock_star, 0);
    EXPECT_EQ(Data::Stage::Load(3)->grid, (Ints{4, 4}));

    const char* expected[] = {
        "Config/stage line 4, column 'game_num': 'x5' is not an integer",
        "Config/stage line 5, column 'levels_add_star': '1||2' is not a list of int",
        "Config/stage line 5, column 'grid': '' is not a list of int",
        "Config/stage line 6, column 'levels_add_star': '' is not a list of int",
        "Config/stage line 6, column 'lock_star': '\n3' is not an integer",
    };
    for (const char* fragment : expected)
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, fragment)) << fragment;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), std::size(expected));
}

TEST_F(TableRecordTest, AListColumnWhoseTypeDoesNotFitItsFieldKeepsTheDefault) {
    engine::LogCapture log;
    Asset(
        "Config/stage.csv",
        "id,category,grid,levels_add_star\n,,,\nint,List<string>,string,List<thing>\n1,动物|水果,3|3,1|2\n");
    // The grid column is declared string, which is no list type, and List<thing> has no known
    // element word, so neither cell is converted although 3|3 and 1|2 would be fine as lists of
    // int.
    const Data::Stage* stage = Data::Stage::Load(1);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->category, (Strings{"动物", "水果"}));
    EXPECT_EQ(stage->grid, Ints{});
    EXPECT_EQ(stage->levels_add_star, Ints{});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Config/stage, column 'grid': its type 'string'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "column 'levels_add_star': its type 'List<thing>'"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u) << "once per column, not per row";
}

TEST_F(TableRecordTest, ATableWithRowsIsReadOnceAndAnEmptyOneOnEveryLoad) {
    LevelTable({"1_1,0,老虎|狮子"});
    ASSERT_NE(Data::Level::Load("1_1"), nullptr);
    // The asset changes under a table that already holds a row, so Load must keep answering from
    // memory until Reload.
    LevelTable({"1_1,0,改了", "1_2,0,新的"});
    EXPECT_EQ(Data::Level::Load("1_1")->words, (Strings{"老虎", "狮子"})) << "not read again";
    EXPECT_EQ(Data::Level::Load("1_2"), nullptr);
    Data::Level::Reload();
    EXPECT_EQ(Data::Level::Load("1_1")->words, Strings{"改了"});

    // A miss leaves the table empty, so the next Load tries the asset again; content that arrives
    // later is picked up this way.
    EXPECT_EQ(Data::Challenge::Load(1), nullptr) << "missing asset";
    Asset("Config/challenge.csv", "id,tag\n,\nint,string\n");
    EXPECT_EQ(Data::Challenge::Load(1), nullptr) << "header only";
    Asset("Config/challenge.csv", "id,tag\n,\nint,string\n1,动物\n");
    ASSERT_NE(Data::Challenge::Load(1), nullptr) << "an empty table is read again";
    EXPECT_EQ(Data::Challenge::Load(1)->tag, "动物");
}

TEST_F(TableRecordTest, ConfigurationIntegersAreReadOrLoggedByKey) {
    Asset("Config/configuration.csv",
          "id,str,desc\n名称,值,说明\nstring,string,string\n"
          "CHALLENGE_SHOW_COUNT, 6 ,\"offered categories, at most\"\nAUTO_HINT_DELAY_TIME,ten,\n");
    EXPECT_EQ(Data::Configuration::Load("CHALLENGE_SHOW_COUNT")->desc, "offered categories, at most");
    // IntValue parses the text of the str column and drops the blanks around the 6.
    EXPECT_EQ(Data::Configuration::IntValue("CHALLENGE_SHOW_COUNT"), 6);

    engine::LogCapture log;
    // Both failures give nullopt, so the caller cannot tell a bad number from a missing row; the
    // log line does.
    EXPECT_EQ(Data::Configuration::IntValue("AUTO_HINT_DELAY_TIME"), std::nullopt);
    EXPECT_EQ(Data::Configuration::IntValue("MISSING"), std::nullopt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'AUTO_HINT_DELAY_TIME': 'ten' is not an integer"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Config/configuration has no row 'MISSING'"));
}

}  // namespace
