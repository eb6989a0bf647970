#include "ostrel_common/content_watermark/content_watermark.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace ostrel_common {
namespace {

TEST(ContentWatermarkTest, ActorLabelNonceLineAndDrift) {
  EXPECT_EQ(contentWatermarkActorLabel("  Ann.Lee@Example.COM ", "uid-1"), "ann.lee@example.com");
  EXPECT_EQ(contentWatermarkActorLabel("a@b@c", " uid-1 "), "uid-1");
  EXPECT_EQ(contentWatermarkActorLabel("@b", "uid-1"), "uid-1");
  EXPECT_EQ(contentWatermarkActorLabel("b@", "uid-1"), "uid-1");
  EXPECT_EQ(contentWatermarkActorLabel(std::nullopt, "  "), "unknown");
  EXPECT_EQ(contentWatermarkNonceText(0), "000000");
  // Base 36: 42 is "16" and 82 is "2a".
  EXPECT_EQ(contentWatermarkSessionId(4, contentWatermarkNonceText(42)), "000016-4");
  EXPECT_EQ(contentWatermarkNonceText(82), "00002a");
  EXPECT_EQ(contentWatermarkNonceText((1u << 30) - 1).size(), 6);
  const QString nonce = contentWatermarkRandomNonce();
  EXPECT_EQ(nonce.size(), 6);
  for (QChar c : nonce) EXPECT_TRUE(c.isDigit() || (c >= 'a' && c <= 'z'));

  const ContentWatermarkIdentity id{"reviewer-7", "00002a-4"};
  EXPECT_EQ(contentWatermarkLine(id, QDateTime(QDate(2025, 3, 7), QTime(9, 5, 59), Qt::UTC)),
            QString::fromUtf8("reviewer-7 · 00002a-4 · 2025-03-07 09:05 UTC"));
  EXPECT_EQ(contentWatermarkLine(id, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 0), Qt::UTC)),
            contentWatermarkLine(id, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 59), Qt::UTC)));
  const QPointF atZero = contentWatermarkDriftOffset(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
  EXPECT_NEAR(atZero.x(), 0, 1e-9);
  EXPECT_NEAR(atZero.y(), 48, 1e-9);
  const QPointF at60 = contentWatermarkDriftOffset(QDateTime::fromMSecsSinceEpoch(60'000, Qt::UTC));
  EXPECT_NEAR(at60.x(), 48, 1e-9);
  EXPECT_NEAR(at60.y(), 19.76, 0.01);
}

TEST(ContentWatermarkTest, TileSizesAndBakedTiles) {
  EXPECT_THROW(contentWatermarkTextureTileSize("x", 0), std::invalid_argument);
  const QString shortLine = "a";
  EXPECT_EQ(contentWatermarkColumnWidth(shortLine, 230), 230);
  EXPECT_EQ(contentWatermarkTextureTileSize(shortLine, 384), 384);
  EXPECT_EQ(contentWatermarkTextureTileSize(shortLine, 100), 128);
  const QString longLine(60, QChar('W'));
  const double width = contentWatermarkTextWidth(longLine);
  ASSERT_GT(width, 336);
  EXPECT_EQ(contentWatermarkTextureTileSize(longLine, 384), 64 * static_cast<int>(std::ceil((width + 48) / 64)));
  const auto tile = buildContentWatermarkTileRgba("reviewer-7 · 00002a-4 · 2025-03-07 09:05 UTC");
  EXPECT_EQ(tile.side % 64, 0);
  ASSERT_EQ(tile.bytes.size(), tile.side * tile.side * 4);
  int painted = 0;
  for (int i = 3; i < tile.bytes.size(); i += 4) painted += tile.bytes[i] != 0;
  EXPECT_GT(painted, 100);

  QImage empty(0, 10, QImage::Format_ARGB32);
  QImage image(100, 100, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  paintTiledContentWatermark(p, QSizeF(0, 100), "text");
  p.end();
  EXPECT_EQ(qAlpha(image.pixel(50, 50)), 0) << "nothing over content of zero width";
}

struct RegistryFixture : ::testing::Test {
  void TearDown() override { ContentWatermarkRegistry::instance().release(this); }
};

TEST_F(RegistryFixture, ObscuredContentAppearsWatermarkedOnceAnIdentityIsPublished) {
  auto& registry = ContentWatermarkRegistry::instance();
  auto* content = new QWidget;
  ContentWatermarkProtectedSurface surface(MissingContentWatermarkIdentityPolicy::obscure, content);
  surface.resize(200, 100);
  surface.show();
  EXPECT_FALSE(surface.contentShown());
  EXPECT_TRUE(surface.timerRunning());
  const QDateTime fixed(QDate(2025, 3, 7), QTime(9, 5), Qt::UTC);
  registry.publish(this, ContentWatermarkIdentity{"ann@example.com", "000001-1"}, [fixed] { return fixed; });
  EXPECT_TRUE(surface.contentShown());
  EXPECT_EQ(surface.line(), QString::fromUtf8("ann@example.com · 000001-1 · 2025-03-07 09:05 UTC"));
  int other = 0;
  registry.release(&other);
  EXPECT_TRUE(registry.identity().value().has_value()) << "only the publisher releases";
  registry.release(this);
  EXPECT_FALSE(surface.contentShown());

  registry.publish(this, ContentWatermarkIdentity{"a@b", "s"}, {});
  ContentWatermarkProtectedSurface open(MissingContentWatermarkIdentityPolicy::notEnforced, new QWidget);
  EXPECT_FALSE(open.timerRunning());
  EXPECT_FALSE(open.watermarked());
  EXPECT_TRUE(open.contentShown());
}

}  // namespace
}  // namespace ostrel_common
