// Renders the application toolbar (each region, signed in and out) and the page frame's layouts
// in the dark and the light theme offscreen, as PNGs to look at:
//   varnook_scaffold_shots <output folder>   ->   <folder>/<name>-<dark|light>.png
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <memory>

#include "varnook/tools/shots_support.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "varnook/common/left_nav/left_nav_menu.h"
#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "varnook/common/multi_filters/multi_choice_dropdown_menu.h"
#include "varnook/common/overview/overview_section.h"
#include "varnook/common/overview/overview_stats_row.h"
#include "varnook/common/readme/readme_editor.h"
#include "varnook/common/s3_auth/s3_auth_method_fields.h"
#include "varnook/common/page/page_content_view.h"
#include "varnook/common/page/page_header.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "varnook/common/right_panel/right_panel_view.h"
#include "varnook/common/settings_layout/settings_page_layout.h"
#include "varnook/routing/routes/profile_routes.h"
#include "varnook/common/toolbar/toolbar.h"
#include "varnook/common/toolbar/toolbar_center_dataset_detail.h"
#include "varnook/common/toolbar/toolbar_command_menu_model.h"
#include "varnook/common/toolbar/toolbar_center_project_builder.h"
#include "varnook/common/toolbar/toolbar_project_builder.h"
#include "varnook/common/toolbar/toolbar_thumbnail_controls.h"
#include "varnook/common/dashboard/distribution_table.h"
#include "varnook/common/annotated_image/annotated_image.h"
#include "varnook/common/dashboard/issue_cells.h"
#include "varnook/common/utils/network_image_loader.h"
#include "platform/http/http_client.h"
#include "platform/testing/fake_server.h"
#include <QBuffer>
#include <QElapsedTimer>
#include "varnook/common/owner/owner_avatar.h"
#include "varnook/common/views/file_pick_view.h"
#include "varnook/common/table_cells/table_cells.h"

using namespace varnook;

namespace {

class Canvas : public QWidget {
 public:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor::fromRgba(ostrel_ui_kit::UIKitColor::getAppCanvasColor(this)));
  }
};

// A stand-in block of page content.
class Block : public QWidget {
 public:
  Block(QString text, QSize size) : text_(std::move(text)) { setMinimumSize(size); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor::fromRgba(ostrel_ui_kit::UIKitColor::getWebBorderColor(this)));
    p.setBrush(QColor::fromRgba(ostrel_ui_kit::UIKitColor::getAppCardColor(this)));
    p.drawRoundedRect(QRectF(rect()).adjusted(4.5, 4.5, -4.5, -4.5), 6, 6);
    p.setPen(QColor::fromRgba(ostrel_ui_kit::UIKitColor::getTextColor(this)));
    p.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  QString text_;
};

ToolbarAccountUser customer() { return {"8b0c2f4e-0000-4000-8000-000000000001", "Ann Bee", "annbee", true, false, false}; }
ToolbarAccountUser coworker() { return {"8b0c2f4e-0000-4000-8000-000000000002", "Cy Dee", "cydee", false, true, false}; }

Toolbar::Options app(std::optional<ToolbarAccountUser> user, double window) {
  Toolbar::Options o;
  o.applicationItems = true;
  o.flags.customerLayout = true;
  o.environment.user = std::move(user);
  o.environment.windowWidth = window;
  auto nothing = [] {};
  o.environment.toggleNavigation = nothing;
  o.environment.goHome = nothing;
  o.environment.openSearch = nothing;
  o.environment.signIn = nothing;
  o.environment.openHelp = nothing;
  o.environment.openNotifications = nothing;
  o.environment.goBack = nothing;
  o.environment.setTheme = [](ThemeMode) {};
  o.environment.openGithub = nothing;
  o.environment.openMarketingPage = [](const QString&) {};
  o.environment.createActions.newDataset = nothing;
  return o;
}

QWidget* toolbarShot(Toolbar::Options options, int width, std::function<void(Toolbar&)> after = {}) {
  auto* page = new Canvas;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  auto* bar = new Toolbar(std::move(options), page);
  column->addWidget(bar);
  column->addStretch(1);
  page->resize(width, bar->height());
  if (after) after(*bar);
  return page;
}

QWidget* frameShot(std::optional<ToolbarAccountUser> user, PageContentView::Parts parts, bool fill, int width = 1280) {
  auto* page = new Canvas;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new Toolbar(app(std::move(user), 1280), page));
  Body body = Body::fromWidget([] { return new Block("Page content", {600, 900}); }, fill, 960);
  column->addWidget(new PageContentView(std::move(body), std::move(parts), "shot", page), 1);
  page->resize(width, 720);
  return page;
}

// The left navigation for a kind of user over a stand-in page: docked beside it or floating.
QWidget* navigationShot(LeftNavUser user, bool docked) {
  // The feeds outlive the picture; the tool ends right after.
  static platform::StreamController<routing::RoutePathPtr> routes;
  static platform::StreamController<std::optional<LeftNavUser>> users;
  auto* page = new Canvas;
  auto* bloc = new LeftNavBloc(std::make_shared<routing::DatasetsPath>(routing::ProfilePath("annbee")),
                               routes.stream(), user, users.stream());
  QObject::connect(page, &QObject::destroyed, [bloc] {
    bloc->close();
    delete bloc;
  });
  bloc->toggleExpanded(LeftNavMenuId::analyticsHeader);
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  page->resize(1100, 640);
  auto* nav = new LeftNavMenuExpanded(bloc, {[](LeftNavMenuId) {}}, user, docked, docked ? 208 : 250, page);
  if (docked) {
    row->addWidget(nav);
    row->addWidget(new Block("Page content", {600, 400}), 1);
  } else {
    row->addWidget(new Block("Page content", {600, 400}), 1);
    nav->setGeometry(0, 0, nav->width(), page->height());
    nav->raise();
  }
  return page;
}

// An entity header with an identity, two actions and four tabs, the second selected.
Header entityHeader(int windowWidth) {
  return Header::page([windowWidth] {
    PageHeader::Options o;
    o.identity = [windowWidth] {
      auto* title = new QLabel("Street scenes");
      ostrel_ui_kit::osStyleLabel(title, pageHeaderTitleStyle(nullptr, windowWidth),
                                  ostrel_ui_kit::OstrelTokenTheme::of(nullptr).textPrimary);
      return title;
    };
    auto action = [](const char* text) {
      return [text] { return new ToolbarTitle(text); };
    };
    o.actions = {action("Share"), action("Export")};
    const std::pair<char32_t, const char*> tabs[] = {
        {0xF05A, "Overview"}, {0xF1C0, "Items"}, {0xF493, "Projects"}, {0xF013, "Settings"}};
    for (const auto& [glyph, title] : tabs) {
      PageHeaderTab t;
      t.title = title;
      t.icon = ostrel_ui_kit::UIKitIcon::fromCodePoint(glyph, ostrel_ui_kit::UIKitIconFamily::light);
      t.selectedIcon = ostrel_ui_kit::UIKitIcon::fromCodePoint(glyph, ostrel_ui_kit::UIKitIconFamily::solid);
      t.isSelected = QString(title) == "Items";
      t.onTap = [] {};
      if (QString(title) == "Projects") t.badge = "12";
      o.tabs.push_back(t);
    }
    o.fitTabsToText = true;
    return new PageHeader(std::move(o));
  });
}

// The settings layout with its section list beside the content, or in the open drawer.
QWidget* settingsShot(int width, bool drawerOpen) {
  auto* page = new Canvas;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  auto* layout = new SettingsPageLayout([](std::function<void()>) { return new Block("Sections", {200, 300}); },
                                        new Block("Account switcher", {200, 56}), new Block("Section content", {300, 300}),
                                        page);
  column->addWidget(layout);
  page->resize(width, 640);
  if (drawerOpen) {
    QTimer::singleShot(0, layout, [layout] { layout->openDrawer(); });
  }
  return page;
}

// The statistics row in its fixed and adaptive forms.
QWidget* statsShot() {
  auto* page = new Canvas;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(24, 24, 24, 24);
  std::vector<OverviewStatItem> items;
  const std::tuple<char32_t, const char*, const char*> figures[] = {
      {0xF1C0, "12,408", "Items"}, {0xF02B, "38", "Labels"}, {0xF493, "4", "Projects"}, {0xF0C0, "17", "Members"}};
  for (const auto& [glyph, value, label] : figures) {
    items.push_back({ostrel_ui_kit::UIKitIcon::fromCodePoint(glyph, ostrel_ui_kit::UIKitIconFamily::light), value,
                     label});
  }
  column->addWidget(new OverviewStatsRow(items, false, page));
  column->addSpacing(32);
  column->addWidget(new OverviewSection("jx-overview-statistics", "Statistics", new OverviewStatsRow(items, true),
                                        std::nullopt, true, page));
  column->addStretch(1);
  page->resize(1000, 360);
  return page;
}

QWidget* tabsShot() {
  auto* page = new Canvas;
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto tabs = std::make_shared<std::vector<RightToolbarTabConfig>>();
  const std::pair<char32_t, const char*> glyphs[] = {{0xF05A, "Guide"}, {0xF15C, "Metadata"}, {0xF086, "Feedback"}};
  for (const auto& [glyph, label] : glyphs) {
    RightToolbarTabConfig t;
    t.icon = ostrel_ui_kit::UIKitIcon::fromCodePoint(glyph, ostrel_ui_kit::UIKitIconFamily::light);
    t.selectedIcon = ostrel_ui_kit::UIKitIcon::fromCodePoint(glyph, ostrel_ui_kit::UIKitIconFamily::solid);
    t.label = label;
    t.isSelected = tabs->empty();
    tabs->push_back(t);
  }
  RightToolbarTabConfig warning;
  warning.icon = ostrel_ui_kit::UIKitIcon::fromCodePoint(0xF071, ostrel_ui_kit::UIKitIconFamily::light);
  warning.selectedIcon = ostrel_ui_kit::UIKitIcon::fromCodePoint(0xF071, ostrel_ui_kit::UIKitIconFamily::solid);
  warning.label = "Missing Crop Data";
  warning.color = 0xFFCB950D;
  tabs->push_back(warning);
  row->addWidget(new Block("Viewer", {300, 300}), 1);
  row->addWidget(new RightToolbarVerticalTabs(tabs, page));
  page->resize(420, 300);
  return page;
}

}  // namespace

int main(int argc, char** argv) {
  varnook::tools::preferOffscreen();
  QApplication qapp(argc, argv);
  const auto folder = varnook::tools::prepareShots(argc, argv);
  if (!folder) return 2;
  const QString out = *folder;
  auto header = [] { return Header::page([] { return new Block("Page header", {400, 120}); }); };
  const std::pair<const char*, std::function<QWidget*()>> shots[] = {
      {"toolbar-signed-out", [] { return toolbarShot(app(std::nullopt, 1280), 1280); }},
      {"toolbar-signed-out-compact", [] { return toolbarShot(app(std::nullopt, 760), 760); }},
      {"toolbar-customer", [] { return toolbarShot(app(customer(), 1280), 1280); }},
      {"toolbar-customer-wide", [] { return toolbarShot(app(customer(), 1600), 1600); }},
      {"toolbar-coworker", [] { return toolbarShot(app(coworker(), 1280), 1280); }},
      {"toolbar-page-regions",
       [] {
         auto o = app(customer(), 1280);
         o.leftItems = {new ToolbarTitle("left item")};
         o.centerItems = {new ToolbarTitle("centre item")};
         o.rightItems = {new ToolbarTitle("right item")};
         return toolbarShot(std::move(o), 1280);
       }},
      {"toolbar-scrolling",
       [] {
         auto o = app(customer(), 900);
         o.flags.scrollableRegions = true;
         o.leftItems = {new ToolbarTitle("a long project title in the toolbar")};
         o.rightItems = {new ToolbarTitle("page action one"), new ToolbarTitle("page action two")};
         return toolbarShot(std::move(o), 900);
       }},
      {"toolbar-thumbnail-controls",
       [] {
         static ToolbarSliderCubit size(ToolbarSliderState{true, 300});
         static ToolbarAspectRatioButtonCubit aspect(ToolbarAspectRatioButtonState{true, true});
         auto o = app(customer(), 1280);
         o.customer = true;
         o.rightItems = {new ToolbarThumbnailControls(&size, &aspect)};
         return toolbarShot(std::move(o), 1280);
       }},
      {"toolbar-item-detail-centre",
       [] {
         struct Owner {
           bool operator==(const Owner&) const = default;
         };
         static ToolbarCenterDatasetItemDetailCubit<Owner> centre;
         centre.setLeftButtonHandler(makeToolbarAction([] {}));
         centre.setRightButtonHandler(makeToolbarAction([] {}));
         centre.setFilename(QStringLiteral("front_camera_0042.jpg"), true, true,
                            std::optional<QString>(QStringLiteral("2024/paris/front")));
         auto o = app(customer(), 1280);
         o.centerItems = {new ToolbarCenterDatasetDetail(
             {.ownerHandle = "annbee", .slug = "cars", .name = QStringLiteral("Cars of Paris"), .windowWidth = 1280},
             &centre)};
         return toolbarShot(std::move(o), 1280);
       }},
      {"toolbar-project-builder",
       [] {
         static platform::StreamController<std::vector<bool>> lines;
         static ToolbarRightProjectBuilderCubit right(lines.stream());
         right.setState({.lastSaveTime = QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30))});
         auto o = app(customer(), 1280);
         static ToolbarCenterProjectCubit centre;
         centre.init(true, "Untitled-3-1-26-10-20-30-AM");
         o.centerItems = {new ToolbarCenterProjectBuilder({.ownerName = "annbee"}, &centre)};
         o.rightItems = {new ToolbarRightProjectBuilder({.onPublish = [] {}}, &right)};
         return toolbarShot(std::move(o), 1280);
       }},
      {"toolbar-account-menu",
       [] {
         auto* page = toolbarShot(app(customer(), 1280), 1280);
         page->resize(1280, 760);
         return page;
       }},
      {"frame-plain", [] { return frameShot(customer(), {}, false); }},
      {"frame-header", [header] { return frameShot(customer(), {.header = header()}, true); }},
      {"frame-right-panel",
       [header] {
         PageContentView::Parts parts;
         parts.header = header();
         parts.rightPanel = RightPanel{[] { return new Block("Right panel", {300, 400}); }, 360, "Details"};
         return frameShot(customer(), std::move(parts), true);
       }},
      {"frame-right-panel-floating",
       [header] {
         PageContentView::Parts parts;
         parts.header = header();
         parts.rightPanel = RightPanel{[] { return new Block("Right panel", {300, 400}); }, 360, "Details"};
         return frameShot(customer(), std::move(parts), true, 820);
       }},
      {"frame-signed-out", [] { return frameShot(std::nullopt, {}, false); }},
      {"frame-page-header", [] { return frameShot(customer(), {.header = entityHeader(1280)}, true); }},
      {"frame-page-header-compact",
       [] { return frameShot(customer(), {.header = entityHeader(560)}, true, 560); }},
      {"navigation-customer-docked",
       [] { return navigationShot({{"u1", "annbee", "annbee", true}, ostrel_api::UserType::customer}, true); }},
      {"navigation-coworker-overlay",
       [] { return navigationShot({{"u2", "cydee", "cydee", false}, ostrel_api::UserType::coworker}, false); }},
      {"right-toolbar-tabs", [] { return tabsShot(); }},
      {"settings-layout", [] { return settingsShot(1280, false); }},
      {"overview-stats-row", [] { return statsShot(); }},
      {"s3-auth-method-fields",
       [] {
         auto* page = new Canvas;
         auto* column = new QVBoxLayout(page);
         column->setContentsMargins(24, 24, 24, 24);
         S3AuthMethodFields::Config c;
         c.width = 900;
         c.accountId = "123456789012";
         c.externalId = "ostrel-org-7f3a";
         c.setupInfoLoaded = true;
         auto* fields = new S3AuthMethodFields(c, page);
         column->addWidget(fields);
         column->addStretch(1);
         page->resize(948, 820);
         return page;
       }},
      {"readme-editor",
       [] {
         auto* page = new Canvas;
         auto* column = new QVBoxLayout(page);
         column->setContentsMargins(0, 0, 0, 0);
         ReadmeEditor::Config c;
         c.keyPrefix = "jx-dataset-readme";
         c.strings = ReadmeEditorStrings::dataset(nullptr);
         c.draft = "# About this dataset\n\nStreet scenes of **Paris**, front camera.\n\n## Known limitations\n\n- night "
                   "frames are few";
         c.characterCount = c.draft.size();
         c.isDirty = true;
         c.hasSaveError = true;
         c.onSave = [] {};
         c.onRevert = [] {};
         column->addWidget(new ReadmeEditor(c, page));
         column->addStretch(1);
         page->resize(1100, 720);
         return page;
       }},
      {"multi-choice-dropdown",
       [] {
         auto* page = new Canvas;
         auto* menu = new MultiChoiceDropdownMenu("Severity", {"Critical", "Major", "Minor"}, {"Critical", "Minor"},
                                                  [](const QStringList&) {}, page);
         menu->move(24, 24);
         page->resize(420, 260);
         QTimer::singleShot(0, menu, [menu] { menu->controller()->showMenu(); });
         return page;
       }},
      {"settings-layout-drawer", [] { return settingsShot(700, true); }},
      {"dashboard-distribution-table",
       [] {
         auto* page = new Canvas;
         auto* column = new QVBoxLayout(page);
         column->setContentsMargins(16, 16, 16, 16);
         const QRgb palette[] = {0xFFD93636, 0xFFF7B100, 0xFF6FC1E0};
         column->addWidget(new varnook::common::dashboard::DistributionTable(
             "Severity", {{"Critical", 6}, {"Major", 3}, {"Minor with a rather long label", 3}},
             [palette](const varnook::common::dashboard::DistributionInputItem& item) {
               return palette[item.label == "Critical" ? 0 : item.label == "Major" ? 1 : 2];
             },
             page));
         column->addStretch(1);
         page->resize(420, 240);
         return page;
       }},
      {"owner-cells",
       [] {
         using namespace varnook::common;
         auto* page = new Canvas;
         auto* column = new QVBoxLayout(page);
         column->setContentsMargins(24, 24, 24, 24);
         column->setSpacing(16);
         auto* avatars = new QHBoxLayout;
         avatars->setSpacing(16);
         const OwnerIdentity acme{OwnerIdentityKind::organization, "org-1", "acme", "Acme Robotics", std::nullopt};
         const OwnerIdentity ann{OwnerIdentityKind::user, "u-1", "annbee", "Ann Bee", std::nullopt};
         avatars->addWidget(new OwnerAvatar({.ownerName = "annbee", .ownerIdentity = ann}));
         avatars->addWidget(new OwnerAvatar({.ownerName = "acme", .ownerIdentity = acme}));
         avatars->addWidget(new OwnerAvatar({.ownerName = "cydee", .profileFree = true}));
         avatars->addWidget(new OwnerAvatar(
             {.ownerName = "dan", .ownerSummary = ostrel_api::OwnerSummary{.uid = "x", .route_name = "other"}}));
         avatars->addStretch(1);
         column->addLayout(avatars);
         column->addWidget(OwnerCell::authFree({.rowId = "r1", .ownerName = "annbee", .onTap = [] {}}));
         column->addWidget(new OwnerCell({.rowId = "r2", .ownerName = "acme", .identity = acme, .onTap = [] {}}));
         column->addWidget(new OwnerAvatarCellRenderer("cydee", [] {}, nullptr));
         column->addWidget(new DatasetNameAndOwner(nullptr, "annbee", "Street scenes of Paris", "paris"));
         column->addWidget(new NavigationTextCellRenderer("Front camera export", [] {}));
         column->addWidget(new VisibilityChipCellRenderer("Private", true));
         auto* thumbnails = new ThumbnailCell({"https://x/a.jpg", "https://x/b.mp4"}, [] {}, nullptr);
         thumbnails->setFixedHeight(48);  // a table row's height
         column->addWidget(thumbnails);
         column->addStretch(1);
         page->resize(520, 520);
         return page;
       }},
      {"small-shared-views",
       [] {
         using namespace varnook::common;
         auto* page = new Canvas;
         auto* column = new QVBoxLayout(page);
         column->setContentsMargins(24, 24, 24, 24);
         column->setSpacing(16);
         column->addWidget(new FilePickView({MediaType::json()}, [](std::vector<SelectedFile>) {},
                                            [](const QStringList&) { return std::nullopt; }));
         auto* buttons = new QHBoxLayout;
         buttons->addWidget(new ButtonWithDropdown([] {}, "Export", 40, 140, {{"csv", "As CSV"}, {"json", "As JSON"}}));
         buttons->addWidget(new ButtonWithDropdown([] {}, "Export", 40, 140, {}));
         buttons->addStretch(1);
         column->addLayout(buttons);
         column->addWidget(new dashboard::IssueDescriptionCell(
             QStringLiteral("The left mirror is labelled as part of the car body in every frame of this sequence")));
         column->addStretch(1);
         page->resize(560, 420);
         return page;
       }},
      {"annotated-images",
       [] {
         using namespace varnook::common;
         // A street-like picture served on loopback, so the thumbnails load as in the app.
         static platform::testing::FakeServer server;
         static auto images = std::make_shared<NetworkImageLoader>(std::make_shared<platform::http::HttpClient>());
         QImage picture(800, 600, QImage::Format_ARGB32);
         {
           QPainter p(&picture);
           QLinearGradient sky(0, 0, 0, 600);
           sky.setColorAt(0, QColor::fromRgba(ostrel_ui_kit::UIKitColor::getAppCardColor(nullptr)));
           sky.setColorAt(1, QColor::fromRgba(ostrel_ui_kit::UIKitColor::getWebBorderColor(nullptr)));
           p.fillRect(picture.rect(), sky);
         }
         QByteArray bytes;
         QBuffer buffer(&bytes);
         buffer.open(QIODevice::WriteOnly);
         picture.save(&buffer, "PNG");
         server.on("GET", "/street.png", platform::testing::FakeResponse::text(200, bytes.toStdString(), "image/png"));
         const QString url = QString::fromStdString(server.baseUrl() + "/street.png");
         const std::vector<AnnotationPtr> annotations{
             std::make_shared<Box>(std::make_shared<BoxData>(120, 260, 220, 140), AnnotationFields{}, "car"),
             std::make_shared<Cuboid>(std::make_shared<CuboidData>(Edge{450, {250, 420}}, Edge{620, {270, 400}},
                                                                   Edge{520, {230, 380}}, Edge{680, {245, 365}}),
                                      AnnotationFields{}, "van")};
         auto* page = new Canvas;
         auto* row = new QHBoxLayout(page);
         row->setContentsMargins(24, 24, 24, 24);
         row->setSpacing(24);
         std::vector<AnnotatedImage*> views;
         auto add = [&](AnnotatedImageConfig c) {
           auto* view = new AnnotatedImage(std::move(c), {.images = images});
           view->setFixedSize(240, 240);
           row->addWidget(view);
           views.push_back(view);
         };
         add({.annotations = annotations, .url = url, .originalImageSize = QSizeF(800, 600), .widgetSize = 240});
         add({.annotations = annotations, .url = url, .focusRect = QRectF(120, 260, 220, 140),
              .originalImageSize = QSizeF(800, 600), .widgetSize = 240});
         add({.url = QString::fromStdString(server.baseUrl() + "/clip.mp4"), .widgetSize = 240});
         add({.url = QString::fromStdString(server.baseUrl() + "/missing.png"), .widgetSize = 240});
         QElapsedTimer wait;
         wait.start();
         while (wait.elapsed() < 3000) {
           QApplication::processEvents(QEventLoop::AllEvents, 10);
           bool settled = true;
           for (auto* v : views) {
             settled &= !std::holds_alternative<AnnotatedImageLoading>(v->state()) &&
                        !std::holds_alternative<AnnotatedImageInitial>(v->state());
           }
           if (settled) break;
         }
         page->resize(1104, 288);
         return page;
       }},
  };
  int written = 0;
  for (bool dark : {true, false}) {
    ostrel_ui_kit::applyOstrelAppTheme(dark);
    for (const auto& [name, make] : shots) {
      std::unique_ptr<QWidget> page(make());
      page->show();
      // Layouts that follow a state holder settle over a few turns of the loop.
      for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
      if (QString(name) == "toolbar-account-menu") {
        // Open the account menu over the page.
        if (auto* trigger = page->findChild<QWidget*>("jx-toolbar-account-trigger")) {
          for (QWidget* w = trigger; w; w = w->parentWidget()) {
            if (auto* menu = dynamic_cast<ToolbarCommandMenu*>(w)) {
              menu->model().toggleMenu();
              break;
            }
          }
        }
        QApplication::processEvents();
      }
      const QImage image = page->grab().toImage();
      varnook::tools::saveShot(image, out, name, dark, written);
    }
  }
  return varnook::tools::finishShots(written, out);
}
