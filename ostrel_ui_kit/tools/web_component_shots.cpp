#include "ostrel_ui_kit/tools/web_component_shots.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QPainter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "ostrel_ui_kit/components/menu/ui_kit_dropdown_menu.h"
#include "ostrel_ui_kit/components/platform_specific/web/board/ui_kit_web_project_block.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_card.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_card_hero.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_dataset_card.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_grid_card.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_project_card.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/ui_kit_web_list_card.h"
#include "ostrel_ui_kit/components/platform_specific/web/auth/terms_of_service.h"
#include "ostrel_ui_kit/components/platform_specific/web/dropdown_menu/ui_kit_web_dropdown_menu.h"
#include "ostrel_ui_kit/components/platform_specific/web/icon_button/ui_kit_icon_button.h"
#include "ostrel_ui_kit/components/platform_specific/web/input/os_form_inputs.h"
#include "ostrel_ui_kit/components/platform_specific/web/input/ui_kit_web_form_field.h"
#include "ostrel_ui_kit/components/platform_specific/web/layouts/ui_kit_web_empty_view.h"
#include "ostrel_ui_kit/components/platform_specific/web/modalbox/ui_kit_web_modal_box.h"
#include "ostrel_ui_kit/components/platform_specific/web/nav/ui_kit_web_nav.h"
#include "ostrel_ui_kit/components/platform_specific/web/upload/ui_kit_web_local_upload.h"
#include "ostrel_ui_kit/components/platform_specific/web/list/ui_kit_list_items.h"
#include "ostrel_ui_kit/components/platform_specific/web/media/ui_kit_web_media.h"
#include "ostrel_ui_kit/components/platform_specific/web/percents/ui_kit_web_categories_percents_line.h"
#include "ostrel_ui_kit/components/platform_specific/web/rightpanel/ui_kit_web_block_editor.h"
#include "ostrel_ui_kit/components/platform_specific/web/slider/ui_kit_web_slider.h"
#include "ostrel_ui_kit/components/platform_specific/web/tile/ui_base_expansion_tile.h"
#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_menu_buttons.h"
#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_text_button.h"
#include "ostrel_ui_kit/components/platform_specific/web/tile/ui_kit_web_tree_view_tile.h"
#include "ostrel_ui_kit/components/platform_specific/web/toggle_items_list/ui_kit_web_toggle_items_list.h"
#include "ostrel_ui_kit/components/platform_specific/web/tile/ui_section_tile.h"
#include "ostrel_ui_kit/components/platform_specific/web/status_indicator/ui_kit_web_status_indicator.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/components/platform_specific/web/table/os_table.h"
#include "ostrel_ui_kit/components/platform_specific/web/table/os_table_skeleton.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"

namespace ostrel_ui_kit {
namespace {

class ShotCanvas : public QWidget {
 public:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor::fromRgba(UIKitColor::getAppCanvasColor(this)));
  }
};

struct DatasetRow {
  QString name;
  QString owner;
  int items = 0;
  QString created;
};

QWidget* dataTable() {
  auto* page = new ShotCanvas;
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(24, 24, 24, 24);
  v->setSpacing(24);
  OsTable<DatasetRow>::Config c;
  c.columns = {
      {"Name", osTableTextCell<DatasetRow>([](const DatasetRow& r) { return r.name; }), OsTableFlexWidth{2, 200},
       Qt::AlignLeft | Qt::AlignVCenter, QString("name")},
      {"Owner", osTableTextCell<DatasetRow>([](const DatasetRow& r) { return r.owner; }), OsTableFlexWidth{1, 120}},
      {"Items", osTableTextCell<DatasetRow>([](const DatasetRow& r) { return QString::number(r.items); }),
       OsTableFixedWidth{90}, Qt::AlignRight | Qt::AlignVCenter, QString("item_count")},
      {"Created", osTableTextCell<DatasetRow>([](const DatasetRow& r) { return r.created; }),
       OsTableFixedWidth{130}, Qt::AlignLeft | Qt::AlignVCenter, QString("created_at")},
  };
  const char* names[] = {"City loop front camera", "Warehouse lidar sweep", "Harbour drone flights",
                         "Parking garage rosbags", "Night rain dashcam", "Orchard robot episodes"};
  for (int i = 0; i < 6; ++i) {
    OsTableRow<DatasetRow> row{QString::number(i),
                               {names[i], i % 2 ? "fleet-ops" : "ana.k", (i + 1) * 1375, QString("2026-0%1-1%2").arg(i + 1).arg(i)}};
    if (i != 4) row.onTap = [] {};
    row.disabled = i == 5;
    c.rows.push_back(row);
  }
  c.sort = OsTableSort{"created_at", false};
  c.onSort = [](const OsTableSort&) {};
  c.selectable = true;
  c.selectedKeys = QSet<QString>{"1", "2"};
  c.onSelectionChanged = [](const QString&, bool) {};
  c.shrinkWrap = true;
  auto* table = new OsTable<DatasetRow>(c);
  v->addWidget(table);
  table->focusRow(3);

  OsTable<DatasetRow>::Config narrow = c;
  narrow.selectable = false;
  narrow.rows.resize(2);
  narrow.sort = OsTableSort{"name", true};
  auto* second = new OsTable<DatasetRow>(narrow);
  second->setMaximumWidth(420);  // below its minimum: scrolls sideways
  v->addWidget(second, 0, Qt::AlignLeft);
  v->addStretch(1);
  page->resize(860, 560);
  return page;
}

QWidget* tableSkeletonAndEmpty() {
  auto* page = new ShotCanvas;
  auto* h = new QHBoxLayout(page);
  h->setContentsMargins(24, 24, 24, 24);
  h->setSpacing(24);
  auto* skeleton = new OsTableSkeleton({.rowCount = 6, .rowHeight = 44, .minWidth = 360});
  h->addWidget(skeleton, 1);
  OsTable<DatasetRow>::Config c;
  c.columns = {{"Name", osTableTextCell<DatasetRow>([](const DatasetRow& r) { return r.name; }), OsTableFlexWidth{1, 160}},
               {"Created", osTableTextCell<DatasetRow>([](const DatasetRow& r) { return r.created; }), OsTableFixedWidth{120}}};
  auto* table = new OsTable<DatasetRow>(c);
  table->setEmptyView(new UIKitWebEmptyView({.title = "No datasets available",
                                             .description = "Please upload your own or fork a public dataset",
                                             .icon = UIKitIconFromString::get(QString("lightDatabase")),
                                             .actionLabel = "Go to Datasets",
                                             .onAction = [] {}}));
  h->addWidget(table, 1);
  page->resize(900, 480);
  return page;
}

QWidget* statusIndicators() {
  auto* page = new ShotCanvas;
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(24, 24, 24, 24);
  grid->setSpacing(12);
  const UIKitStatus all[] = {UIKitStatus::draft, UIKitStatus::pending, UIKitStatus::paused, UIKitStatus::pendingApproval,
                             UIKitStatus::customerReview, UIKitStatus::canceled, UIKitStatus::complete,
                             UIKitStatus::archived, UIKitStatus::active, UIKitStatus::error, UIKitStatus::unattempted};
  int i = 0;
  for (UIKitStatus s : all) {
    const int row = (i / 6) * 2;
    const int col = i % 6;
    grid->addWidget(new UIKitWebStatusIndicator({.status = s, .size = 16}), row, col, Qt::AlignCenter);
    grid->addWidget(new UIKitWebStatusIndicator({.status = s, .size = 12.8, .chip = true, .chipPadding = QMargins(6, 2, 6, 2)}),
                    row + 1, col, Qt::AlignCenter);
    ++i;
  }
  page->resize(1000, 200);
  return page;
}

QWidget* cardBody(const QString& title, const QString& detail) {
  auto* body = new QWidget;
  auto* v = new QVBoxLayout(body);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(new OsTextLine(title, UIKitTheme::titleMd(), UIKitColor::getTextColor(nullptr)));
  v->addStretch(1);
  v->addWidget(new OsCardStatsLine({{UIKitIcon::fromCodePoint(0x23, UIKitIconFamily::light), detail},
                                    {UIKitIcon::fromCodePoint(0xF02C, UIKitIconFamily::light), QString("4 tags")},
                                    {UIKitIcon::fromCodePoint(0xF0C7, UIKitIconFamily::light), QString("2.1 GB")}}));
  return body;
}

QWidget* gridCards() {
  auto* page = new ShotCanvas;
  auto* h = new QHBoxLayout(page);
  h->setContentsMargins(16, 24, 16, 8);
  h->setSpacing(0);
  const auto footer = [] {
    return OsGridCardFooter{nullptr, new OsLicenseChip("CC BY 4.0"),
                            new OsCardMenuButton({{.label = "Rename", .action = [] {}}}, 150)};
  };
  h->addWidget(new OsGridCard({.hero = new OsCardHeroPlate({.modality = OsDataModality::mcap}),
                               .body = cardBody("City loop recordings", "1,204 items"),
                               .footer = footer(),
                               .label = QString("Public"),
                               .showFavorite = true,
                               .favorited = true}));
  h->addWidget(new OsGridCard({.hero = new OsCardHeroPlate({.modality = OsDataModality::lidar,
                                                            .formats = std::vector<OsDataFormat>{{".pcd"}, {".las"}, {".ply"}}}),
                               .body = cardBody("Warehouse sweep", "88 items"),
                               .footer = footer(),
                               .showFavorite = true,
                               .onToggleFavorite = [] {},
                               .selected = true}));
  auto* scrimHero = new ShotCanvas;
  auto* sv = new QVBoxLayout(scrimHero);
  sv->setContentsMargins(0, 0, 0, 0);
  sv->addStretch(1);
  sv->addWidget(new OsHeroFormatScrim(OsDataModality::image, {{".jpg"}, {".png"}}, std::nullopt));
  h->addWidget(new OsGridCard({.hero = scrimHero, .body = cardBody("Harbour drone flights", "5,002 items"),
                               .footer = footer()}));
  h->addWidget(new OsGridCard({.body = cardBody("Loading", "0 items"), .alwaysShowFooter = true, .loading = true}));
  page->resize(1100, 380);
  return page;
}

QWidget* datasetCards() {
  auto* page = new ShotCanvas;
  auto* h = new QHBoxLayout(page);
  h->setContentsMargins(16, 24, 16, 8);
  h->setSpacing(0);
  const std::vector<UIKitDropdownMenuButtonItem> menu{{.label = "Rename", .action = [] {}}};
  h->addWidget(new OsDatasetCard({.title = "city-loop-front", .ownerName = QString("fleet-ops"),
                                  .modality = OsDataModality::mcap, .license = QString("CC BY 4.0"),
                                  .itemsCountText = QString("1.2k"), .tagsCountText = QString("14"),
                                  .sizeText = QString("82 GB"),
                                  .metadata = [] { return new OsTextLine("Amazon S3 · eu-west-1", UIKitTheme::bodySm(),
                                                                         UIKitColor::getForeground3(nullptr)); },
                                  .visibilityLabel = QString("Public"), .showFavorite = true, .favorited = true,
                                  .menuItems = menu}), 1);
  h->addWidget(new OsDatasetCard({.title = "warehouse-sweep", .ownerName = QString("ana.k"), .compact = true,
                                  .modality = OsDataModality::lidar,
                                  .formats = std::vector<OsDataFormat>{{".pcd"}, {".las"}},
                                  .missingLicenseLabel = QString("No licence"), .itemsCountText = QString("88"),
                                  .menuItems = menu}), 1);
  h->addWidget(new OsDatasetCard({.title = "harbour-drone", .modality = OsDataModality::image,
                                  .formats = std::vector<OsDataFormat>{{".jpg"}, {".png"}},
                                  .mediaUrls = {QString("https://example.invalid/a.jpg")},
                                  .itemsCountText = QString("5,002"), .selected = true}), 1);
  h->addWidget(new OsDatasetCardSkeleton(false, true), 1);
  page->resize(1200, 420);
  return page;
}

QWidget* projectCards() {
  auto* page = new ShotCanvas;
  auto* h = new QHBoxLayout(page);
  h->setContentsMargins(16, 24, 16, 8);
  h->setSpacing(0);
  const std::vector<UIKitDropdownMenuButtonItem> menu{{.label = "Duplicate", .action = [] {}}};
  h->addWidget(new OsProjectCard({.name = "Cuboids around parked cars", .description = QString("Label every parked car in the city loop recordings"),
                                  .status = UIKitStatus::active, .visibilityLabel = "Private",
                                  .onTap = [] {}, .menuItems = menu, .showFavorite = true}), 1);
  h->addWidget(new OsProjectCard({.name = "Lane markings", .taskTypeLabel = QString("Polylines"),
                                  .status = UIKitStatus::paused, .visibilityLabel = "Public", .onTap = [] {},
                                  .menuItems = menu, .adaptiveCards = true, .summary = true}), 1);
  h->addWidget(new OsProjectCard({.name = "Draft project", .status = UIKitStatus::draft, .onTap = [] {},
                                  .adaptiveCards = true}), 1);
  h->addWidget(new OsProjectCardSkeleton, 1);
  page->resize(1200, 380);
  return page;
}

QWidget* listsAndBars() {
  auto* page = new ShotCanvas;
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(24, 0, 24, 24);
  v->setSpacing(0);
  v->addWidget(new UIKitListItemSectionHeader("Data source"));
  v->addWidget(new UIKitListItem(QString("Bucket"), QString("s3://fleet-recordings/city-loop")));
  v->addWidget(new UIKitListItemWithChild({.title = "Synchronise nightly", .subtitle = QString("New files are imported at 02:00"),
                                           .value = true, .onChanged = [](bool) {}}));
  v->addWidget(new UIKitListItemWithChild({.title = "Watermark", .value = false}));
  v->addSpacing(24);
  auto* row = new QHBoxLayout;
  row->addWidget(new UIKitWebSlider({.value = 240, .min = 120, .max = 400, .width = 200, .onChanged = [](double) {}}));
  row->addWidget(new HorizontalGap(16));
  row->addWidget(new UIKitWebCategoriesPercentsLine(
      {.width = 360, .height = 10,
       .items = {{"Critical", 0xFFD93636, 0.2, 120}, {"Major", 0xFFFF5C00, 0.3, 1800}, {"Minor", 0xFFF7B100, 0.0},
                 {"Info", 0xFF6FC1E0, 0.5}},
       .showLegend = true}));
  row->addStretch(1);
  v->addLayout(row);
  v->addStretch(1);
  page->resize(760, 440);
  return page;
}

QWidget* tiles() {
  auto* page = new ShotCanvas;
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(24, 24, 24, 24);
  v->setSpacing(8);
  const auto rows = [] {
    return std::vector<QWidget*>{new OsTextLine("Width 1920 px", UIKitTheme::bodySm(), UIKitColor::getTextColor(nullptr)),
                                 new OsTextLine("Height 1080 px", UIKitTheme::bodySm(), UIKitColor::getTextColor(nullptr))};
  };
  v->addWidget(new UIKitSectionTile({.title = "Metadata", .children = rows,
                                     .iconConfig = UIKitSectionTileIconConfig::fromIconData(
                                         UIKitIconFromString::get(QString("lightCircleInfo")),
                                         UIKitIconFromString::get(QString("solidCircleInfo"))),
                                     .trailingLabel = QString("2"), .trailingLabelColor = 0xFF6FC1E0,
                                     .initiallyExpanded = true}));
  v->addWidget(new UIKitSectionTile({.title = "History", .children = rows}));
  static OsPageStorage storage;
  v->addWidget(new BaseExpansionTile({.title = new OsTextLine("Vehicles", UIKitTheme::bodySm(), UIKitColor::getTextColor(nullptr)),
                                      .children = {new OsTextLine("    Car 1", UIKitTheme::bodySm(), UIKitColor::getTextColor(nullptr))},
                                      .onExpansionChanged = [](bool) {}, .initiallyExpanded = true,
                                      .storage = &storage, .storageKey = "shots/vehicles"}));
  v->addStretch(1);
  page->resize(420, 320);
  return page;
}

QWidget* forms() {
  auto* page = new ShotCanvas;
  auto* h = new QHBoxLayout(page);
  h->setContentsMargins(24, 24, 24, 24);
  h->setSpacing(32);
  auto* left = new QVBoxLayout;
  left->addWidget(new UIKitWebFormFieldFrame(
      {.title = QString("Dataset name"), .description = QString("Shown to everyone who can see the dataset"),
       .child = new UIKitWebControlledTextFromField({.hintText = QString("city-loop"), .initialValue = QString("warehouse sweep")})}));
  left->addWidget(new UIKitWebFormFieldFrame(
      {.title = QString("Access key"),
       .child = new UIKitWebControlledTextFromField({.initialValue = QString("secret"), .errorText = QString("The key was not accepted"),
                                                     .obscureText = true})}));
  left->addWidget(new UIKitWebFormFieldFrame(
      {.title = QString("Severity"),
       .child = new UIKitWebDropdownButtonFormField<int>({.onChanged = [](const int&) {}, .value = 2,
                                                          .items = {{"Low", 1}, {"Medium", 2}, {"High", 3}},
                                                          .isExpanded = true})}));
  auto* icons = new QHBoxLayout;
  const UIKitIcon copy = UIKitIcon::fromCodePoint(0xF0C5, UIKitIconFamily::light);
  icons->addWidget(new UIKitIconButton({.icon = copy, .onPressed = [] {}, .tooltip = QString("Copy")}));
  icons->addWidget(new UIKitActionButton({.onPressed = [] {}, .tooltip = "Show", .icon = UIKitIcon::fromCodePoint(0xF06E, UIKitIconFamily::light),
                                          .hoverIcon = UIKitIcon::fromCodePoint(0xF06E, UIKitIconFamily::solid)}));
  icons->addWidget(new UIKitActionButton({.tooltip = "Isolate", .icon = UIKitIcon::fromCodePoint(0xF06E, UIKitIconFamily::light),
                                          .hoverIcon = UIKitIcon::fromCodePoint(0xF06E, UIKitIconFamily::solid)}));
  icons->addStretch(1);
  left->addLayout(icons);
  left->addStretch(1);
  h->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(new UIKitWebLocalUpload({"jpg", "png", "mcap"}, [] {}, [](const QStringList&) {}));
  right->addWidget(new TermsOfService({.leadText = "By continuing, you agree to Ostrel's ", .termsText = "Terms of Service",
                                       .joinText = " and ", .privacyText = "Privacy Policy"}));
  right->addStretch(1);
  h->addLayout(right, 1);
  page->resize(900, 480);
  return page;
}

QWidget* modalsAndWaitlist() {
  auto* page = new ShotCanvas;
  auto* h = new QHBoxLayout(page);
  h->setContentsMargins(24, 24, 24, 24);
  h->setSpacing(24);
  auto* waitlist = new UIKitWaitlist({.onLogout = [] {}, .title = "You're on the waitlist",
                                      .body = "We'll email you when your account is ready.", .logoutText = "Logout",
                                      .supportText = "Contact support", .onCheckAccess = [] {},
                                      .checkAccessText = "Check access",
                                      .statusMessage = QString("Your account is still on the waitlist."),
                                      .supportEmail = "support@ostrel.example"});
  auto* modal = new UIKitWebModalBox({.child = waitlist, .width = 360.0, .animationStyle = UIKitWebModalBoxAnimationStyle::none,
                                      .showBorder = true, .margin = QMargins(16, 16, 16, 16)});
  h->addWidget(modal, 1);
  auto* screen = new UIKitWebEmptyView({.title = "No tasks yet", .description = "Tasks you take appear here"});
  auto* device = new UIKitMockDevice(screen, 1);
  device->setStandard(PhoneStandard::iPhone5);
  h->addWidget(device);
  page->resize(860, 640);
  return page;
}

NavItem navRow(const char* label, char32_t glyph, bool selected = false) {
  NavItem i;
  i.icon = UIKitIcon::fromCodePoint(glyph, UIKitIconFamily::light);
  i.selectedIcon = UIKitIcon::fromCodePoint(glyph, UIKitIconFamily::solid);
  i.label = label;
  i.action = [] {};
  i.selected = selected;
  return i;
}

QWidget* navigation() {
  auto* page = new ShotCanvas;
  auto* h = new QHBoxLayout(page);
  h->setContentsMargins(0, 0, 24, 0);
  h->setSpacing(24);
  NavItem admin = navRow("Administration", 0xF013);
  admin.children = {navRow("Members", 0xF0C0), navRow("Fleet", 0xF1B2)};
  admin.showAdminLabel = true;
  admin.initiallyExpanded = true;
  h->addWidget(new UIKitWebNavExpanded({.items = {navRow("Home", 0xF015, true), navRow("Datasets", 0xF1C0),
                                                  navRow("Projects", 0xF0AE), admin},
                                        .footerItems = {navRow("Help", 0xF059)},
                                        .versionText = QString("Version 1.4.2")}));
  auto* right = new QVBoxLayout;
  right->setContentsMargins(0, 24, 0, 0);
  auto* tabs = new QHBoxLayout;
  tabs->setSpacing(0);
  tabs->addWidget(new UIWebHeaderTab({.title = "Items", .width = 130, .onTap = [] {}, .isSelected = true,
                                      .icon = UIKitIcon::fromCodePoint(0xF03E, UIKitIconFamily::light),
                                      .selectedIcon = UIKitIcon::fromCodePoint(0xF03E, UIKitIconFamily::solid),
                                      .badge = QString("1,204"), .fitToText = true}));
  tabs->addWidget(new UIWebHeaderTab({.title = "Issues", .width = 130, .onTap = [] {},
                                      .icon = UIKitIcon::fromCodePoint(0xF071, UIKitIconFamily::light),
                                      .selectedIcon = UIKitIcon::fromCodePoint(0xF071, UIKitIconFamily::solid),
                                      .badge = QString("0"), .fitToText = true}));
  tabs->addWidget(new UIWebHeaderActionButton("Share", 100, [] {}));
  tabs->addStretch(1);
  right->addLayout(tabs);
  right->addWidget(new VerticalMenuContainer(
      {new VerticalMenuItem({.title = "General", .isSelected = true, .onTap = [] {},
                             .selectedIcon = UIKitIcon::fromCodePoint(0xF013, UIKitIconFamily::solid),
                             .icon = UIKitIcon::fromCodePoint(0xF013, UIKitIconFamily::light)}),
       new VerticalMenuItem({.title = "Data source", .onTap = [] {},
                             .selectedIcon = UIKitIcon::fromCodePoint(0xF1C0, UIKitIconFamily::solid),
                             .icon = UIKitIcon::fromCodePoint(0xF1C0, UIKitIconFamily::light)})}));
  h->addLayout(right, 1);
  page->resize(900, 560);
  return page;
}

QWidget* treeAndLists() {
  auto* page = new ShotCanvas;
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(24, 24, 24, 24);
  v->setSpacing(0);
  v->addWidget(new UIKitWebTreeViewTile(
      {.color = 0xFF6FC1E0, .title = "Vehicles", .subtitle = QString("cuboid"),
       .children = [] {
         return std::vector<QWidget*>{
             new UIKitWebTreeViewTile({.icon = UIKitIcon::fromCodePoint(0xF1B2, UIKitIconFamily::solid), .color = 0xFF6FC1E0,
                                       .title = "Car", .visibility = TreeVisibility::show, .onVisibilityToggle = [] {},
                                       .onIsolate = [] {}, .count = 14}),
             new UIKitWebTreeViewTile({.icon = UIKitIcon::fromCodePoint(0xF1B2, UIKitIconFamily::solid), .color = 0xFFF7B100,
                                       .title = "Truck", .useAnnotationChip = true, .visibility = TreeVisibility::hide,
                                       .onVisibilityToggle = [] {}, .count = 3})};
       },
       .initiallyExpanded = true, .visibility = TreeVisibility::show,
       .statusIndicator = new UIKitWebStatusIndicator({.status = UIKitStatus::complete}), .count = 17}));
  v->addWidget(exportSnippet("ostrel export --dataset city-loop --format coco --output ./export"));
  std::vector<UIKitWebToggleItemsListItem> items;
  for (int i = 0; i < 7; ++i) items.push_back({[] {}, QString("Connected dataset %1").arg(i + 1), nullptr});
  v->addWidget(new UIKitWebToggleItemsList({.items = items, .showMoreText = "Show more", .showLessText = "Show less"}));
  v->addStretch(1);
  page->resize(560, 560);
  return page;
}

QWidget* listCards() {
  auto* page = new ShotCanvas;
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(8, 24, 8, 24);
  v->setSpacing(0);
  auto* group = new UIKitWebListCardScrollGroup(page);
  for (int r = 0; r < 3; ++r) {
    std::vector<QWidget*> cells;
    const QStringList texts{QString("sequence_%1").arg(r + 1), "2026-03-0" + QString::number(r + 1), "lidar · camera",
                            QString("%1 frames").arg((r + 1) * 420), ""};
    for (const QString& t : texts) cells.push_back(new OsTextLine(t, UIKitTheme::bodySm(), UIKitColor::getTextColor(nullptr)));
    v->addWidget(new UIKitWebListCard({.cells = cells, .onOpen = [] {}, .stretchConfig = {{4}}, .scrollGroup = group}));
  }
  v->addStretch(1);
  page->resize(1400, 200);
  return page;
}

QWidget* imageCards() {
  auto* page = new ShotCanvas;
  auto* h = new QHBoxLayout(page);
  h->setContentsMargins(24, 24, 24, 24);
  h->setSpacing(8);
  const auto picture = [](QRgb a, QRgb b) {
    QImage image(200, 200, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 200, 200);
    g.setColorAt(0, QColor::fromRgba(a));
    g.setColorAt(1, QColor::fromRgba(b));
    p.fillRect(image.rect(), g);
    auto* label = new QLabel;
    label->setPixmap(QPixmap::fromImage(image));
    label->setScaledContents(true);
    return label;
  };
  auto* a = new UIKitWebImageCard({.image = picture(0xFF3A6073, 0xFF16222A), .headerTextConfig = UIKitWebImageCard::HeaderTextConfig{"Car", 0xFF6FC1E0},
                                   .caption = "frame_000124.jpg", .status = UIKitStatus::complete, .onTap = [] {}});
  auto* b = new UIKitWebImageCard({.image = picture(0xFF5C258D, 0xFF4389A2), .selected = true, .caption = "frame_000125.jpg",
                                   .status = UIKitStatus::pending, .onTap = [] {}});
  auto* c = new UIKitWebImageCard({.image = new UIKitWebVideoThumbnail, .caption = "drive.mp4", .onOpen = [] {}});
  auto* d = new UIKitWebImageCardSkeleton;
  for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c), static_cast<QWidget*>(d)}) {
    w->setFixedSize(200, 200);
    h->addWidget(w);
  }
  h->addStretch(1);
  page->resize(900, 250);
  return page;
}

QWidget* formInputs() {
  auto* page = new ShotCanvas;
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(24, 24, 24, 24);
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(12);
  const OsTextFieldSize sizes[] = {OsTextFieldSize::lg, OsTextFieldSize::md, OsTextFieldSize::sm, OsTextFieldSize::xs};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new OsTextField({.hint = QString("Search datasets"), .size = sizes[i]}), i, 0);
    grid->addWidget(new OsDropdown<int>({.hint = QString("Licence"), .size = sizes[i]}, 1, {{1, "CC BY 4.0"}, {2, "MIT"}},
                                        [](const int&) {}),
                    i, 1);
  }
  grid->addWidget(new OsTextField({.label = QString("Name"), .initialText = QString("city loop"),
                                   .errorText = QString("Name already taken")}),
                  4, 0);
  grid->addWidget(new OsTextField({.label = QString("Bucket"), .initialText = QString("s3://fleet"),
                                   .helperText = QString("Read only after creation"), .readOnly = true}),
                  4, 1);
  auto* row = new QHBoxLayout;
  row->addWidget(new OsToggle({.value = true, .onChanged = [](bool) {}}));
  row->addWidget(new OsToggle({.value = false, .onChanged = [](bool) {}}));
  row->addWidget(new OsToggle({.value = true, .inProgress = true}));
  row->addWidget(new UIKitCheckbox({.value = true, .onChanged = [](bool) {}}));
  row->addWidget(new UIKitCheckbox({.value = false, .onChanged = [](bool) {}}));
  row->addWidget(new UIKitCheckbox({.value = true, .disabled = true}));
  row->addStretch(1);
  grid->addLayout(row, 5, 0, 1, 2);
  page->resize(720, 480);
  return page;
}

QWidget* toolbarButtons() {
  auto* page = new ShotCanvas;
  auto* h = new QHBoxLayout(page);
  h->setContentsMargins(24, 24, 24, 24);
  h->setSpacing(16);
  const std::vector<UIKitDropdownMenuItem> menu{UIKitDropdownMenuButtonItem{.label = "Docs", .action = [] {}}};
  h->addWidget(makeUIKitWebToolbarHelpButton(menu));
  h->addWidget(makeUIKitWebToolbarEditButton(menu));
  h->addWidget(new UIKitWebToolbarIconButtonWithMenu({.items = menu, .icon = UIKitIcon::fromCodePoint(0xF141, UIKitIconFamily::light),
                                                      .flat = false, .backgroundColor = UIKitColor::getAppCardColor(nullptr)}));
  auto* avatar = new ShotCanvas;
  avatar->setFixedSize(28, 28);
  h->addWidget(new UIKitWebToolbarProfileButton(menu, avatar));
  const UIKitIcon grid = UIKitIcon::fromCodePoint(0xF00A, UIKitIconFamily::light);
  const UIKitIcon list = UIKitIcon::fromCodePoint(0xF03A, UIKitIconFamily::light);
  h->addWidget(new UIKitWebToggleButtons({.items = {{grid, grid, "Grid"}, {list, list, "List"}}, .onPressed = [](int) {},
                                          .selectedIndex = 0}));
  h->addWidget(new UIKitWebTextButton({.label = "View all", .textStyle = UIKitTheme::osBodySmall(), .onPressed = [] {},
                                       .underlineOnHover = true, .icon = UIKitIcon::fromCodePoint(0xF061, UIKitIconFamily::light)}));
  h->addWidget(new UIKitWebDropdownMenu<int>({{1, "By class"}, {2, "By track"}}, 2, {.width = 150}, [](const int&, int) {}));
  h->addStretch(1);
  page->resize(860, 100);
  return page;
}

QWidget* boardBlocks() {
  auto* page = new ShotCanvas;
  auto* h = new QHBoxLayout(page);
  h->setContentsMargins(24, 24, 24, 24);
  h->setSpacing(0);
  const std::vector<UIKitDropdownMenuItem> menu{UIKitDropdownMenuButtonItem{.label = "Delete", .action = [] {}}};
  h->addWidget(new UIKitWebProjectBlock({.type = UIKitWebProjectBlockType::input, .title = "City loop cameras",
                                         .menuItems = menu, .addItems = menu, .showAddStation = true, .isSelected = true,
                                         .annotationsCount = new OsTextLine("1,204 items", UIKitTheme::bodySm(),
                                                                            UIKitColor::getTextColor(nullptr)),
                                         .hash = QString("a1b2c3d4e5f6"), .secondaryHash = QString("99ffee11")}));
  h->addWidget(new UIKitWebProjectBlock({.type = UIKitWebProjectBlockType::station, .title = "Boxes around cars",
                                         .status = UIKitStatus::error,
                                         .annotationsCount = new OsTextLine("0 annotations", UIKitTheme::bodySm(),
                                                                            UIKitColor::getTextColor(nullptr))}));
  h->addWidget(new UIKitWebProjectAddBlock({}, [] {}));
  auto* badges = new QVBoxLayout;
  for (auto type : {UIKitWebProjectBlockType::input, UIKitWebProjectBlockType::station, UIKitWebProjectBlockType::automation,
                    UIKitWebProjectBlockType::alert, UIKitWebProjectBlockType::exportBlock}) {
    const UIKitWebProjectBlockLook look = uiKitWebProjectBlockLook(type);
    badges->addWidget(new UIKitWebProjectBadge(look.color, look.icon, look.shape));
  }
  h->addLayout(badges);
  auto* editor = new UIKitWebBlockEditor(
      {.onSave = [] {}, .onDelete = [] {}, .onClose = [] {}, .title = "Boxes around cars",
       .badgeIcon = UIKitIcon::fromCodePoint(0xE212, UIKitIconFamily::solid),
       .items = {{[] { return std::vector<QWidget*>{new OsTextLine("Car, Truck, Bus", UIKitTheme::bodySm(),
                                                                   UIKitColor::getTextColor(nullptr))}; },
                  "Labels", QString("3"), UIKitIcon::fromCodePoint(0xF02C, UIKitIconFamily::light),
                  UIKitIcon::fromCodePoint(0xF02C, UIKitIconFamily::solid)}}});
  editor->setFixedWidth(380);
  h->addSpacing(24);
  h->addWidget(editor);
  h->addStretch(1);
  page->resize(2600, 600);
  return page;
}

// Every row kind, an open submenu and a panel held to its maximum height, scrolled.
QWidget* menuKinds() {
  auto* page = new ShotCanvas;
  page->resize(900, 440);
  const auto glyph = [](char16_t code) { return UIKitIcon::fromCodePoint(code, UIKitIconFamily::light); };
  const auto command = [](const QString& label, bool selected = false) {
    return UIKitDropdownMenuButtonItem{.label = label, .action = [] {}, .selected = selected};
  };
  auto* body = new UIKitDropdownMenuBody(
      250,
      {UIKitDropdownMenuTitleItem{.text = "Add window", .emphasised = true, .centered = true, .upperCase = true},
       UIKitDropdownMenuDividerItem{},
       UIKitDropdownMenuButtonItem{.label = "Open", .action = [] {}, .icon = glyph(0xF07C)},
       UIKitDropdownMenuSubmenuItem{.label = "Colour mode", .icon = glyph(0xF5FD),
                                    .items = {command("By class", true), command("By track"), command("By height")}},
       UIKitDropdownMenuSubmenuItem{.label = "Layers", .items = {command("Boxes")}},
       UIKitDropdownMenuDividerItem{},
       UIKitDropdownMenuTitleItemWithAction{.text = "Filters", .action = [] {}},
       UIKitDropdownCheckBoxItem{.label = "Show labels", .action = [] {}, .selected = true},
       UIKitDropdownMenuWidgetItem{.build = [] {
                                     return new OsTextLine("  A free view, 30 high", UIKitTheme::osBodyExtraSmall(),
                                                           UIKitColor::getForeground4(nullptr));
                                   },
                                   .height = 30}},
      nullptr, {.keyboardScope = true}, page);
  body->move(24, 24);
  std::vector<UIKitDropdownMenuItem> many;
  for (int i = 1; i <= 12; ++i) many.push_back(command(QString("Window %1").arg(i), i == 3));
  auto* limited = new UIKitDropdownMenuBody(220, many, nullptr, {.maxHeight = 200}, page);
  limited->move(600, 24);
  page->show();
  QApplication::processEvents();
  body->hoverSubmenuRow(3);
  limited->scrollArea()->verticalScrollBar()->setValue(60);
  return page;
}

}  // namespace

std::vector<std::pair<const char*, std::function<QWidget*()>>> webComponentShots() {
  return {{"web_table", dataTable}, {"web_table_skeleton_empty", tableSkeletonAndEmpty}, {"web_status_indicator", statusIndicators}, {"web_grid_cards", gridCards}, {"web_dataset_cards", datasetCards}, {"web_project_cards", projectCards}, {"web_lists_bars", listsAndBars}, {"web_tiles", tiles}, {"web_forms", forms}, {"web_modals_waitlist", modalsAndWaitlist}, {"web_navigation", navigation}, {"web_tree_lists", treeAndLists}, {"web_list_cards", listCards}, {"web_image_cards", imageCards}, {"web_form_inputs", formInputs}, {"web_toolbar_buttons", toolbarButtons}, {"web_board_blocks", boardBlocks}, {"web_menu_kinds", menuKinds}};
}

}  // namespace ostrel_ui_kit
