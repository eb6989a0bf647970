// Renders the shared board views in the dark and the light theme offscreen, as PNGs to look at:
// a laid-out block graph with its connector lines, the root classifications panel (with labels
// and empty), annotation canvas labels, annotation shapes on a board, the data table and the
// degraded semantic search notice.
//   varnook_common_shots <output folder>   ->   <folder>/<name>-<dark|light>.png
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <cstdio>
#include <functional>
#include <memory>
#include <tuple>

#include "varnook/tools/shots_support.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_tokens.h"
#include "varnook/common/board/annotation_canvas_label.h"
#include "varnook/common/board/item_board_components.h"
#include "varnook/common/board/annotation_component.h"
#include "board/src/board/view/board.h"
#include <QElapsedTimer>
#include "varnook/common/models/dataset_item_with_parsed_annotations.h"
#include "varnook/common/board/root_classifications_view.h"
#include "varnook/common/graph/sugiyama_layout.h"
#include "varnook/common/board/grid_component.h"
#include "varnook/common/graph/plus_card_component.h"
#include "ostrel_chat_ui/chat_overlay.h"
#include "platform/async/detached.h"
#include "varnook/common/support_chat/ostrel_chat_support.h"
#include "varnook/common/os_data_table/os_data_table.h"
#include "varnook/common/table_cells/table_cells.h"

using namespace varnook::common;

namespace {

class Block : public Vertex, public HasInputPort, public HasOutputPort {
 public:
  Block(QString name, bool source) : name_(std::move(name)), source_(source) {}
  bool equals(const Vertex& o) const override { return &o == this; }
  std::size_t hashCode() const override { return std::hash<const void*>()(this); }
  const InputPort& inputPort() const override { return in_; }
  const OutputPort& outputPort() const override { return out_; }
  const QString& name() const { return name_; }

 private:
  QString name_;
  bool source_;
  InputPort in_;
  OutputPort out_;
};

class Classifier : public Vertex, public HasInputPort, public HasFewOutputPorts {
 public:
  explicit Classifier(QString name) : name_(std::move(name)), outs_{LabeledOutputPort("car"), LabeledOutputPort("bus")} {}
  bool equals(const Vertex& o) const override { return &o == this; }
  std::size_t hashCode() const override { return std::hash<const void*>()(this); }
  const InputPort& inputPort() const override { return in_; }
  const std::vector<OutputPort>& outputPorts() const override { return outs_; }
  const ConnectionMarkerPort& connectionMarkerPort() const override { return marker_; }
  const QString& name() const { return name_; }

 private:
  QString name_;
  InputPort in_;
  std::vector<OutputPort> outs_;
  ConnectionMarkerPort marker_;
};

constexpr double kW = 220;
constexpr double kH = 90;

class Card : public BoardComponent {
 public:
  Card(QPointF centre, QString title, const QWidget* theme) : centre_(centre), title_(std::move(title)), theme_(theme) {}
  bool equals(const BoardComponent& o) const override { return &o == this; }
  void paint(QPainter& p) const override {
    const QRectF box(centre_ - QPointF(kW / 2, kH / 2), QSizeF(kW, kH));
    p.setPen(QPen(QColor::fromRgba(ostrel_ui_kit::UIKitColor::getWebBorderColor(theme_)), 1.5));
    p.setBrush(QColor::fromRgba(ostrel_ui_kit::UIKitColor::getWebProjectBlockColor(theme_)));
    p.drawRoundedRect(box, 10, 10);
    p.setPen(QColor::fromRgba(ostrel_ui_kit::UIKitColor::getTextColor(theme_)));
    p.drawText(box, Qt::AlignCenter, title_);
  }

 private:
  QPointF centre_;
  QString title_;
  const QWidget* theme_;
};

class Factory : public BoardComponentsFactory {
 public:
  explicit Factory(const QWidget* theme) : theme_(theme) {}
  BoardComponentPtr get(QPointF centre, bool, const VertexPtr& v) override {
    QString title = QStringLiteral("placeholder");
    if (const auto* b = dynamic_cast<const Block*>(v.get())) title = b->name();
    if (const auto* c = dynamic_cast<const Classifier*>(v.get())) title = c->name();
    return std::make_shared<Card>(centre, title, theme_);
  }

 private:
  const QWidget* theme_;
};

// A board scaled to fit its components.
class GraphBoard : public QWidget {
 public:
  GraphBoard() {
    auto src = std::make_shared<Block>("Data source", true);
    auto cls = std::make_shared<Classifier>("Classify vehicle");
    auto boxes = std::make_shared<Block>("Boxes", false);
    auto polygons = std::make_shared<Block>("Polygons", false);
    auto review = std::make_shared<Block>("Review", false);
    ProjectMetricsGraph graph({src, cls, boxes, polygons, review},
                              {{cls->inputPort(), src->outputPort()},
                               {boxes->inputPort(), cls->outputPorts()[0]},
                               {polygons->inputPort(), cls->outputPorts()[1]},
                               {review->inputPort(), boxes->outputPort()},
                               {review->inputPort(), cls->connectionMarkerPort()}});
    SugiyamaRenderer renderer(std::make_shared<FixedComponentSizeRenderGraphVisualizer>(std::make_shared<Factory>(this), kH, kW, 40.0, 2 * kW));
    components_ = renderer.getBoardComponents(graph, true, LinePathType::squared);
    resize(1100, 460);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgba(ostrel_ui_kit::UIKitColor::getAppCanvasColor(this)));
    p.translate(24, 24);
    p.scale(0.6, 0.6);
    GridComponentFactory::createGridComponent(this).paint(p);
    p.setPen(QColor::fromRgba(ostrel_ui_kit::UIKitColor::getTextColor(this)));
    for (const auto& c : components_) c->paint(p);
  }

 private:
  std::vector<BoardComponentPtr> components_;
};

// The item board's overlays at a zoom of 1.5: the root classifications panel and a long text
// keep their screen size.
class ItemBoardOverlays : public QWidget {
 public:
  ItemBoardOverlays() { resize(760, 300); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(ostrel_ui_kit::UIKitColor::getAppCanvasColor(this)));
    p.scale(1.5, 1.5);
    GridComponentFactory::createGridComponent(this).paint(p);
    auto switches = std::make_shared<LayersVisibilityControllerCubit>();
    RootCategoriesComponent({{"weather: rain", 0xFF3F7CAC, nullptr}, {"scene: city", 0xFFE8C547, nullptr}}, QPointF(10, 10),
                            switches, 300, 11)
        .paint(p);
    LargeTextComponent({"Driver notes: wet road after heavy rain, construction zone on the right lane.", 0, nullptr},
                       QPointF(10, 80), switches, this)
        .paint(p);
  }
};

// An empty production line: the board's grid and the add-block card at the origin.
class EmptyLineBoard : public QWidget {
 public:
  EmptyLineBoard() {
    PlusCardComponent card;
    card.buildView(this)->move(kOrigin, kOrigin);
    resize(640, 560);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(ostrel_ui_kit::UIKitColor::getAppCanvasColor(this)));
    p.translate(kOrigin, kOrigin);
    GridComponentFactory::createGridComponent(this).paint(p);
  }

 private:
  static constexpr int kOrigin = 24;
};

class Canvas : public QWidget {
 public:
  explicit Canvas(QWidget* child, QSize size) {
    child->setParent(this);
    child->move(16, 16);
    resize(size);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor::fromRgba(ostrel_ui_kit::UIKitColor::getAppCanvasColor(this)));
  }
};

QWidget* classifications(std::vector<LabelRenderingInfo> labels) {
  auto* view = new RootClassificationsView(std::move(labels), 300);
  view->resize(view->sizeHint());
  return new Canvas(view, view->sizeHint() + QSize(32, 32));
}

QWidget* canvasLabels() {
  AnnotationFields child;
  child.status = AnnotationStatus::accepted;
  AnnotationFields fields;
  fields.uid = "5d1e9c0a-77b2-4c1d-9e0f-1a2b3c4d5e6f";
  fields.children = {std::make_shared<const Classification>(std::make_shared<const ClassificationData>("red", "color"), child),
                     std::make_shared<const Classification>(std::make_shared<const ClassificationData>("sedan", "type"), child)};
  const Box box(std::make_shared<const BoxData>(0, 0, 10, 10), fields, "car");
  auto* row = new QWidget;
  double x = 0;
  auto add = [&](std::optional<CanvasLabelContent> content) {
    if (!content) return;
    auto* view = new AnnotationCanvasLabelView(*content, nullptr, row);
    view->move(static_cast<int>(x), 0);
    x += view->width() + 16;
  };
  add(AnnotationCanvasLabels::single(box, AnnotationCanvasLabelTextMode::object, {}));
  add(AnnotationCanvasLabels::styledLabelChips(
      box, {.colorMode = AnnotationColorMode::byClassification, .colorModeClassificationName = "color"}));
  add(AnnotationCanvasLabels::multiValue(
      box, {AnnotationCanvasLabelTextMode::object, AnnotationCanvasLabelTextMode::label, AnnotationCanvasLabelTextMode::taskResultUid},
      {}));
  row->resize(static_cast<int>(x), 120);
  return new Canvas(row, QSize(static_cast<int>(x) + 32, 152));
}

QWidget* dataTable() {
  auto columns = std::make_shared<std::vector<OsDataColumn>>();
  for (auto [field, title, width] : {std::tuple{"name", "Name", 260}, {"owner", "Owner", 160}, {"items", "Items", 120}}) {
    OsDataColumn c;
    c.field = QString::fromLatin1(field);
    c.title = QString::fromLatin1(title);
    c.width = width;
    columns->push_back(c);
  }
  auto rows = std::make_shared<std::vector<OsDataRow>>();
  rows->push_back({{"name", QStringLiteral("Street scenes")}, {"owner", QStringLiteral("acme")}, {"items", 1204}});
  rows->push_back({{"name", QStringLiteral("Warehouse lidar")}, {"owner", QStringLiteral("ann")}, {"items", 87}});
  rows->push_back({{"name", QStringLiteral("Crop fields")}, {"owner", QStringLiteral("agro")}, {"items", 5630}});
  auto* table = new OsDataTable(columns, rows);
  table->resize(600, 220);
  return new Canvas(table, QSize(632, 252));
}

QWidget* tableCells() {
  auto* column = new QWidget;
  int y = 0;
  auto add = [&](QWidget* cell) {
    cell->setParent(column);
    cell->move(0, y);
    cell->resize(320, 28);
    y += 34;
  };
  add(new DateCell(QDateTime(QDate(2024, 5, 1), QTime(8, 30), Qt::UTC)));
  add(new LicenseCell(QStringLiteral("CC BY 4.0"), true));
  add(new LicenseCell(std::nullopt, true));
  add(new StatCell(ostrel_ui_kit::UIKitIconFromString::getLight(QStringLiteral("Image")), QStringLiteral("1,204"), "Items"));
  add(new VisibilityCell(true, QStringLiteral("Private")));
  add(new ClassificationLabelsCellRenderer({QStringLiteral("weather: rain"), QStringLiteral("night")}));
  add(new StatusIndicatorCellRenderer(QStringLiteral("Live"), 0xFFA422E1));
  add(new StatusCell(ostrel_ui_kit::UIKitStatus::complete,
                     statusLabelFromUIKitStatus(column, ostrel_ui_kit::UIKitStatus::complete)));
  add(new FavoriteCell(QStringLiteral("shot"), true, [] {}, QStringLiteral("Favorite")));
  column->resize(320, y);
  return new Canvas(column, QSize(352, y + 32));
}

}  // namespace

// Annotation shapes on a ready 2D board: a closed polygon, a box and a polyline, the polygon
// highlighted as under the pointer.
QWidget* annotationShapes() {
  auto polygon = [](std::vector<ostrel_common::Offset> points, bool closed, const char* object) -> AnnotationPtr {
    return std::make_shared<const Polygon>(ostrel_common::Polyline2d::fromVerticesPositionsList(closed, points),
                                           AnnotationFields{}, object);
  };
  const std::vector<std::pair<AnnotationPtr, AnnotationHighlightStatus>> shapes = {
      {polygon({{20, 30}, {200, 10}, {240, 150}, {60, 190}}, true, "car"), AnnotationHighlightStatus::highlighted},
      {std::make_shared<const Box>(std::make_shared<const BoxData>(260, 40, 140, 120), AnnotationFields{}, "pedestrian"),
       AnnotationHighlightStatus::nothingHighlighted},
      {polygon({{30, 240}, {150, 210}, {280, 250}, {420, 220}}, false, "lane"),
       AnnotationHighlightStatus::nothingHighlighted},
  };
  board::BoardComponents components;
  for (const auto& [annotation, status] : shapes) {
    AnnotationComponent::Config config;
    config.annotation = {annotation, true, status, {}};
    components.push_back(std::make_shared<AnnotationComponent>(std::move(config)));
  }
  board::Board::Config config;
  config.components = std::move(components);
  config.initialViewPort = board::BoardViewport{QRectF(0, 0, 460, 280)};
  auto* view = new board::Board(config);
  view->resize(460, 280);
  auto* canvas = new Canvas(view, QSize(492, 312));
  canvas->show();
  QElapsedTimer waited;
  waited.start();
  while (!std::holds_alternative<board::BoardReady>(view->bloc().state()) && waited.elapsed() < 2000) {
    QApplication::processEvents();
  }
  return canvas;
}

int main(int argc, char** argv) {
  varnook::tools::preferOffscreen();
  QApplication app(argc, argv);
  const auto folder = varnook::tools::prepareShots(argc, argv);
  if (!folder) return 2;
  const QString out = *folder;
  const std::vector<std::pair<const char*, std::function<QWidget*()>>> shots = {
      {"graph-board", [] { return new GraphBoard; }},
      {"graph-board-empty-line", [] { return new EmptyLineBoard; }},
      {"item-board-overlays", [] { return new ItemBoardOverlays; }},
      {"support-chat-overlay",
       [] {
         auto* window = new QWidget;
         window->resize(900, 600);
         auto client = std::make_shared<ostrel_chat_core::OstrelChatClient>("https://chat.example",
                                                                            ostrel_chat_core::SupportTokenGrant{});
         // The overlay stays open while its session lives, here as long as the window.
         auto session = ostrel_chat_core::ChatSession::create("https://chat.example", nullptr);
         QObject::connect(window, &QObject::destroyed, [session] {});
         platform::runDetached(ostrel_chat_ui::ChatOverlay::show(window, client, [] { return true; },
                                                                 session->onClosed(),
                                                                 OstrelChatSupport::chatStrings(window)));
         return window;
       }},
      {"root-classifications",
       [] {
         return classifications({{"weather: rain", 0xFF3F7CAC, nullptr},
                                 {"scene: city", 0xFFE8C547, nullptr},
                                 {"time of day: dusk", 0xFF5C2751, nullptr},
                                 {"road works", 0xFFCB950D, nullptr}});
       }},
      {"root-classifications-empty", [] { return classifications({}); }},
      {"root-classifications-editable",
       [] {
         AnnotationFields fields;
         fields.status = AnnotationStatus::accepted;
         fields.uid = "c-1";
         auto weather = std::make_shared<const Classification>(std::make_shared<const ClassificationData>("rain", "weather"), fields);
         auto* view = new RootClassificationsView({{"weather: rain", 0xFF3F7CAC, weather}, {"scene: city", 0xFFE8C547, nullptr}}, 300);
         view->setEditing({true, [](const AnnotationPtr&) {}});
         view->resize(view->sizeHint());
         return new Canvas(view, view->sizeHint() + QSize(32, 32));
       }},
      {"annotation-canvas-labels", [] { return canvasLabels(); }},
      {"item-board-annotation-shapes", [] { return annotationShapes(); }},
      {"board-camera-chip",
       [] {
         DatasetItemWithParsedAnnotations item;
         item.item.uid = "5d1e9c0a-77b2-4c1d-9e0f-1a2b3c4d5e6f";
         ostrel_api::RelatedItem self;
         self.uid = item.item.uid;
         self.sensor_id = "cam_front_left";
         item.item.related_items = {self};
         auto* holder = new QWidget;
         QWidget* chip = SensorIdComponent::build(item, holder);
         chip->adjustSize();
         holder->resize(chip->size());
         return new Canvas(holder, holder->size() + QSize(32, 32));
       }},
      {"data-table", [] { return dataTable(); }},
      {"table-cells", [] { return tableCells(); }},
      {"semantic-search-degraded",
       [] {
         auto* body = new QLabel(QStringLiteral("carousel"));
         auto* notice = new SemanticSearchDegradedNotice(body);
         notice->resize(360, 90);
         return new Canvas(notice, QSize(392, 122));
       }},
  };
  int written = 0;
  for (bool dark : {true, false}) {
    ostrel_ui_kit::applyOstrelAppTheme(dark);
    for (const auto& [name, make] : shots) {
      std::unique_ptr<QWidget> page(make());
      page->show();
      QApplication::processEvents();
      const QImage image = page->grab().toImage();
      varnook::tools::saveShot(image, out, name, dark, written);
    }
  }
  return varnook::tools::finishShots(written, out);
}
