#include "ostrel_ui_kit/components/platform_specific/web/cards/os_card.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_accent_foreground.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_card_hero.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using CardTest = OsThemeTest<true>;

void press(QWidget* w, Qt::Key key) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(OsAccentForegroundTest, MixesTowardTheModeForeground) {
  // 0xA422E1 toward white by 0.3 / toward 0x1B1B1B by 0.32.
  EXPECT_EQ(OsAccentForeground::harmonizeForeground(0xFFA422E1, true), 0xFFBF64EAu);
  EXPECT_EQ(OsAccentForeground::harmonizeForeground(0xFFA422E1, false), 0xFF7820A2u);
  EXPECT_EQ(qAlpha(OsAccentForeground::harmonizeForeground(0x80A422E1, true)), 0xA6);  // alpha blends too
}

TEST_F(CardTest, LookFollowsSelectionHoverAndFocus) {
  const QRgb accent = 0xFF123456;
  QWidget window;
  OsCard selected({.selected = true, .accentColor = accent}, new QWidget, &window);
  OsCard plain({.interactive = false, .accentColor = accent}, new QWidget, &window);
  EXPECT_EQ(selected.backgroundColor(), osWithAlpha(accent, 0.08));
  EXPECT_EQ(selected.borderColor(), accent);
  EXPECT_EQ(plain.backgroundColor(), UIKitColor::getAppCardColor(&plain));
  EXPECT_EQ(plain.borderColor(), UIKitColor::getWebBorderColor(&plain));
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&plain, &enter);
  EXPECT_FALSE(plain.highlighted());  // not interactive: no hover look
  window.show();
  pumpEvents(0);
  plain.setFocus(Qt::TabFocusReason);
  pumpEvents(0);
  EXPECT_TRUE(plain.focusHighlight());
  EXPECT_EQ(plain.borderColor(), accent);
}

TEST_F(CardTest, KeyboardActivationNeedsOnTap) {
  int taps = 0;
  OsCard withTap({.onTap = [&] { ++taps; }}, new QWidget);
  OsCard without({}, new QWidget);
  press(&withTap, Qt::Key_Return);
  press(&withTap, Qt::Key_Space);
  press(&without, Qt::Key_Return);
  EXPECT_EQ(taps, 2);
}

TEST_F(CardTest, FavoriteStarTogglesOnlyWithCallback) {
  int toggles = 0;
  OsFavoriteStar toggle(true, [&] { ++toggles; }, "Favourite");
  OsFavoriteStar display(false, nullptr, "Favourite");
  EXPECT_EQ(toggle.size(), QSize(40, 40));
  EXPECT_EQ(display.size(), QSize(20, 20));
  EXPECT_EQ(display.focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(toggle.glyphColor(), 0xFFF7B100u);
  QTest::mouseClick(&toggle, Qt::LeftButton);
  press(&toggle, Qt::Key_Space);
  QTest::mouseClick(&display, Qt::LeftButton);
  EXPECT_EQ(toggles, 2);
}

TEST_F(CardTest, StatsLineKeepsEntriesWithText) {
  const UIKitIcon hash = UIKitIcon::fromCodePoint(0x23, UIKitIconFamily::light);
  OsCardStatsLine none({{hash, std::nullopt}, {hash, QString()}});
  EXPECT_EQ(none.shownEntries(), 0);
  EXPECT_EQ(none.sizeHint(), QSize(0, 0));
  OsCardStatsLine one({{hash, "12 items"}, {hash, QString()}});
  EXPECT_EQ(one.shownEntries(), 1);
  EXPECT_EQ(one.findChildren<QWidget*>().size(), 2);  // glyph and text, no separator
  OsCardStatsLine two({{hash, "12 items"}, {hash, "3 tags"}});
  EXPECT_EQ(two.findChildren<QWidget*>().size(), 5);
}

TEST(OsHeroPlateTest, HeadlineSubLabelAndBadges) {
  struct Case {
    const char* name;
    OsDataModality modality;
    std::optional<std::vector<OsDataFormat>> formats;
    std::optional<QString> label;
    QString headline;
    std::optional<QString> subLabel;
    size_t extra;
  };
  const Case cases[] = {
      {"mcap without formats", OsDataModality::mcap, std::nullopt, QString("MCAP"), ".mcap", std::nullopt, 0},
      {"one format", OsDataModality::image, std::vector<OsDataFormat>{{".png"}}, std::nullopt, ".png", "image", 0},
      {"three formats", OsDataModality::lidar, std::vector<OsDataFormat>{{".pcd"}, {".las"}, {".ply"}}, std::nullopt,
       ".pcd", "lidar", 2},
      {"no formats", OsDataModality::video, std::nullopt, std::nullopt, "video", std::nullopt, 0},
      {"label without formats", OsDataModality::image, std::vector<OsDataFormat>{}, QString("slice"), "slice",
       std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OsHeroPlateContent content = osHeroPlateContent(c.modality, c.formats, c.label);
    EXPECT_EQ(content.headline, c.headline);
    EXPECT_EQ(content.subLabel, c.subLabel);
    EXPECT_EQ(content.extraFormats.size(), c.extra);
  }
}

TEST_F(CardTest, OverlayClearanceNeverBelowTheBase) {
  auto clearance = OsCardHeroOverlayClearance::of(nullptr, true, "Public dataset with a long visibility text");
  EXPECT_GE(clearance.topPaddingFor(54), 44);
  EXPECT_GE(clearance.topPaddingFor(0), 44);
  EXPECT_EQ(clearance.extraExtentFor(0), clearance.topPaddingFor(0) - 44);
  auto shortText = OsCardHeroOverlayClearance::of(nullptr, false, "Public");
  EXPECT_DOUBLE_EQ(shortText.topPaddingFor(300), 44);  // one short line fits under the base padding
  EXPECT_DOUBLE_EQ(shortText.extraExtentFor(300), 0);
  // Narrower widths wrap the long text onto more lines and need more room.
  EXPECT_GT(clearance.topPaddingFor(120), clearance.topPaddingFor(600));
}

}  // namespace
