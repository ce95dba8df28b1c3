// The table of first places by id the catalogue finds its songs with: the first place of an id
// wins, an absent id is not found, and a table given more places than it was made for still finds
// every one of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/IdPlaces.h"

namespace {

struct Case {
  const char* name;
  size_t reserved;
  int ids;
};

class IdPlacesTest : public ::testing::TestWithParam<Case> {};

TEST_P(IdPlacesTest, FindsTheFirstPlaceOfEveryIdAndNothingElse) {
  // Each id twice: the second half repeats the first.
  const int ids = GetParam().ids;
  std::vector<std::string> list;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < ids; ++i) list.push_back("srv_" + std::to_string(i));
  const auto idAt = [&list](uint32_t place) { return std::string_view(list[place]); };
  IdPlaces places;
  places.Reserve(GetParam().reserved);
  for (uint32_t place = 0; place < list.size(); ++place)
    EXPECT_EQ(places.Add(idAt, place), place < static_cast<uint32_t>(ids)) << place;
  for (int i = 0; i < ids; ++i) ASSERT_EQ(places.Find(idAt, list[static_cast<size_t>(i)]), i);
  EXPECT_EQ(places.Find(idAt, "srv_"), -1);
  EXPECT_EQ(places.Find(idAt, "srv_" + std::to_string(ids)), -1);
  EXPECT_EQ(places.Find(idAt, ""), -1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, IdPlacesTest,
                         ::testing::Values(Case{"Reserved", 2000, 1000}, Case{"NothingReserved", 0, 1000},
                                           Case{"OutgrowsItsRoom", 10, 5000}, Case{"Empty", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IdPlaces, ATableNeverFilledFindsNothing) {
  const IdPlaces places;
  EXPECT_EQ(places.Find([](uint32_t) { return std::string_view("x"); }, "x"), -1);
}

}  // namespace
