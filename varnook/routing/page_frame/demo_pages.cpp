#include "varnook/routing/page_frame/demo_pages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QUuid>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace varnook::routing {

using namespace ostrel_ui_kit;

namespace {

constexpr QRgb kLightBlue = 0xFF03A9F4;
constexpr QRgb kLightGreen = 0xFF8BC34A;
constexpr QRgb kGreen = 0xFF4CAF50;
constexpr QRgb kFooter = 0xFF00FFFF;

// The primary colours of the Material palette, then their accents (none for brown, blue grey).
constexpr QRgb kDemoColors[34] = {
    0xFFF44336, 0xFFE91E63, 0xFF9C27B0, 0xFF673AB7, 0xFF3F51B5, 0xFF2196F3, 0xFF03A9F4, 0xFF00BCD4, 0xFF009688,
    0xFF4CAF50, 0xFF8BC34A, 0xFFCDDC39, 0xFFFFEB3B, 0xFFFFC107, 0xFFFF9800, 0xFFFF5722, 0xFF795548, 0xFF607D8B,
    0xFFFF5252, 0xFFFF4081, 0xFFE040FB, 0xFF7C4DFF, 0xFF536DFE, 0xFF448AFF, 0xFF40C4FF, 0xFF18FFFF, 0xFF64FFDA,
    0xFF69F0AE, 0xFFB2FF59, 0xFFEEFF41, 0xFFFFFF00, 0xFFFFD740, 0xFFFFAB40, 0xFFFF6E40,
};

// A box in one colour holding a centred text (or other content).
class ColorBox : public QWidget {
 public:
  ColorBox(QRgb color, const QString& text, QWidget* parent = nullptr) : QWidget(parent), color_(color) {
    auto* layout = new QVBoxLayout(this);
    if (!text.isEmpty()) {
      auto* label = osMakeLabel(text, UIKitTheme::osBodyRegular(), 0xFF000000, this);
      label->setAlignment(Qt::AlignCenter);
      layout->addWidget(label, 1);
    }
  }
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgba(color_)); }

 private:
  QRgb color_;
};

// 100 square numbered tiles, at most 150 wide and 8 apart, flowing with the width.
class TileGrid : public QWidget {
 public:
  static constexpr int kTiles = 100;
  explicit TileGrid(QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName("jx-page-frame-demo-grid");
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override {
    const auto [columns, tile] = layoutFor(w);
    const int rows = (kTiles + columns - 1) / columns;
    return static_cast<int>(std::ceil(rows * tile + (rows - 1) * kGap));
  }
  QSize sizeHint() const override { return QSize(600, heightForWidth(600)); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const auto [columns, tile] = layoutFor(width());
    QFont font = UIKitTheme::osBodyRegular().toFont();
    p.setFont(font);
    for (int i = 0; i < kTiles; ++i) {
      const QRectF r((i % columns) * (tile + kGap), (i / columns) * (tile + kGap), tile, tile);
      p.fillRect(r, QColor::fromRgba(kDemoColors[i % 34]));
      p.setPen(Qt::black);
      p.drawText(r, Qt::AlignCenter, QString::number(i));
    }
  }

 private:
  static constexpr double kGap = 8, kMaxTile = 150;
  static std::pair<int, double> layoutFor(int width) {
    const double w = std::max(1, width);
    const int columns = std::max(1, static_cast<int>(std::ceil((w + kGap) / (kMaxTile + kGap))));
    return {columns, std::max(1.0, (w - kGap * (columns - 1)) / columns)};
  }
};

QWidget* toolbarTitle(const QString& text) {
  auto* label = osMakeLabel(text, UIKitTheme::osBodySmall_w600(), UIKitColor::getTextColor(nullptr));
  label->setObjectName("jx-toolbar-title");
  return label;
}

// The right panel: a title, a close button and 90 lines of scrolling content.
QWidget* demoRightPanel(std::function<void()> onClose, QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName("jx-page-frame-demo-right-panel");
  panel->setFixedWidth(500);
  panel->setAutoFillBackground(true);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(12, 8, 12, 8);
  auto* header = new QHBoxLayout;
  header->addWidget(osMakeLabel(QStringLiteral("Some title"), UIKitTheme::osBodySmall_w600(),
                                UIKitColor::getTextColor(panel), panel),
                    1);
  header->addWidget(new UIKitButton({.style = UIKitButtonStyle::ghost,
                                     .size = UIKitButtonSize::xs,
                                     .icon = UIKitIconFromString::get(QStringLiteral("lightXmark")),
                                     .action = std::move(onClose)},
                                    panel));
  column->addLayout(header);
  auto* lines = new QWidget;
  auto* linesColumn = new QVBoxLayout(lines);
  linesColumn->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 90; ++i) {
    linesColumn->addWidget(osMakeLabel(QStringLiteral("Scrollable side panel content: %1").arg(i),
                                       UIKitTheme::osBodyExtraSmall(), UIKitColor::getTextColor(panel), lines));
  }
  linesColumn->addWidget(osMakeLabel(QStringLiteral("No more items"), UIKitTheme::osBodyExtraSmall(),
                                     UIKitColor::getTextColor(panel), lines));
  auto* scroll = new QScrollArea(panel);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(lines);
  column->addWidget(scroll, 1);
  return panel;
}

}  // namespace

LifecyclePrintingWidget::LifecyclePrintingWidget(QWidget* parent) : QWidget(parent) {
  setFixedSize(0, 0);
  ostrel_telemetry::debugPrint("_LifecyclePrintingWidgetState: initState");
}

LifecyclePrintingWidget::~LifecyclePrintingWidget() {
  ostrel_telemetry::debugPrint("_LifecyclePrintingWidgetState: dispose");
}

std::unique_ptr<RoutePageContentState> NonScrollablePageFrameDemoPageContent::createState() const {
  return std::make_unique<PageFrameDemoPageState>(false);
}

std::unique_ptr<RoutePageContentState> ScrollablePageFrameDemoPageContent::createState() const {
  return std::make_unique<PageFrameDemoPageState>(true);
}

std::unique_ptr<RoutePageContentState> MultiWindowsDemoPageContent::createState() const {
  return std::make_unique<MultiWindowsDemoPageState>();
}

RoutePageFrameConfig PageFrameDemoPageState::initialPageFrameConfig() {
  RoutePageFrameConfig config;
  const QString title = scrollable_ ? QStringLiteral("Scrollable page demo") : QStringLiteral("Non scrollable page demo");
  config.toolbarConfig.center = toolbarItems([title] { return std::vector<QWidget*>{toolbarTitle(title)}; });
  return config;
}

void PageFrameDemoPageState::buildPage() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new ColorBox(kLightBlue, QStringLiteral("Header"), this);
  header->setObjectName("jx-page-frame-demo-header");
  header->setFixedHeight(40);
  if (!scrollable_) column->addWidget(header);
  auto* middle = new QHBoxLayout;
  middle->setSpacing(0);
  middle->addWidget(buildBody(), 1);
  // The scrollable page's header scrolls away with the body; the fixed one stays.
  if (scrollable_) {
    auto* scroll = findChild<QScrollArea*>("jx-page-frame-demo-scroll");
    static_cast<QVBoxLayout*>(scroll->widget()->layout())->insertWidget(0, header);
  }
  panel_ = demoRightPanel([self = QPointer(this)] {
    if (self) self->setRightPanelOpen(false);
  }, this);
  middle->addWidget(panel_);
  column->addLayout(middle, 1);
  auto* footer = new ColorBox(kFooter, QStringLiteral("Footer"), this);
  footer->setObjectName("jx-page-frame-demo-footer");
  footer->setFixedHeight(50);
  column->addWidget(footer);
  setRightPanelOpen(true);
}

QWidget* PageFrameDemoPageState::buildBody() {
  if (!scrollable_) {
    auto* body = new ColorBox(kLightGreen, QString(), this);
    body->setObjectName("jx-page-frame-demo-body");
    auto* v = static_cast<QVBoxLayout*>(body->layout());
    auto* text = osMakeLabel(QStringLiteral("Page body"), UIKitTheme::osBodyRegular(), 0xFF000000, body);
    text->setAlignment(Qt::AlignCenter);
    v->addWidget(text, 1);
    v->addWidget(new LifecyclePrintingWidget(body));
    return body;
  }
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("jx-page-frame-demo-scroll");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* content = new QWidget;
  auto* v = new QVBoxLayout(content);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(8);
  auto* pinned = new ColorBox(kGreen, QString(), content);
  pinned->setObjectName("jx-page-frame-demo-pinned");
  pinned->setFixedHeight(40);
  delete pinned->layout();
  auto* row = new QHBoxLayout(pinned);
  row->setContentsMargins(8, 0, 8, 0);
  auto* pinnedText = osMakeLabel(QStringLiteral("Pinned header"), UIKitTheme::osBodyRegular(), 0xFF000000, pinned);
  pinnedText->setAlignment(Qt::AlignCenter);
  row->addWidget(pinnedText, 1);
  row->addWidget(new LifecyclePrintingWidget(pinned));
  row->addWidget(osMakeLabel(QStringLiteral("Sticky widget"), UIKitTheme::osBodyRegular(), 0xFF000000, pinned));
  row->addSpacing(8);
  auto* open = new UIKitButton({.label = QStringLiteral("Open panel"),
                                .size = UIKitButtonSize::xs,
                                .action = [self = QPointer(this)] {
                                  if (self) self->setRightPanelOpen(true);
                                }},
                               pinned);
  open->setObjectName("jx-routing-page-frame-demo-open-panel-button");
  openPanel_ = open;
  row->addWidget(open);
  coveredSpacer_ = new QWidget(pinned);
  row->addWidget(coveredSpacer_);
  v->addWidget(pinned);
  v->addWidget(new TileGrid(content));
  v->addStretch(1);
  scroll->setWidget(content);
  return scroll;
}

void PageFrameDemoPageState::setRightPanelOpen(bool open) {
  panelOpen_ = open;
  if (panel_) panel_->setVisible(open);
  if (openPanel_) openPanel_->setVisible(!open);
  // The panel sits beside the body here, so nothing of the row is covered.
  if (coveredSpacer_) coveredSpacer_->setFixedWidth(0);
}

}  // namespace varnook::routing
