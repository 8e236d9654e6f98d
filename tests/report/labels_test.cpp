// The table of labels: every word in both languages, the places filled in
// order, and the language chosen from a locale name.
#include "report/labels.h"

#include <gtest/gtest.h>

#include <string>

namespace planeframe {
namespace {

TEST(Labels, EveryLabelHasBothLanguagesAndTheSamePlaces) {
  for (int k = 0; k < static_cast<int>(LabelId::Count_); ++k) {
    const auto id = static_cast<LabelId>(k);
    const std::string_view en = Label(id, Language::English);
    const std::string_view ja = Label(id, Language::Japanese);
    EXPECT_FALSE(en.empty()) << k;
    EXPECT_FALSE(ja.empty()) << k;
    for (const char* place : {"{1}", "{2}", "{3}", "{4}"}) {
      EXPECT_EQ(en.find(place) == std::string_view::npos, ja.find(place) == std::string_view::npos)
          << k << " " << place;
    }
  }
  // The standard terms.
  EXPECT_EQ(Label(LabelId::BendingMoment, Language::Japanese), "曲げモーメント");
  EXPECT_EQ(Label(LabelId::ShearForce, Language::Japanese), "せん断力");
  EXPECT_EQ(Label(LabelId::AxialForce, Language::Japanese), "軸力");
  EXPECT_EQ(Label(LabelId::SupportReactions, Language::Japanese), "支点反力");
}

TEST(Labels, FillPutsTheValuesInTheirPlaces) {
  EXPECT_EQ(Fill("{1} (x = {2} m from node {3})", {"4.17", "2.61", "2"}), "4.17 (x = 2.61 m from node 2)");
  EXPECT_EQ(Fill("{1}（節点{3}から x = {2} m）", {"4.17", "2.61", "2"}), "4.17（節点2から x = 2.61 m）");
  EXPECT_EQ(Fill("{2} and {9}", {"a"}), " and ");  // a place without a value stays empty
  EXPECT_EQ(Fill("{x}", {"a"}), "{x}");
}

TEST(Labels, LanguageFollowsTheLocaleName) {
  struct Case {
    const char* locale;
    Language language;
  } cases[] = {{"ja_JP.UTF-8", Language::Japanese}, {"ja", Language::Japanese},
               {"en_GB.UTF-8", Language::English},  {"C", Language::English},
               {"C.UTF-8", Language::English},      {"POSIX", Language::English}};
  for (const Case& c : cases) EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
}

}  // namespace
}  // namespace planeframe
