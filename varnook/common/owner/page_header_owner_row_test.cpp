#include "varnook/common/owner/page_header_owner_row.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QTest>

#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "platform/testing/qt_test_env.h"

namespace varnook::common {
namespace {

class PageHeaderOwnerRowTest : public platform::testing::QtTest {};

TEST_F(PageHeaderOwnerRowTest, LinkRunsTheTapAndFactsFollowIt) {
  for (const bool wrap : {false, true}) {
    SCOPED_TRACE(wrap);
    int taps = 0;
    PageHeaderOwnerRow bare({.ownerName = "annbee", .onTap = [&] { ++taps; }, .profileFree = true, .wrap = wrap});
    EXPECT_TRUE(bare.factTexts().isEmpty());
    EXPECT_TRUE(bare.findChildren<ostrel_ui_kit::OsTextLine*>().isEmpty());  // avatar and link only
    bare.show();
    ASSERT_NE(bare.findChild<QWidget*>("jx-page-header-owner-link"), nullptr);
    QTest::mouseClick(bare.ownerLink(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);

    PageHeaderOwnerRow facts({.ownerName = "annbee", .facts = {"12 items", "Public"}, .profileFree = true,
                              .wrap = wrap});
    EXPECT_EQ(facts.factTexts(), wrap ? QStringList({"• 12 items", "• Public"}) : QStringList({"12 items", "Public"}));
  }
}

TEST_F(PageHeaderOwnerRowTest, WrappedFactsMoveToNewRunsWhenNarrow) {
  std::vector<QString> facts;
  for (int i = 0; i < 6; ++i) facts.push_back(QString("A rather long fact number %1").arg(i));
  PageHeaderOwnerRow row({.ownerName = "annbee", .facts = facts, .profileFree = true, .wrap = true});
  auto* rest = row.ownerLink()->parentWidget()->parentWidget();
  ASSERT_NE(rest->layout(), nullptr);
  const int wide = rest->layout()->heightForWidth(4000);
  const int narrow = rest->layout()->heightForWidth(300);
  EXPECT_EQ(wide, 48);  // one run, as tall as the link
  EXPECT_GT(narrow, 2 * wide);
}

}  // namespace
}  // namespace varnook::common
