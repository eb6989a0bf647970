#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;
using platform::testing::waitUntil;

class LoadingTest : public ::testing::Test {
 protected:
  void SetUp() override { applyOstrelAppTheme(false); }
  void TearDown() override {
    OsMotion::instance().setReduced(false);
    OstrelTokenTheme::instance().resetForTesting();
    pumpEvents(0);
  }
};

// A solid block to stand in for skeleton content.
class Block : public QWidget {
 public:
  Block() { setFixedSize(100, 20); }
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
};

TEST_F(LoadingTest, DeterminateProgressClampsAndRejectsNonFiniteValues) {
  struct Case {
    double in, shown;
  } cases[] = {{NAN, 0}, {INFINITY, 0}, {-INFINITY, 0}, {-0.2, 0}, {0.4, 0.4}, {1.7, 1}};
  for (const auto& c : cases) {
    UIKitDeterminateProgress bar(c.in);
    EXPECT_EQ(bar.shownValue(), c.shown) << c.in;
  }
  UIKitDeterminateProgress bar(0.5);
  EXPECT_EQ(bar.color(), 0xFFFF5C00u);
  EXPECT_EQ(bar.trackColor(), 0xFFE8E8E8u);
  applyOstrelAppTheme(true);
  EXPECT_EQ(bar.trackColor(), 0xFF2A2A2Au);
  bar.resize(100, 4);
  QImage img(100, 4, QImage::Format_ARGB32);
  bar.render(&img);
  EXPECT_EQ(img.pixel(20, 2), 0xFFFF5C00u);
  EXPECT_EQ(img.pixel(80, 2), 0xFF2A2A2Au);
}

TEST_F(LoadingTest, SpinnerAndMarkRunOnlyWhileShownAndHoldStillUnderReducedMotion) {
  UIKitLoadingIndicator spinner(24);
  UIKitLoadingMark mark(48);
  EXPECT_FALSE(spinner.isSpinning());
  EXPECT_FALSE(mark.isPulsing());
  spinner.show();
  mark.show();
  EXPECT_TRUE(spinner.isSpinning());
  EXPECT_TRUE(mark.isPulsing());
  ASSERT_TRUE(waitUntil([&] { return mark.opacity() < 0.99; }, 2000));
  EXPECT_GE(mark.opacity(), 0.45);
  OsMotion::instance().setReduced(true);
  EXPECT_FALSE(spinner.isSpinning());
  EXPECT_FALSE(mark.isPulsing());
  EXPECT_EQ(mark.opacity(), 1.0);
  OsMotion::instance().setReduced(false);
  EXPECT_TRUE(spinner.isSpinning());
  spinner.hide();
  mark.hide();
  EXPECT_FALSE(spinner.isSpinning());
  EXPECT_FALSE(mark.isPulsing());
  EXPECT_EQ(spinner.color(), 0xFFFF5C00u);
  EXPECT_EQ(UIKitLoadingIndicator(24, 0xFF00FF00).color(), 0xFF00FF00u);
  EXPECT_EQ(mark.accessibleName(), QString("Loading Varnook"));
}

TEST_F(LoadingTest, OneSweepLivesWhileAnyPlaceholderLoads) {
  UIKitShimmerController driver;
  auto* layout = new QVBoxLayout(&driver);
  auto* a = new UIKitShimmerLoading(new Block, true);
  auto* b = new UIKitShimmerLoading(new Block, true);
  layout->addWidget(a);
  layout->addWidget(b);
  driver.resize(300, 200);
  driver.show();
  EXPECT_EQ(driver.subscriberCount(), 2);
  EXPECT_TRUE(driver.isSweeping());
  a->setLoading(false);
  EXPECT_TRUE(driver.isSweeping());
  b->setLoading(false);
  EXPECT_EQ(driver.subscriberCount(), 0);
  EXPECT_FALSE(driver.isSweeping());
  b->setLoading(true);
  EXPECT_TRUE(driver.isSweeping());
  OsMotion::instance().setReduced(true);
  EXPECT_FALSE(driver.isSweeping());
  OsMotion::instance().setReduced(false);
  EXPECT_TRUE(driver.isSweeping());
  delete b;  // a placeholder going away unsubscribes
  EXPECT_EQ(driver.subscriberCount(), 0);
  EXPECT_FALSE(driver.isSweeping());
}

TEST_F(LoadingTest, PlaceholdersShareOneBandInDriverCoordinates) {
  OsMotion::instance().setReduced(true);  // the still gradient: a stable picture
  UIKitShimmerController driver;
  driver.resize(400, 100);
  auto* left = new UIKitShimmerLoading(new Block, true, &driver);
  auto* right = new UIKitShimmerLoading(new Block, true, &driver);
  left->setGeometry(0, 0, 100, 20);
  right->setGeometry(100, 0, 100, 20);
  driver.show();
  // Placeholder pixels equal the driver's gradient at the same window x.
  QImage whole(400, 20, QImage::Format_ARGB32_Premultiplied);
  whole.fill(Qt::transparent);
  {
    QPainter p(&whole);
    p.fillRect(whole.rect(), driver.gradient());
  }
  QImage l(100, 20, QImage::Format_ARGB32_Premultiplied), r(100, 20, QImage::Format_ARGB32_Premultiplied);
  l.fill(Qt::transparent);
  r.fill(Qt::transparent);
  left->render(&l);
  right->render(&r);
  for (int x : {10, 60, 95}) {
    EXPECT_EQ(l.pixel(x, 10), whole.pixel(x, 10)) << x;
    EXPECT_EQ(r.pixel(x, 10), whole.pixel(100 + x, 10)) << x;
  }
  EXPECT_NE(l.pixel(10, 10), r.pixel(10, 10));  // the band continues, it does not repeat
}
