// Renders the kit's components in the dark and the light theme offscreen and writes PNGs:
//   ostrel_ui_kit_shots <output folder>   ->   <folder>/<name>-<dark|light>.png
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <memory>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button_variants.h"
#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "ostrel_ui_kit/components/avatar/ui_kit_avatar.h"
#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_ui_kit/components/dialogs/confirm_dialog.h"
#include "ostrel_ui_kit/components/filters/os_filter_pill.h"
#include "ostrel_ui_kit/components/markdown/os_readme_markdown.h"
#include "ostrel_ui_kit/components/slider/ui_kit_sliders.h"
#include "ostrel_ui_kit/components/tabs/ui_kit_tabs.h"
#include "ostrel_ui_kit/components/input/search_text_field.h"
#include "ostrel_ui_kit/components/menu/ui_kit_dropdown_menu.h"
#include "ostrel_ui_kit/components/scroll/ui_kit_scrollbar.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/dialogs/os_dialog.h"
#include "ostrel_ui_kit/components/feedback/os_banner.h"
#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "ostrel_ui_kit/tools/ui_kit_shots_more.h"
#include "ostrel_ui_kit/tools/web_component_shots.h"

using namespace ostrel_ui_kit;

namespace {

// A page in the canvas colour of the current theme.
class Canvas : public QWidget {
 public:
  Canvas() { setAutoFillBackground(false); }
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor::fromRgba(UIKitColor::getAppCanvasColor(this)));
  }
};

class Skeleton : public QWidget {
 public:
  explicit Skeleton(QSize size) { setFixedSize(size); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, width(), 14), 4, 4);
    p.drawRoundedRect(QRectF(0, 22, width() * 0.6, 14), 4, 4);
  }
};

QWidget* buttons() {
  auto* page = new Canvas;
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(24, 24, 24, 24);
  grid->setSpacing(16);
  const UIKitButtonStyle styles[] = {UIKitButtonStyle::primary, UIKitButtonStyle::secondary,
                                     UIKitButtonStyle::ghost, UIKitButtonStyle::danger};
  const UIKitButtonSize sizes[] = {UIKitButtonSize::lg, UIKitButtonSize::md, UIKitButtonSize::sm,
                                   UIKitButtonSize::xs};
  const char* names[] = {"Primary", "Secondary", "Ghost", "Danger"};
  int row = 0;
  for (int s = 0; s < 4; ++s) {
    int col = 0;
    for (auto size : sizes) {
      UIKitButton::Config c{.label = names[s], .style = styles[s], .size = size, .action = [] {}};
      if (col == 1) c.leadingIcon = UIKitIconFromString::get(QString("lightPlus"));
      if (col == 2) c.trailingIcon = UIKitIconFromString::get(QString("lightChevronDown"));
      grid->addWidget(new UIKitButton(c), row, col++, Qt::AlignLeft);
    }
    grid->addWidget(new UIKitButton({.label = "Disabled", .style = styles[s]}), row, col++, Qt::AlignLeft);
    grid->addWidget(new UIKitButton({.style = styles[s], .icon = UIKitIconFromString::get(QString("lightGear")),
                                     .action = [] {}}),
                    row, col++, Qt::AlignLeft);
    ++row;
  }
  auto* presets = new QHBoxLayout;
  presets->setSpacing(16);
  presets->addWidget(makeUIKitButtonTypeOne({.action = [] {}, .label = "Type one", .width = 140, .progress = 0.4}));
  presets->addWidget(makeUIKitButtonTypeTwo([] {}, "Type two", 140, std::nullopt));
  presets->addWidget(makeUIKitButtonTypeThree([] {}, "Type three", 140));
  presets->addWidget(makeUIKitButtonTypeFour([] {}, "Type four", 140, 48, std::nullopt, true, false));
  presets->addWidget(makeUIKitButtonTypeFive([] {}, "Type five", 140, 40, std::nullopt));
  grid->addLayout(presets, row, 0, 1, 6);
  page->resize(900, 360);
  return page;
}

QWidget* loading() {
  auto* page = new Canvas;
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(24, 24, 24, 24);
  v->setSpacing(20);
  auto* row = new QHBoxLayout;
  row->addWidget(new UIKitLoadingIndicator(32));
  row->addWidget(new UIKitLoadingIndicator(24, 0xFF50CC3D, 3));
  row->addWidget(new UIKitLoadingMark(48));
  row->addStretch(1);
  v->addLayout(row);
  for (double value : {0.0, 0.35, 0.8, 1.0}) v->addWidget(new UIKitDeterminateProgress(value, std::nullopt, std::nullopt, 6));
  auto* shimmer = new UIKitShimmerController;
  auto* sv = new QVBoxLayout(shimmer);
  for (int i = 0; i < 3; ++i) sv->addWidget(new UIKitShimmerLoading(new Skeleton(QSize(360, 36)), true));
  v->addWidget(shimmer);
  page->resize(520, 380);
  return page;
}

QWidget* feedback() {
  auto* page = new Canvas;
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(8);
  v->addWidget(new OsBanner("A new version is available.", OsFeedbackVariant::info, true,
                            OsBannerAction{"Restart", [] {}}));
  v->addWidget(new OsBanner("This view is limited to 1,000 items.", OsFeedbackVariant::warning, true));
  v->addWidget(new OsBanner("Saved.", OsFeedbackVariant::success));
  v->addWidget(new OsBanner("The upload failed.", OsFeedbackVariant::error, false, OsBannerAction{"Retry", [] {}}));
  v->addStretch(1);
  page->resize(720, 360);
  OsSnackbarHost::install(page);
  showOsSnackbar(page, "Copied to the clipboard", OsFeedbackVariant::success, QString("Undo"), [] {});
  return page;
}

QWidget* confirmDialog() {
  auto* page = new Canvas;
  page->resize(760, 460);
  showOsDialog(page, [](OsDialogRoute* r) {
    return new OsConfirmDialog({.title = "Delete dataset?",
                                .message = "The dataset and its annotations are removed for good.",
                                .confirmLabel = "Delete",
                                .cancelLabel = "Cancel",
                                .allowComment = true,
                                .destructive = true},
                               r);
  });
  return page;
}

QWidget* alertDialog() {
  auto* page = new Canvas;
  page->resize(760, 360);
  showOsDialog(page, [](OsDialogRoute* r) {
    return new OsAlertDialog("Connection lost", "The server did not answer. Your changes are kept locally.",
                             {new UIKitButton({.label = "OK", .action = [] {}})}, std::nullopt,
                             OsFeedbackVariant::error, r);
  }, OsDialogSize::sm, 200.0);
  return page;
}

QWidget* toolbar() {
  auto* page = new Canvas;
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(24, 24, 24, 24);
  v->setSpacing(12);
  auto* bar = new QHBoxLayout;
  bar->setSpacing(8);
  const auto icon = [](const char* n) { return UIKitIconFromString::get(QString(n)); };
  bar->addWidget(new UIKitWebToolbarMarkButton({.action = [] {}, .showChevron = true, .wide = true}));
  bar->addWidget(new UIKitWebToolbarIconButton({.icon = icon("lightGear"), .action = [] {}, .tooltip = "Settings"}));
  bar->addWidget(new UIKitWebToolbarIconButton({.icon = icon("lightTrash"), .showChevron = true}));
  bar->addWidget(new UIKitWebToolbarIconToggleButton(
      {.activeIcon = icon("lightEye"), .inactiveIcon = icon("lightEyeSlash"), .action = [] {}, .active = true}));
  bar->addWidget(new UIKitWebToolbarIconLabelButton(
      {.icon = icon("lightFolderOpen"), .label = "Open", .onPressed = [] {}, .width = 96, .showChevron = true}));
  bar->addWidget(new UIKitWebToolbarIconLabelButton(
      {.icon = icon("lightPlus"), .label = "New", .onPressed = [] {}, .width = 80, .emphasised = true}));
  bar->addStretch(1);
  v->addLayout(bar);
  auto* nav = new QVBoxLayout;
  nav->addWidget(new UIKitWebSimpleNavTile({.icon = icon("lightFolderOpen"), .label = "Datasets", .action = [] {},
                                            .selected = true}));
  nav->addWidget(new UIKitWebSimpleNavTile({.icon = icon("lightBell"), .label = "Notifications", .action = [] {}}));
  nav->addWidget(new UIKitWebSimpleNavTile({.icon = icon("lightGear"), .label = "Settings", .enabled = false}));
  auto* navBox = new QWidget;
  navBox->setFixedWidth(220);
  navBox->setLayout(nav);
  v->addWidget(navBox);
  v->addWidget(new UIKitButtonTypeToggle({.action = [] {}, .label = "Cars and trucks", .selected = true}));
  v->addWidget(new UIKitButtonTypeToggle({.action = [] {}, .label = "Pedestrians"}));
  v->addStretch(1);
  page->resize(640, 420);
  return page;
}

QWidget* chips() {
  auto* page = new Canvas;
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(24, 24, 24, 24);
  v->setSpacing(14);
  auto* row1 = new QHBoxLayout;
  row1->setSpacing(8);
  row1->addWidget(new OsFilterChip("Mine", true, [](bool) {}));
  row1->addWidget(new OsFilterChip("Shared", false, [](bool) {}));
  row1->addWidget(new UIKitChip({.label = "Lidar", .icon = UIKitIconFromString::get(QString("lightEye"))}));
  row1->addWidget(new UIKitChip({.label = "Reviewed", .color = 0xFF227016, .outlined = true, .bordered = true}));
  row1->addWidget(new UIKitChip({.label = "Draft", .color = 0xFF6B238C}));
  row1->addStretch(1);
  v->addLayout(row1);
  auto* row2 = new QHBoxLayout;
  row2->setSpacing(8);
  row2->addWidget(new UIKitChipAnnotation({.label = "Car", .color = 0xFFFFC107}));
  row2->addWidget(new UIKitChipAnnotation({.label = "Pedestrian", .color = 0xFF1D6C89, .lowercase = true}));
  for (auto t : {UIKitStatusChipType::active, UIKitStatusChipType::inactive, UIKitStatusChipType::warning,
                 UIKitStatusChipType::error, UIKitStatusChipType::info}) {
    row2->addWidget(new UIKitStatusChip(t));
  }
  row2->addStretch(1);
  v->addLayout(row2);
  auto* row3 = new QHBoxLayout;
  row3->setSpacing(12);
  row3->addWidget(new UIKitAvatar({.identity = QString("abc"), .radius = 20, .displayName = QString("Ana Lee")}));
  row3->addWidget(new UIKitAvatar({.identity = QString("jane"), .radius = 20, .displayName = QString("jane_doe-smith")}));
  row3->addWidget(new UIKitAvatar({.identity = QString("acme"), .radius = 20, .entity = AvatarEntity::organization,
                                   .displayName = QString("Acme")}));
  row3->addWidget(new UIKitAvatar({.radius = 20}));
  row3->addStretch(1);
  v->addLayout(row3);
  auto* row4 = new QHBoxLayout;
  auto* search = new SearchTextField({.text = "lidar"});
  search->setFixedWidth(260);
  row4->addWidget(search);
  auto* empty = new SearchTextField({.hintText = QString("Search datasets")});
  empty->setFixedWidth(260);
  row4->addWidget(empty);
  row4->addStretch(1);
  v->addLayout(row4);
  v->addStretch(1);
  page->resize(720, 280);
  return page;
}

QWidget* menu() {
  auto* page = new Canvas;
  auto* h = new QHBoxLayout(page);
  h->setContentsMargins(24, 24, 24, 24);
  h->setSpacing(24);
  const auto icon = [](const char* n) { return UIKitIconFromString::get(QString(n)); };
  h->addWidget(new UIKitDropdownMenuBody(
      220,
      {UIKitDropdownMenuButtonItem{.label = "Open", .action = [] {}, .icon = icon("lightFolderOpen")},
       UIKitDropdownMenuButtonItem{.label = "Settings", .action = [] {}, .icon = icon("lightGear"), .selected = true},
       UIKitDropdownMenuDivider{},
       UIKitDropdownCheckBoxItem{.label = "Show labels", .action = [] {}, .selected = true},
       UIKitDropdownCheckBoxItem{.label = "Show boxes", .action = [] {}},
       UIKitDropdownMenuButtonItem{.label = "Delete (no action)", .icon = icon("lightTrash")}},
      nullptr), 0, Qt::AlignTop);
  auto* list = new QWidget;
  auto* lv = new QVBoxLayout(list);
  for (int i = 0; i < 40; ++i) lv->addWidget(new UIKitMenuItemView(icon("lightEye"), QString("Entry %1").arg(i), QString("Ctrl+%1").arg(i % 10)));
  auto* scroll = new UIKitScrollbar(list, {.thumbVisibility = true});
  scroll->setFixedSize(300, 260);
  h->addWidget(scroll, 0, Qt::AlignTop);
  h->addStretch(1);
  page->resize(640, 320);
  return page;
}

QWidget* filterPills() {
  auto* page = new Canvas;
  page->resize(720, 300);
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(24, 16, 24, 16);
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  const std::vector<OsFilterPillOption<int>> options = {
      {1, "To do", 12}, {2, "In progress", 3}, {3, "Done", 40}, {4, "Rejected"}};
  row->addWidget(OsFilterPill<int>{.label = "Mine", .onTap = [] {}, .icon = UIKitIconFromString::get(QString("lightEye")),
                                   .toggle = true}.build());
  row->addWidget(OsFilterPill<int>{.label = "Archived", .onTap = [] {}, .isActive = true, .toggle = true}.build());
  row->addWidget(OsFilterPill<int>{.label = "Status", .options = options, .value = 3, .onChanged = [](int) {},
                                   .isActive = true}.build());
  auto* multi = OsFilterPill<int>{.label = "Stage", .options = options, .onClear = [] {}, .clearLabel = QString("Any"),
                                  .values = std::vector<int>{1, 2}, .onToggle = [](int) {},
                                  .selectionSummary = [](int n) { return std::optional<QString>(QString("%1 stages").arg(n)); },
                                  .isActive = true, .multiSelect = true}.build();
  row->addWidget(multi);
  row->addStretch(1);
  v->addLayout(row);
  v->addStretch(1);
  page->show();
  QApplication::processEvents();
  multi->menuController()->showMenu();  // the open multiple-choice menu
  return page;
}

QWidget* sliders() {
  auto* page = new Canvas;
  page->resize(520, 220);
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(24, 56, 24, 24);
  v->setSpacing(24);
  auto* hovered = new UIKitVideoTimelineSlider({.progress = 0.35, .totalDuration = std::chrono::minutes(4)});
  v->addWidget(hovered);
  v->addWidget(new UIKitVideoTimelineSlider({.progress = 0.7}));
  v->addWidget(new ButtonedRangeSlider(120, [](double) {}, 50, 300, 10));
  v->addStretch(1);
  page->show();
  QApplication::processEvents();
  // The hovered look with its time bubble.
  QEnterEvent enter(QPointF(300, 16), QPointF(300, 16), hovered->mapToGlobal(QPointF(300, 16)));
  QApplication::sendEvent(hovered, &enter);
  QMouseEvent move(QEvent::MouseMove, QPointF(300, 16), hovered->mapToGlobal(QPointF(300, 16)), Qt::NoButton,
                   Qt::NoButton, {});
  QApplication::sendEvent(hovered, &move);
  return page;
}

QWidget* tabs() {
  auto* page = new Canvas;
  page->resize(760, 420);
  auto* h = new QHBoxLayout(page);
  h->setContentsMargins(16, 16, 16, 16);
  h->setSpacing(16);
  const auto body = [](const char* text) {
    return osMakeLabel(text, UIKitTheme::osBodySmall(), UIKitColor::getTextColor(nullptr));
  };
  auto* strip = new OsTabs({.tabs = {{.label = "Issues", .icon = UIKitIconFromString::get(QString("lightBell")),
                                      .content = body("3 open issues")},
                                     {.label = "Labels", .content = body("Labels")},
                                     {.label = "Metrics", .icon = UIKitIconFromString::get(QString("lightGear")),
                                      .content = body("Metrics")}},
                            .selectedIndex = 0});
  strip->setFixedWidth(360);
  h->addWidget(strip, 0, Qt::AlignTop);
  auto* tabPage = new UIKitTabPage({.headerColor = UIKitColor::getAppToolbarColor(nullptr),
                                    .tabs = {"Overview", "History"},
                                    .views = {body("  Overview"), body("  History")}});
  tabPage->setFixedWidth(340);
  h->addWidget(tabPage);
  return page;
}

QWidget* readme() {
  auto* page = new Canvas;
  page->resize(560, 420);
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(24, 16, 24, 16);
  v->addWidget(new OsReadmeMarkdown(
      {.markdown = "# Driving dataset\n\nRecorded in **Lisbon**, 2024. See [the docs](https://ostrel.dev) or "
                   "write to [us](mailto:data@ostrel.dev).\n\n![front camera](https://cdn.example.com/a.png)\n\n"
                   "- 12 scenes\n- [x] labelled\n- [ ] reviewed\n\n| Sensor | Rate |\n|---|---|\n| lidar | 10 Hz |\n\n"
                   "> Use `ostrel pull` to fetch it.",
       .style = OsReadmeMarkdownStyle::compact}));
  return page;
}

QWidget* oldConfirmDialog() {
  auto* page = new Canvas;
  page->resize(480, 420);
  auto* v = new QVBoxLayout(page);
  auto* body = osMakeLabel("Your progress is saved. You can come back to this lesson at any time.",
                           UIKitTheme::osBodySmall(), UIKitColor::getTextColor(page));
  body->setWordWrap(true);
  v->addWidget(new ConfirmDialog({.title = "Leave the lesson?",
                                  .content = body,
                                  .confirmLabel = "Leave",
                                  .cancelLabel = "Stay",
                                  .onConfirm = [] {},
                                  .onCancel = [] {},
                                  .width = 380.0},
                                 page),
               0, Qt::AlignCenter);
  return page;
}

QWidget* icons() {
  auto* page = new Canvas;
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(24, 24, 24, 24);
  const char* names[] = {"Check", "Xmark", "ChevronDown", "ChevronUp", "ChevronLeft", "ChevronRight",
                         "CircleExclamation", "TriangleExclamation", "CircleCheck", "CircleInfo", "ImageSlash",
                         "MagnifyingGlass", "Gear", "Plus", "Minus", "Square", "SquareCheck", "Circle",
                         "Trash", "ArrowLeft", "ArrowRight", "Eye", "EllipsisVertical", "Bell", "FolderOpen"};
  int i = 0;
  for (const char* n : names) {
    auto* icon = new OsIconView(UIKitIconFromString::get("light" + QString(n)), 24,
                                UIKitColor::getTextColor(nullptr));
    grid->addWidget(icon, i / 9, i % 9);
    ++i;
  }
  page->resize(420, 160);
  return page;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(out)) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return 1;
  }
  loadOstrelFonts();
  OsMotion::instance().setReduced(true);  // still pictures
  const std::pair<const char*, std::function<QWidget*()>> shots[] = {
      {"buttons", buttons}, {"loading", loading},       {"feedback", feedback},
      {"confirm_dialog", confirmDialog}, {"alert_dialog", alertDialog}, {"icons", icons}, {"toolbar", toolbar}, {"chips", chips}, {"menu", menu}, {"filter_pills", filterPills}, {"sliders", sliders}, {"tabs", tabs}, {"readme", readme}, {"old_confirm_dialog", oldConfirmDialog}};
  std::vector<std::pair<const char*, std::function<QWidget*()>>> all(std::begin(shots), std::end(shots));
  for (auto& more : shots::moreShots()) all.push_back(std::move(more));
  for (auto& shot : webComponentShots()) all.push_back(std::move(shot));
  int written = 0;
  for (bool dark : {true, false}) {
    applyOstrelAppTheme(dark);
    for (const auto& [name, make] : all) {
      std::unique_ptr<QWidget> page(make());
      page->show();
      QApplication::processEvents();
      const QImage image = page->grab().toImage();
      const QString path = QStringLiteral("%1/%2-%3.png").arg(out, name, dark ? "dark" : "light");
      if (image.save(path)) {
        ++written;
      } else {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
      }
    }
  }
  std::printf("wrote %d pictures to %s\n", written, qPrintable(out));
  return written > 0 ? 0 : 1;
}
