// The section calculator's shapes against hand-worked values, an H whose
// web is as wide as its flanges against the solid rectangle it is, the
// dimensions that make no section, and the material presets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "frame_model/section_shapes.h"

namespace planeframe {
namespace {

TEST(SectionShapes, RectangleAndHSectionHoldTheirHandWorkedValues) {
  // 300 x 600 concrete beam, in m: A = 0.18, I = 0.3 * 0.6^3 / 12.
  const auto beam = RectangleSection(0.3, 0.6);
  ASSERT_TRUE(beam);
  EXPECT_DOUBLE_EQ(beam->area, 0.18);
  EXPECT_DOUBLE_EQ(beam->inertia, 0.0054);
  // H-400x200x8x13, in mm: A = 2 * 200 * 13 + 374 * 8,
  // I = (200 * 400^3 - 192 * 374^3) / 12.
  const auto h = HSection(400.0, 200.0, 8.0, 13.0);
  ASSERT_TRUE(h);
  EXPECT_DOUBLE_EQ(h->area, 8192.0);
  EXPECT_NEAR(h->inertia, 2755784192.0 / 12.0, 1e-3);
}

TEST(SectionShapes, AnHWithItsWebAsWideAsItsFlangesIsTheSolidRectangle) {
  for (const double flange : {0.01, 0.05, 0.2}) {
    const auto h = HSection(0.5, 0.25, 0.25, flange);
    const auto solid = RectangleSection(0.25, 0.5);
    ASSERT_TRUE(h && solid);
    EXPECT_NEAR(h->area, solid->area, 1e-15) << flange;
    EXPECT_NEAR(h->inertia, solid->inertia, 1e-15) << flange;
  }
}

TEST(SectionShapes, DimensionsThatMakeNoSectionGiveNone) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(RectangleSection(0.0, 0.6));
  EXPECT_FALSE(RectangleSection(0.3, -0.6));
  EXPECT_FALSE(RectangleSection(nan, 0.6));
  EXPECT_FALSE(RectangleSection(0.3, infinity));
  const struct {
    double depth, width, web, flange;
    const char* why;
  } cases[] = {
      {0.0, 200.0, 8.0, 13.0, "no depth"},
      {400.0, -200.0, 8.0, 13.0, "negative width"},
      {400.0, 200.0, 0.0, 13.0, "no web"},
      {400.0, 200.0, 8.0, nan, "flange thickness not a number"},
      {400.0, 200.0, 8.0, 200.0, "flanges meet: no web"},
      {400.0, 200.0, 8.0, 250.0, "flanges thicker than half the depth"},
      {400.0, 200.0, 201.0, 13.0, "web wider than the flanges"},
  };
  for (const auto& c : cases) EXPECT_FALSE(HSection(c.depth, c.width, c.web, c.flange)) << c.why;
}

TEST(SectionShapes, MaterialPresetsAreSteelConcreteAndTimberInTfPerSquareMetre) {
  const auto presets = MaterialPresets();
  ASSERT_EQ(presets.size(), 3u);
  EXPECT_EQ(std::string(presets[0].name), "steel");
  EXPECT_EQ(presets[0].modulus, 2.1e7);  // the modulus of the examples' steel members
  EXPECT_EQ(std::string(presets[1].name), "concrete");
  EXPECT_EQ(presets[1].modulus, 2.1e6);
  EXPECT_EQ(std::string(presets[2].name), "timber");
  EXPECT_EQ(presets[2].modulus, 1.0e6);
}

}  // namespace
}  // namespace planeframe
