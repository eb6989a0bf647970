#include "varnook/common/dashboard/issue_cells.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"

namespace varnook::common::dashboard {
namespace {

// Whether painting the cell left any visible pixel.
template <class Paint>
bool paintsAnything(Paint paint, const QString& text) {
  QImage image(200, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    paint(painter, QRectF(0, 0, 200, 32), text, ostrel_ui_kit::OsTableCellContext{});
  }
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) return true;
    }
  }
  return false;
}

TEST(IssueCells, KnownTextsPaintUnknownTextsStayEmpty) {
  EXPECT_TRUE(paintsAnything(paintIssuePriorityCell, "High"));
  EXPECT_TRUE(paintsAnything(paintIssuePriorityCell, "Critical"));
  EXPECT_FALSE(paintsAnything(paintIssuePriorityCell, "urgent"));
  EXPECT_TRUE(paintsAnything(paintIssueStatusCell, "In Review"));
  EXPECT_FALSE(paintsAnything(paintIssueStatusCell, "in_review"));
}

TEST(IssueCells, DescriptionShowsWhollyInAWideTooltip) {
  IssueDescriptionCell none(std::nullopt);
  EXPECT_EQ(none.sizeHint().expandedTo(none.minimumSize()), QSize(0, 0));
  EXPECT_EQ(none.tooltip(), nullptr);

  const QString longText = QString("The left mirror is labelled as part of the car body ").repeated(6);
  IssueDescriptionCell cell(longText);
  cell.resize(160, 32);
  cell.show();
  ASSERT_NE(cell.tooltip(), nullptr);
  cell.tooltip()->showNow();
  ASSERT_NE(cell.tooltip()->bubble(), nullptr);
  // Wider than the kit's default wrap, never wider than 500 and its padding.
  EXPECT_GT(cell.tooltip()->bubble()->width(), 400);
  EXPECT_LE(cell.tooltip()->bubble()->width(), 510);
  cell.tooltip()->hideNow();
}

}  // namespace
}  // namespace varnook::common::dashboard
