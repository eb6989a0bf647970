#include "ostrel_common/unified_timeline/frame_jump_dialog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

namespace ostrel_common {
namespace {

TEST(FrameJumpDialogTest, OneDialogAtATimeAndTheHostDecides) {
  QWidget host;
  host.show();
  std::vector<std::int64_t> jumps;
  FrameJumpLauncher launcher({.onJumpToFrame = [&](std::int64_t n) { jumps.push_back(n); },
                              .validateFrameNumber = [](std::int64_t n) -> std::optional<QString> {
                                if (n == 12) return QStringLiteral("Frame 12 is not loaded");
                                return std::nullopt;
                              }});
  launcher.open(&host, "7");
  auto* first = launcher.dialog();
  launcher.open(&host, "8");
  EXPECT_EQ(launcher.dialog(), first) << "a second signal opens nothing";
  EXPECT_EQ(first->field()->text(), "7");
  EXPECT_EQ(first->field()->selectedText(), "7");

  first->field()->setText("12");
  first->submit();
  EXPECT_EQ(first->errorText(), "Frame 12 is not loaded");
  EXPECT_EQ(first->field()->selectedText(), "12");
  QTest::keyClick(first->field(), Qt::Key_3);
  EXPECT_FALSE(first->errorText()) << "an edit clears the error";
  first->field()->setText("");
  first->submit();
  EXPECT_TRUE(launcher.isOpen()) << "an empty field does nothing";
  QTest::keyClicks(first->field(), "4 2");
  EXPECT_EQ(first->field()->text(), "42") << "only digits are typed";
  first->submit();
  EXPECT_FALSE(launcher.isOpen());
  EXPECT_EQ(jumps, (std::vector<std::int64_t>{42}));

  launcher.open(&host, "");
  auto* second = launcher.dialog();
  ASSERT_NE(second, first);
  second->reject();
  EXPECT_FALSE(launcher.isOpen());
  EXPECT_EQ(jumps.size(), 1u);
}

}  // namespace
}  // namespace ostrel_common
