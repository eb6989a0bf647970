// Pictures of the cards, celebrations, login frame and mobile pieces for the shots tool.
#pragma once
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "ostrel_mobile_kit/src/components/mobile_buttons.h"
#include "ostrel_mobile_kit/src/components/mobile_cards.h"
#include "ostrel_ui_kit/components/blur/ui_kit_blur.h"
#include "ostrel_ui_kit/components/bottom_sheet/ui_kit_bottom_sheet.h"
#include "ostrel_ui_kit/components/mobile_header/ui_kit_mobile_header.h"
#include "ostrel_ui_kit/components/celebration/ui_kit_seasonal_background.h"
#include "ostrel_ui_kit/components/format_badge/os_format_badge.h"
#include "ostrel_ui_kit/components/heat_map/ui_kit_activity_tracker.h"
#include "ostrel_ui_kit/components/indicators/ui_kit_indicators.h"
#include "ostrel_ui_kit/components/joystick/ui_kit_joystick_controller.h"
#include "ostrel_ui_kit/components/learning/ui_kit_learning.h"
#include "ostrel_ui_kit/components/login/login_split_screen.h"
#include "ostrel_ui_kit/components/work_cards/ui_kit_work_cards.h"
#include "ostrel_ui_kit/components/work_cards/ui_kit_primary_cards.h"
#include "ostrel_ui_kit/components/work_cards/ui_kit_proficiency.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit::shots {

class Page : public QWidget {
 public:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor::fromRgba(UIKitColor::getAppCanvasColor(this)));
  }
};

inline UIKitIcon icon(const char* name) { return UIKitIconFromString::get(QString::fromLatin1(name)); }

inline QWidget* loginSplit() {
  auto* form = new QWidget;
  auto* v = new QVBoxLayout(form);
  v->addWidget(new QLabel("Sign in"));
  v->addWidget(new LoginFeatureGrid({{icon("solidEye"), "Fast"}, {icon("solidShield"), "Secure"},
                                     {icon("solidCheck"), "Accurate"}}));
  auto* screen = new LoginSplitScreen({.loginType = LoginType::coworker,
                                       .content = form,
                                       .onSwitchLoginType = [] {},
                                       .switchLoginTypeLabel = "Customer login",
                                       .switchLoginTypeDescription = "Not a coworker?",
                                       .heroTitle = "Annotate the world, one frame at a time",
                                       .heroTitleHighlight = "one frame",
                                       .heroSubtitle = "Work on real data for real robots, from anywhere.",
                                       .footerText = "Trusted by teams building autonomy"});
  screen->resize(1100, 640);
  return screen;
}

inline QWidget* workCards() {
  auto* page = new Page;
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(24, 24, 24, 24);
  grid->setSpacing(16);
  grid->addWidget(new UiHomeTaskCard({.title = "Segment the warehouse shelves in sequence 12",
                                      .subtitle = "Polygon tool, 40 frames",
                                      .icon = icon("lightBook"),
                                      .tag = "In Progress",
                                      .code = "WH-12",
                                      .actionText = "Continue",
                                      .onTap = [] {}}),
                  0, 0, 2, 1);
  auto* lessons = new QVBoxLayout;
  lessons->addWidget(new UIKitLessonCard({.title = "Drawing tight cuboids",
                                          .description = "Fit boxes to lidar points without clipping the object.",
                                          .minutesText = "12",
                                          .tag = "Lidar",
                                          .onTap = [] {},
                                          .progress = 0.4}));
  lessons->addWidget(new UIKitLessonCard({.title = "Locked lesson"}));
  grid->addLayout(lessons, 0, 1, 2, 1);
  auto* tool = new UIKitToolCard({.onTap = [] {},
                                  .icon = UIKitIcon::fromCodePoint(0xF02D, UIKitIconFamily::light),
                                  .title = "Semantic segmentation",
                                  .tag = "Module",
                                  .shapeAsset = "assets/shapes/wave-medium.svg",
                                  .progress = 0.3,
                                  .squareCount = 5});
  tool->setFixedSize(240, 260);
  grid->addWidget(tool, 0, 2);
  auto* stats = new QHBoxLayout;
  stats->addWidget(new UIKitStatCard({.onTap = [] {}, .value = "98%", .label = "Approval",
                                      .borderColor = UIKitColor::getWebBorderColor(nullptr),
                                      .textColor = UIKitColor::getTextColor(nullptr),
                                      .backgroundColor = UIKitColor::getAppCardColor(nullptr)}));
  stats->addWidget(UIKitStatRow::sized(icon("lightStopwatch"), "per task", "42s"));
  grid->addLayout(stats, 1, 2);
  grid->addWidget(new UIKitInfoCard(icon("lightCircleInfo"),
                                    {{"Tip: "}, {"press Space", 0xFFFF5C00, 600}, {" to play the sequence."}}),
                  2, 0, 1, 3);
  page->resize(1000, 520);
  return page;
}

inline QWidget* primaryCards() {
  auto* page = new Page;
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(24, 24, 24, 24);
  row->setSpacing(16);
  auto* large = new UIKitLargePrimaryCard({.onTap = [] {},
                                           .icon = icon("lightBook"),
                                           .secondaryIcon = icon("lightStopwatch"),
                                           .title = "Warehouse shelves",
                                           .description = "Segment every shelf and box in the sequence.",
                                           .note = "Review within a day.",
                                           .primaryLabel = "Daily",
                                           .secondaryLabel = "Open",
                                           .durationValue = "2h",
                                           .durationSuffix = "left",
                                           .taskCountValue = "120",
                                           .taskCountSuffix = "tasks",
                                           .accentColor = 0xFFFF5C00,
                                           .bodyColor = UIKitColor::getAppCardColor(nullptr),
                                           .shapeAsset = "assets/shapes/wave-medium.svg",
                                           .button = {.iconOnly = true}});
  large->setFixedSize(300, 440);
  row->addWidget(large);
  auto* fixed = new UIKitLargePrimaryCard({.onTap = [] {},
                                           .icon = icon("lightBook"),
                                           .title = "Lidar basics",
                                           .description = "Points, sweeps and cuboids.",
                                           .primaryLabel = "Learning module with a long name",
                                           .secondaryLabel = "New",
                                           .durationValue = "35",
                                           .durationSuffix = "min",
                                           .accentColor = 0xFFA422E1,
                                           .bodyColor = UIKitColor::getAppCardColor(nullptr),
                                           .shapeAsset = "assets/shapes/blocks-medium.svg",
                                           .lightenAccent = true,
                                           .button = {.label = "Start", .iconOnly = false},
                                           .heroHeight = 110.0});
  fixed->setFixedWidth(260);
  row->addWidget(fixed, 0, Qt::AlignTop);
  auto* small = new UIKitSmallPrimaryCard({.onTap = [] {},
                                           .icon = icon("lightBook"),
                                           .title = "Night driving",
                                           .description = "Label pedestrians and cyclists.",
                                           .primaryLabel = "Today",
                                           .secondaryLabel = "Paid",
                                           .rateValue = "12",
                                           .rateSuffix = "/ hour",
                                           .countValue = "80",
                                           .countSuffix = "tasks",
                                           .shapeAsset = "assets/shapes/wave-medium.svg"});
  small->setFixedSize(220, 300);
  row->addWidget(small, 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  Proficiency tier{.color = 0xFF50CC3D, .title = "Expert", .description = "Top accuracy and speed.",
                   .stats = {{icon("lightCheck"), ">95%", "approval"}, {icon("lightStopwatch"), "<30s", "per task"},
                             {icon("lightStar"), "500+", "tasks"}},
                   .icon = icon("lightStar")};
  column->addWidget(new UIKitProficiencyCard(tier, true));
  column->addWidget(new UIKitMultiSelectButtons({QString("Car"), QString("Truck"), QString("Bus")},
                                                {false, true, false}, nullptr, false));
  auto* badges = new QHBoxLayout;
  badges->addWidget(new UIKitAppBarButton({.icon = icon("lightArrowLeft"), .bordered = true}));
  badges->addWidget(new UIKitAppBarButton({.icon = icon("lightXmark"), .iconColor = 0xFFFFFFFF, .backgroundColor = 0xFFFF5C00}));
  badges->addStretch(1);
  column->addLayout(badges);
  row->addLayout(column, 1);
  page->resize(1400, 500);
  return page;
}

inline QWidget* heatMap() {
  auto* page = new Page;
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(24, 24, 24, 24);
  std::vector<Activity> days;
  for (int i = 0; i < 365; i += 2) {
    days.push_back({QDateTime(QDate(2025, 1, 1).addDays(i), QTime(0, 0), Qt::UTC), (i * 37) % 70});
  }
  auto* compact = new UIKitActivityTracker(days, 2025);
  compact->setFixedHeight(compact->heightForWidth(760));
  v->addWidget(compact);
  auto* readable = new UIKitActivityTracker(days, 2025, true, "Activity in 2025");
  readable->setFixedHeight(readable->sizeHint().height());
  v->addWidget(readable);
  page->resize(808, 420);
  return page;
}

inline QWidget* seasonal() {
  auto* page = new Page;
  page->resize(800, 360);
  auto* fireworks = new UIKitNewYearBackground(page);
  fireworks->setGeometry(0, 0, 400, 360);
  for (int i = 0; i < 260; ++i) fireworks->simulation().step(QSizeF(400, 360));
  auto* snow = new UIKitWinterBackground({24, 8, 22, 0.3, 1.2}, page);
  snow->setGeometry(400, 0, 400, 360);
  for (auto& flake : snow->simulation().flakes()) {
    flake.x = std::fmod(flake.x, 400.0);
    flake.y = std::fmod(flake.y, 360.0);
  }
  return page;
}

inline QWidget* indicators() {
  auto* page = new Page;
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(24, 24, 24, 24);
  v->setSpacing(16);
  const std::map<QString, QRgb> colors{{"ok", 0xFF50CC3D}, {"warn", 0xFFFFB020}, {"fail", 0xFFD93636}};
  v->addWidget(new MultiValuesBar<QString>({{"ok", 12}, {"warn", 4}, {"fail", 2}}, colors, 8, 5));
  v->addWidget(new MultiValuesBar<QString>({{"ok", 0}, {"warn", 3}, {"fail", 1}}, colors, 4, 5));
  v->addWidget(new UIKitStepNavigationItem(1, "Station", "Sensors and frames", false, true));
  v->addWidget(new UIKitStepNavigationItem(2, "Calibration", "Lidar to camera", true, false));
  v->addWidget(new UIKitStepNavigationItem(3, "Review", "Check and publish", false, false));
  auto* row = new QHBoxLayout;
  row->addWidget(new UIKitStatusIndicator(UIKitStatus::complete));
  row->addWidget(new UIKitJoystickController(100, nullptr, osWithAlpha(UIKitColor::getAppCardColor(nullptr), 0.5),
                                             osWithAlpha(UIKitColor::getTextColor(nullptr), 0.5), 33));
  row->addStretch(1);
  v->addLayout(row);
  page->resize(480, 420);
  return page;
}

inline QWidget* badgesAndBlur() {
  auto* page = new Page;
  page->resize(420, 160);
  auto* row = new QHBoxLayout;
  row->addWidget(new OsFormatBadge({".mcap"}, OsFormatBadgeEmphasis::solid));
  row->addWidget(new OsFormatBadge({"rosbag"}, OsFormatBadgeEmphasis::ghost));
  row->addWidget(new OsFormatBadge({"pcd"}, OsFormatBadgeEmphasis::ghost, 0xFF3D8BCC));
  row->addStretch(1);
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(24, 24, 24, 24);
  v->addLayout(row);
  v->addStretch(1);
  auto* behind = new QLabel("Frosted glass over this line of text", page);
  behind->setGeometry(24, 80, 380, 40);
  osStyleLabel(behind, UIKitTheme::osHeading4(), UIKitColor::getTextColor(nullptr));
  auto* glass = new UIKitBlur(new QWidget, 6, 8, page);
  glass->setGeometry(200, 70, 180, 60);
  return page;
}

inline QWidget* mobile() {
  auto* page = new Page;
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(0, 0, 0, 24);
  v->setSpacing(16);
  v->addWidget(new UIKitMobileHeader({.title = "Task history",
                                      .leading = new UIKitAppBarButton({.icon = icon("lightArrowLeft"),
                                                                        .backgroundColor = 0x00000000})}));
  auto* body = new QVBoxLayout;
  body->setContentsMargins(16, 0, 16, 0);
  body->setSpacing(16);
  auto* subtitle = new QLabel("Align lidar sweeps before labelling");
  body->addWidget(new UIKitSwitchListTile(new QLabel("Auto-align"), subtitle, true, [](bool) {}));
  body->addWidget(new ostrel_mobile_kit::MobileRecoveryCard("Video unavailable. You can keep going.", "Retry", [] {}));
  auto* sheetContent = new QLabel("Width, height and depth of the cuboid.");
  auto* sheet = new UIKitBottomSheet({std::nullopt, "Dimensions"}, sheetContent);
  sheet->setFixedHeight(140);
  body->addWidget(sheet);
  v->addLayout(body);
  v->addStretch(1);
  page->resize(420, 520);
  return page;
}

inline QWidget* learning() {
  auto* page = new Page;
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(0, 0, 0, 0);
  auto* list = new MyLearningCardBuilder({{.title = "Boxes around cars", .description = "Tight 2D boxes.",
                                           .duration = "8", .tag = "Images", .hasTrailing = true, .action = [] {}},
                                          {.title = "Polygons", .description = "Outline every pedestrian.",
                                           .duration = "12", .tag = "Images", .action = [] {}},
                                          {.title = "Cuboids", .duration = "20", .tag = "Lidar", .locked = true}});
  list->setFixedWidth(380);
  auto* left = new QVBoxLayout;
  left->setContentsMargins(16, 16, 16, 16);
  left->addWidget(list);
  row->addLayout(left);
  std::vector<std::shared_ptr<const Proficiency>> tiers;
  const QRgb colors[] = {0xFFA422E1, 0xFF50CC3D, 0xFF3D8BCC};
  const char* names[] = {"Expert", "Advanced", "Beginner"};
  for (int i = 0; i < 3; ++i) {
    tiers.push_back(std::make_shared<Proficiency>(Proficiency{
        .color = colors[i], .title = names[i], .description = "Accuracy and speed of the week.",
        .stats = {{icon("lightCheck"), ">95%", "approval"}, {icon("lightStopwatch"), "<30s", "per task"}},
        .icon = icon("lightStar")}));
  }
  auto* proficiency = new UIKitProficiencyPage("Your proficiency", "Your tier follows the week's score.", tiers, 1);
  row->addWidget(proficiency, 1);
  page->resize(1000, 760);
  return page;
}

inline std::vector<std::pair<const char*, std::function<QWidget*()>>> moreShots() {
  return {{"learning", learning}, {"mobile", mobile}, {"badges_blur", badgesAndBlur}, {"indicators", indicators}, {"seasonal", seasonal}, {"heat_map", heatMap}, {"primary_cards", primaryCards}, {"login_split", loginSplit}, {"work_cards", workCards}};
}

}  // namespace ostrel_ui_kit::shots
