#include "ostrel_ui_kit/foundation/color/ui_kit_colors_for_objects.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace ostrel_ui_kit;
using C = UIKitColorsForObjects;

TEST(ColorsForObjects, FromNameTableIgnoresCase) {
  struct Case {
    const char* name;
    QRgb color;
  } cases[] = {{"vehicle.car", 0xFF45A2C9},   {"VEHICLE.CAR", 0xFF45A2C9},
               {"AC (Phase 1)", 0xFFFC0E34},  {"ac (phase 1)", 0xFFFC0E34},
               {"implicit", 0xFF1E90FF},      {"Practice Answer", 0xFF50CC3D},
               {"traffic_light", 0xFFCCFF00}, {"vegetation.trunk/branch", 0xFF909A1B},
               {"false", 0xFF6B7280},         {"r7-r8", 0xFFFFE5B4}};
  for (const auto& c : cases) EXPECT_EQ(C::fromName(QString(c.name)), c.color) << c.name;
}

TEST(ColorsForObjects, DigestChoosesFromTheNeonPalette) {
  EXPECT_EQ(C::neonColors().size(), 73u);
  EXPECT_EQ(C::getRandomColorUsingHash(QString("abc")), 0xFF7DF9FFu);  // ElectricBlue, index 46
  EXPECT_EQ(C::getRandomColorUsingHash(QString("ABC")), 0xFF7DF9FFu);
  EXPECT_EQ(C::fromName(QString("Some New Class")), C::getRandomColorUsingHash(QString("some new class")));
  EXPECT_EQ(C::fromName(std::nullopt), 0xFF66FF00u);
  EXPECT_EQ(C::getRandomColorUsingHash(QString()), 0xFF66FF00u);
  EXPECT_EQ(C::getRandomColorUsingHash(std::nullopt), 0xFF66FF00u);
  EXPECT_EQ(C::fromName(QString("")), 0xFF66FF00u);
}

TEST(ColorsForObjects, ClassificationPaletteExcludesColourWordLookalikes) {
  const QStringList expected = QString(
      "BrightGreen BrightMagenta BrightPink BrightPurple BrightTeal ElectricCyan ElectricFlamingo "
      "ElectricGreen ElectricIndigo ElectricLime ElectricPink ElectricPurple ElectricSheep "
      "ElectricViolet FluorescentGreen FluorescentPink FluorescentTurquoise FluorescentYellow "
      "LightNeonPink NeonBlue NeonGreen NeonPink NeonPurple NeonYellow BlizzardBlue BrightLavender "
      "BrightTurquoise BrilliantRose ElectricBlue ElectricLavender ElectricMint GlowingRaspberry "
      "HotMagenta LimeShock MegaNeonBlue NeonLime NeonMint NeonSkyBlue NuclearGreen PlasmaPlum "
      "PsychedelicPurple RazzleDazzleRose ShockingPink UltraViolet VividRaspberry").split(' ');
  QStringList got;
  for (const auto& e : C::nonColorNameHashPalette()) got << e.name;
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(C::looksLikeReservedColorName(0xFFFF0055));   // PinkishRedNeon, hue exactly 340
  EXPECT_FALSE(C::looksLikeReservedColorName(0xFFCCFF00));  // ElectricLime, hue 72
}

TEST(ColorsForObjects, ClassificationValues) {
  EXPECT_EQ(C::colorForClassificationValue("lane colour", "  YELLOW "), 0xFFFCFB51u);
  EXPECT_EQ(C::colorForClassificationValue("x", "White"), 0xFFFFFFFFu);
  EXPECT_EQ(C::colorForClassificationValue("x", "red"), 0xFFD93636u);
  // "dark_red" normalises to "dark red", not reserved: the digest picks a non-reddish colour.
  const QRgb c = C::colorForClassificationValue("Paint", "dark_red");
  bool inPalette = false;
  for (const auto& e : C::nonColorNameHashPalette()) inPalette |= e.color == c;
  EXPECT_TRUE(inPalette);
  EXPECT_FALSE(C::looksLikeReservedColorName(c));
  EXPECT_EQ(c, C::colorForClassificationValue("PAINT", "DARK_RED"));
}

TEST(ColorsForObjects, QuorvelLabels) {
  EXPECT_EQ(C::colorForQuorvelLabel(QString("Double_Dash")), 0xFFFFC800u);
  EXPECT_EQ(C::colorForQuorvelLabel(QString("---")), 0xFF3B3B3Bu);
  EXPECT_EQ(C::colorForQuorvelLabel(QString("left  road-edge")), 0xFF18EAEDu);
  EXPECT_EQ(C::colorForQuorvelLabel(QString("not painted/no color")), 0xFF3B3B3Bu);
  EXPECT_FALSE(C::colorForQuorvelLabel(QString("purple stripes")).has_value());
  EXPECT_FALSE(C::colorForQuorvelLabel(QString()).has_value());
  EXPECT_FALSE(C::colorForQuorvelLabel(std::nullopt).has_value());
  EXPECT_EQ(C::normalizeColorKey("  A__b -\t c  "), QString("a b c"));
}
