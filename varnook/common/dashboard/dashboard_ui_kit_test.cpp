#include "varnook/common/dashboard/dashboard_ui_kit.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <memory>

#include "ostrel_common/multi_windows/window_with_content_frame.h"

namespace varnook::common::dashboard {
namespace {

TEST(DashboardUiKit, WindowFrameAndColumnGaps) {
  std::unique_ptr<ostrel_common::WindowWithContentFrame> frame(
      buildWindowContentWidget("Severity", "jx-severity", new QWidget));
  EXPECT_EQ(frame->config().elementId, "jx-severity");
  EXPECT_FALSE(frame->config().onClose);
  EXPECT_TRUE(frame->config().showMinimize && frame->config().showMenuButton);
  auto* inset = dynamic_cast<DashboardBackground*>(frame->child());
  ASSERT_NE(inset, nullptr);
  EXPECT_EQ(inset->layout()->contentsMargins(), QMargins(16, 16, 16, 16));

  std::unique_ptr<QWidget> column(buildColumnWindowLayout({new QWidget, new QWidget, new QWidget}));
  column->resize(200, 400);
  for (auto* w : column->findChildren<QWidget*>()) w->setFixedHeight(50);
  column->show();
  const auto views = column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(views.size(), 3);
  EXPECT_EQ(views[1]->y() - views[0]->geometry().bottom() - 1, 16);
  EXPECT_EQ(views[2]->y() - views[1]->geometry().bottom() - 1, 16);
  // Centred: equal space above the first and below the last.
  EXPECT_EQ(views[0]->y(), 400 - views[2]->geometry().bottom() - 1);

  std::unique_ptr<DashboardBackground> card(buildExpandedWithBackground(new QWidget));
  EXPECT_EQ(card->fill(), DashboardBackground::Fill::card);
  EXPECT_EQ(card->radius(), 4);
  EXPECT_EQ(card->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

}  // namespace
}  // namespace varnook::common::dashboard
