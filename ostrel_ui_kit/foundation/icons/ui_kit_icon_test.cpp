#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace ostrel_ui_kit;
using I = UIKitIconFromString;

TEST(UIKitIconFromString, LooksUpLightSolidAndBrandKeys) {
  EXPECT_EQ(I::keyCount(), 988);
  EXPECT_EQ(I::get(QString("lightAperture")), (UIKitIcon{"Aperture", UIKitIconFamily::light, 0xE2DF}));
  EXPECT_EQ(I::getSolid(QString("lightAperture")), (UIKitIcon{"Aperture", UIKitIconFamily::solid, 0xE2DF}));
  EXPECT_EQ(I::getLight(QString("solidAperture")), (UIKitIcon{"Aperture", UIKitIconFamily::light, 0xE2DF}));
  EXPECT_EQ(I::get(QString("solidCheck")).codePoint, 0xF00Cu);
  EXPECT_EQ(I::get(QString("lightXmark")).codePoint, 0xF00Du);
  EXPECT_EQ(I::get(QString("lightGear")).codePoint, 0xF013u);
  EXPECT_EQ(I::get(QString("lightFolderOpen")).codePoint, 0xF07Cu);
  EXPECT_EQ(I::get(QString("lightArrowDown")).codePoint, 0xF063u);
  EXPECT_EQ(I::get(QString("lightDrawPolygon")).codePoint, I::get(QString("lightVectorPolygon")).codePoint);
  EXPECT_EQ(I::get(QString("lightDrawSquare")).codePoint, 0xF5EFu);
  EXPECT_EQ(I::getSolid(QString("github")), (UIKitIcon{"github", UIKitIconFamily::brands, 0xF09B}));
}

TEST(UIKitIconFromString, DefaultsForAbsentAndUnknownNames) {
  const UIKitIcon lightDefault{"ImageSlash", UIKitIconFamily::light, 0xE1B7};
  EXPECT_EQ(I::get(QString("nope")), lightDefault);
  EXPECT_EQ(I::get(std::nullopt), lightDefault);
  EXPECT_EQ(I::getLight(std::nullopt), lightDefault);
  EXPECT_EQ(I::getSolid(std::nullopt), (UIKitIcon{"ImageSlash", UIKitIconFamily::solid, 0xE1B7}));
  EXPECT_EQ(I::getSolid(QString("nope")), lightDefault);
}

TEST(UIKitIcon, RendersTintedFromOwnAssetsAndFallsBackToTheDefaultPicture) {
  const UIKitIcon check = I::get(QString("solidCheck"));
  EXPECT_TRUE(check.assetPath().endsWith("/check.svg"));
  EXPECT_TRUE(I::get(QString("lightRobot")).assetPath().endsWith("/image-slash.svg"));
  EXPECT_EQ(UIKitIcon::fromCodePoint(0xF058, UIKitIconFamily::solid).name, QString("CircleCheck"));
  const QImage img = renderUIKitIcon(check, QSize(24, 24), 0xFFFF0000);
  int red = 0, other = 0;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      const QRgb px = img.pixel(x, y);
      if (qAlpha(px) == 0) continue;
      (qGreen(px) == 0 && qBlue(px) == 0) ? ++red : ++other;
    }
  }
  EXPECT_GT(red, 20);
  EXPECT_EQ(other, 0);
  const QImage mark = getUIKitShape("assets/marks/horizontalBlack.svg", std::nullopt, 24);
  EXPECT_EQ(mark.height(), 24);
  EXPECT_EQ(mark.width(), 90);  // 120 x 32 at height 24
}

TEST(OsWindowClass, BoundsBelongToTheLargerClass) {
  EXPECT_EQ(osWindowClass(599.9), OsWindowClass::compact);
  EXPECT_EQ(osWindowClass(600), OsWindowClass::medium);
  EXPECT_EQ(osWindowClass(839.9), OsWindowClass::medium);
  EXPECT_EQ(osWindowClass(840), OsWindowClass::expanded);
}
