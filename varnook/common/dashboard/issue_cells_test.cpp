#include "varnook/common/dashboard/issue_cells.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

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

}  // namespace
}  // namespace varnook::common::dashboard
