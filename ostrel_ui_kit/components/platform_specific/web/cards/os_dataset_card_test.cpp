#include "ostrel_ui_kit/components/platform_specific/web/cards/os_dataset_card.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_card.h"
#include "ostrel_ui_kit/components/platform_specific/web/media/ui_kit_web_media.h"
#include "ostrel_ui_kit/foundation/layout/os_card_grid.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using DatasetCardTest = OsThemeTest<false>;

TEST_F(DatasetCardTest, PortraitGeometryFollowsTheTextScale) {
  const OsTextStyle meta = osDatasetMetadataStyle(nullptr);  // 13 px, line height 1.38
  struct Case {
    const char* name;
    double scale;
    bool hasMetadata;
    bool separate;
    double body, footer, extentOf300;
  };
  const Case cases[] = {
      {"metadata", 1, true, false, 106, 40, 322},
      {"no metadata keeps the legacy body", 1, false, false, 84, 40, 300},
      {"separate identity doubles the title", 1, true, true, 130, 40, 346},
      {"doubled text", 2, true, false, 164, 48, 388},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OsPortraitDatasetGeometry g{c.scale, meta, c.hasMetadata, c.separate};
    EXPECT_DOUBLE_EQ(g.bodyHeight(), c.body);
    EXPECT_DOUBLE_EQ(g.footerHeight(), c.footer);
    EXPECT_DOUBLE_EQ(g.extentFor(300), c.extentOf300);
  }
}

TEST_F(DatasetCardTest, GridDelegateAddsTheSameExtraToEveryTile) {
  OsPortraitDatasetGridDelegate d{1.0, osDatasetMetadataStyle(nullptr), 376, 1, 0, 0, nullptr};
  const OsGridLayoutPlan plain = d.layout(1000);
  EXPECT_EQ(plain.columns, 3);
  EXPECT_NEAR(plain.tileHeight, 1000.0 / 3 + 22, 1e-9);
  d.overlayClearance = std::make_shared<OsCardHeroOverlayClearance>(
      OsCardHeroOverlayClearance::of(nullptr, true, "Organization members only, shared with partners and reviewers"));
  const OsGridLayoutPlan clear = d.layout(1000);
  const double extra = d.overlayClearance->extraExtentFor(clear.tileWidth);
  EXPECT_GT(extra, 0);
  EXPECT_NEAR(clear.tileHeight, plain.tileHeight + extra, 1e-9);

  OsPortraitDatasetGridDelegate same = d;
  EXPECT_FALSE(same.shouldRelayout(d));
  same.textScale = 1.2;
  EXPECT_TRUE(same.shouldRelayout(d));
  OsPortraitDatasetGridDelegate otherClearance = d;
  otherClearance.overlayClearance = std::make_shared<OsCardHeroOverlayClearance>(*d.overlayClearance);
  EXPECT_TRUE(otherClearance.shouldRelayout(d));  // not the same object
}

TEST_F(DatasetCardTest, CardHeightsByForm) {
  OsDatasetCard legacy({.title = "Plain"});
  EXPECT_EQ(legacy.bodyHeight(), 84);
  EXPECT_EQ(legacy.footerHeight(), 40);
  OsDatasetCard metadata({.title = "With metadata", .metadata = [] { return new QLabel("S3"); }});
  EXPECT_EQ(metadata.bodyHeight(), 106);
  OsDatasetCard compact({.title = "Compact", .compact = true});
  EXPECT_EQ(compact.bodyHeight(), OsCompactDatasetGeometry{1.0}.bodyHeight());
}

TEST_F(DatasetCardTest, CompactStripNamesFormatsOrTheModality) {
  OsDatasetCard none({.title = "t", .compact = true, .modality = OsDataModality::image});
  EXPECT_EQ(none.stripText(), "image");
  OsDatasetCard two({.title = "t", .compact = true, .modality = OsDataModality::lidar,
                     .formats = std::vector<OsDataFormat>{{".pcd"}, {".las"}}});
  EXPECT_EQ(two.stripText(), ".pcd · .las");
  EXPECT_EQ(two.stripLabel(), "lidar: .pcd · .las");
  OsDatasetCard mcap({.title = "t", .compact = true, .modality = OsDataModality::mcap});
  EXPECT_EQ(mcap.stripText(), ".mcap");
}

TEST_F(DatasetCardTest, LicenceFallsBackToTheMissingLabel) {
  OsDatasetCard empty({.title = "t", .license = QString(), .missingLicenseLabel = QString("No licence")});
  auto chips = empty.findChildren<OsLicenseChip*>();
  ASSERT_EQ(chips.size(), 1);
  EXPECT_NE(chips[0]->findChild<QWidget*>(), nullptr);
  OsDatasetCard none({.title = "t"});
  EXPECT_TRUE(none.findChildren<OsLicenseChip*>().isEmpty());
}

TEST_F(DatasetCardTest, CreatingCardIsInert) {
  int taps = 0;
  OsDatasetCard card({.title = "New",
                      .showFavorite = true,
                      .onTap = [&] { ++taps; },
                      .menuItems = {{.label = "Delete", .action = [] {}}},
                      .identityBuilder = [] { return new QLabel("avatar"); },
                      .creating = true,
                      .creatingFooterBuilder = [] { return new QLabel("Creating…"); }});
  card.resize(320, 400);
  card.show();
  pumpEvents(0);
  EXPECT_EQ(card.gridCard()->favoriteStar(), nullptr);
  EXPECT_TRUE(card.findChildren<OsCardMenuButton*>().isEmpty());
  for (auto* l : card.findChildren<QLabel*>()) EXPECT_NE(l->text(), "avatar");
  QTest::mouseClick(card.gridCard(), Qt::LeftButton, {}, QPoint(160, 200));
  EXPECT_EQ(taps, 0);
}

TEST_F(DatasetCardTest, HoverColoursTheName) {
  OsDatasetCard card({.title = "Hover me"});
  const QRgb rest = card.nameColor();
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&card, &enter);
  EXPECT_TRUE(card.isHovered());
  EXPECT_NE(card.nameColor(), rest);
}

TEST_F(DatasetCardTest, MediaSlideshowAdvancesWhileHovered) {
  OsDatasetCard card({.title = "Media", .modality = OsDataModality::mcap,
                      .mediaUrls = {"https://x/a.jpg", "https://x/b.mp4"}});
  ASSERT_NE(card.slideshow(), nullptr);
  EXPECT_FALSE(card.slideshow()->advancesAutomatically());
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&card, &enter);
  EXPECT_TRUE(card.slideshow()->advancesAutomatically());  // mcap keeps advancing past videos
  OsDatasetCard plate({.title = "Plate"});
  EXPECT_EQ(plate.slideshow(), nullptr);
}

TEST_F(DatasetCardTest, SkeletonBarsByForm) {
  OsDatasetCardSkeleton portrait(false, true);
  EXPECT_NE(portrait.findChild<QWidget*>("os-dataset-card-skeleton-caption"), nullptr);
  EXPECT_NE(portrait.findChild<QWidget*>("os-dataset-card-skeleton-metadata"), nullptr);
  EXPECT_EQ(portrait.findChild<QWidget*>("os-dataset-card-skeleton-manifest"), nullptr);
  OsDatasetCardSkeleton compact(true, false);
  EXPECT_EQ(compact.findChild<QWidget*>("os-dataset-card-skeleton-caption"), nullptr);
  EXPECT_NE(compact.findChild<QWidget*>("os-dataset-card-skeleton-manifest"), nullptr);
  EXPECT_NE(compact.findChild<QWidget*>("os-dataset-card-skeleton-license"), nullptr);
}

}  // namespace
