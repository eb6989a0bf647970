#include "ostrel_ui_kit/components/blur/ui_kit_blur.h"

#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/format_badge/os_format_badge.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/foundation/theme/editor_handle_themes.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

using namespace ostrel_ui_kit;

namespace {
using BlurTest = OsThemeTest<true>;

class Stripes : public QWidget {
 public:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    for (int x = 0; x < width(); x += 10) p.fillRect(x, 0, 5, height(), Qt::white);
  }
};
}  // namespace

TEST(Blur, ImageBlurSpreadsAnEdge) {
  QImage img(40, 10, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::black);
  for (int y = 0; y < 10; ++y)
    for (int x = 20; x < 40; ++x) img.setPixel(x, y, 0xFFFFFFFF);
  const QImage blurred = osBlurImage(img, 3);
  ASSERT_EQ(blurred.size(), img.size());
  EXPECT_GT(qRed(blurred.pixel(19, 5)), 0);
  EXPECT_LT(qRed(blurred.pixel(20, 5)), 255);
  EXPECT_EQ(qRed(blurred.pixel(0, 5)), 0);
  EXPECT_EQ(qRed(blurred.pixel(39, 5)), 255);
  EXPECT_EQ(osBlurImage(img, 0), img);
}

TEST_F(BlurTest, BackdropOfSiblingsBeneathAndNothingWithoutSigma) {
  QWidget page;
  page.resize(100, 40);
  auto* stripes = new Stripes;
  stripes->setParent(&page);
  stripes->setGeometry(page.rect());
  auto* frosted = new UIKitBlur(new QLabel("x"), 10, 8, &page);
  frosted->setGeometry(0, 0, 100, 40);
  auto* plain = new UIKitBlur(new QLabel("y"), 0, 8, &page);
  plain->setGeometry(0, 0, 50, 20);
  page.show();
  const QImage back = frosted->backdrop();
  ASSERT_FALSE(back.isNull());
  // Stripes of white and nothing average out to a grey.
  const int r = qRed(back.pixel(50, 20));
  EXPECT_GT(r, 60);
  EXPECT_LT(r, 200);
  EXPECT_FALSE(plain->blurs());
  EXPECT_TRUE(plain->backdrop().isNull());
  EXPECT_TRUE(plain->child()->mask().isEmpty());
}

TEST_F(BlurTest, ResponsiveBuilderByWindowClass) {
  EXPECT_EQ(osResponsiveWidth(std::numeric_limits<double>::infinity(), 900), 900);
  EXPECT_EQ(osResponsiveWidth(500, 900), 500);
  int builds = 0;
  OsResponsiveBuilder holder([&](QWidget*, OsWindowClass c) {
    ++builds;
    return new QLabel(c == OsWindowClass::compact ? "compact" : c == OsWindowClass::medium ? "medium" : "expanded");
  });
  holder.resize(599, 100);
  holder.show();
  EXPECT_EQ(holder.windowClass(), OsWindowClass::compact);
  holder.resize(600, 100);
  EXPECT_EQ(holder.windowClass(), OsWindowClass::medium);
  holder.resize(839, 100);
  EXPECT_EQ(builds, 2);  // same class: kept
  holder.resize(840, 100);
  EXPECT_EQ(holder.windowClass(), OsWindowClass::expanded);
  EXPECT_EQ(static_cast<QLabel*>(holder.content())->text(), "expanded");
}

TEST_F(BlurTest, FormatBadgeColours) {
  OsFormatBadge solid({".mcap"}, OsFormatBadgeEmphasis::solid);
  ASSERT_TRUE(OstrelTokenTheme::of(&solid).brandPalette == OstrelBrandPalette::product());
  EXPECT_EQ(solid.colors(), (OsFormatBadgeColors{0xFFFF5C00, std::nullopt, 0xFFFFFFFF}));
  EXPECT_EQ(osFormatBadgeColors(OsFormatBadgeEmphasis::ghost, 0xFF000000, true),
            (OsFormatBadgeColors{std::nullopt, 0x73000000, 0xFF4D4D4D}));
  EXPECT_EQ(osHarmonizeForeground(0xFFFFFFFF, false), 0xFFB6B6B6u);  // 32 % toward 0x1B
  OsFormatBadge longLabel({"a-very-long-format-name"}, OsFormatBadgeEmphasis::ghost, 0xFF00FF00);
  longLabel.resize(40, longLabel.sizeHint().height());
  EXPECT_EQ(longLabel.height(), longLabel.sizeHint().height());  // still one line
}

TEST(HandleThemes, DefaultsAndCopies) {
  const AimingHandlesTheme aim;
  EXPECT_EQ(aim.aimColor, 0xCCFFEB3Bu);
  EXPECT_EQ(aim.aimSizeFactor, 0.05);
  EXPECT_EQ(aim.strokeWidth, 2);
  const auto primary = aim.copyWith(0xFFFF5C00);
  EXPECT_EQ(primary.aimColor, 0xFFFF5C00u);
  EXPECT_EQ(primary.aimSizeFactor, 0.05);
  EXPECT_EQ(MovableHandleTheme{}.copyWith(), (MovableHandleTheme{0xFF676B73, 0xFFFFFFFF}));
}
