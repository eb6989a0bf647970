#include "varnook/routing/page_frame/multi_windows_demo_page.h"

#include <QLabel>
#include <QPainter>
#include <QUuid>
#include <QVBoxLayout>

#include "ostrel_common/multi_windows/multi_window_view.h"
#include "ostrel_common/multi_windows/window_with_content_frame.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "varnook/common/page/toolbar_config.h"

namespace varnook::routing {

using namespace ostrel_common;
using namespace ostrel_ui_kit;
using O = MultiWindowElementOrientation;

namespace {

// The accent colours of the Material palette.
constexpr QRgb kAccents[16] = {
    0xFFFF5252, 0xFFFF4081, 0xFFE040FB, 0xFF7C4DFF, 0xFF536DFE, 0xFF448AFF, 0xFF40C4FF, 0xFF18FFFF,
    0xFF64FFDA, 0xFF69F0AE, 0xFFB2FF59, 0xFFEEFF41, 0xFFFFFF00, 0xFFFFD740, 0xFFFFAB40, 0xFFFF6E40,
};

QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

WindowWithContentFrame* demoFrame(int number, const QString& id) {
  return new WindowWithContentFrame({.titleConfig = {QStringLiteral("Window %1").arg(number)},
                                     .elementId = id,
                                     .child = new MultiWindowsDemoWindowContent(number),
                                     .fullScreenLabel = QStringLiteral("Fullscreen"),
                                     .minimizeLabel = QStringLiteral("Minimize")});
}

MultiWindowTreeNodePtr demoWindow(int number, const MultiWindowTreeNodePtr& parent, double rate) {
  const QString id = newId();
  return MultiWindowTreeNode::content(id, parent, demoFrame(number, id), rate);
}

}  // namespace

MultiWindowsDemoWindowContent::MultiWindowsDemoWindowContent(int number, QWidget* parent)
    : QWidget(parent), number_(number) {
  setObjectName("jx-windows-demo-window");
  auto* column = new QVBoxLayout(this);
  column->addStretch(1);
  text_ = osMakeLabel(QString(), UIKitTheme::osBodyRegular(), UIKitColor::getTextColor(this), this);
  text_->setAlignment(Qt::AlignCenter);
  column->addWidget(text_);
  auto* button = new UIKitButton({.style = UIKitButtonStyle::ghost, .size = UIKitButtonSize::xs, .action = [this] {
                                    press();
                                  }},
                                 this);
  button_ = button;
  column->addWidget(button, 0, Qt::AlignHCenter);
  column->addStretch(1);
  refresh();
}

void MultiWindowsDemoWindowContent::setNumber(int number) {
  number_ = number;
  refresh();
  update();
}

void MultiWindowsDemoWindowContent::press() {
  ++counter_;
  refresh();
}

void MultiWindowsDemoWindowContent::refresh() {
  text_->setText(QStringLiteral("Window %1 content").arg(number_));
  auto* button = static_cast<UIKitButton*>(button_);
  auto config = button->config();
  config.label = QStringLiteral("Button. Count: %1").arg(counter_);
  button->setConfig(config);
}

void MultiWindowsDemoWindowContent::paintEvent(QPaintEvent*) {
  QColor color = QColor::fromRgba(kAccents[number_ % 16]);
  color.setAlphaF(0.5f);
  QPainter(this).fillRect(rect(), color);
}

MultiWindowsDemoPageState::MultiWindowsDemoPageState() {
  tree_ = buildInitialTree();
  controller_ = std::make_unique<MultiWindowLayoutControllerCubit>(tree_);
  timer_.setInterval(500);
  connect(&timer_, &QTimer::timeout, this, &MultiWindowsDemoPageState::tick);
  timer_.start();
}

MultiWindowsDemoPageState::~MultiWindowsDemoPageState() {
  timer_.stop();
  delete view_;
  controller_->state().elements->disposeRecursively();
  if (auto drag = controller_->state().dragInfo) drag->draggedNode->disposeRecursively();
}

MultiWindowTreeNodePtr MultiWindowsDemoPageState::buildInitialTree() {
  auto root = MultiWindowTreeNode::container(O::vertical, nullptr, 1.0);
  auto row = MultiWindowTreeNode::container(O::horizontal, root, 0.9);
  auto one = demoWindow(1, row, 0.5);
  windowOne_ = one->data();
  QPointer<MultiWindowsDemoPageState> self(this);
  windowOne_->onRemoved = [self] {
    if (self) self->onWindowOneRemoved();
  };
  auto column = MultiWindowTreeNode::container(O::vertical, row, 0.5);
  column->add(demoWindow(2, column, 0.2));
  column->add(demoWindow(3, column, 0.5));
  column->add(demoWindow(4, column, 0.3));
  row->add(one);
  row->add(column);
  root->add(row);
  root->add(demoWindow(5, root, 0.4));
  return root;
}

void MultiWindowsDemoPageState::onWindowOneRemoved() {
  timer_.stop();
  windowOne_.reset();
}

void MultiWindowsDemoPageState::tick() {
  if (!windowOne_) return;
  ++ticks_;
  const int number = ticks_ % 2 == 1 ? 17 : 1;
  // The frame and its content view stay, so the window keeps its counter across the swaps.
  auto* frame = qobject_cast<WindowWithContentFrame*>(windowOne_->contentNotifier->view());
  if (!frame) return;
  frame->setTitle(QStringLiteral("Window %1").arg(number));
  if (auto* content = qobject_cast<MultiWindowsDemoWindowContent*>(frame->child())) content->setNumber(number);
}

RoutePageFrameConfig MultiWindowsDemoPageState::initialPageFrameConfig() {
  RoutePageFrameConfig config;
  config.showAddNewButton = false;
  QPointer<MultiWindowsDemoPageState> self(this);
  config.toolbarConfig.right = toolbarItems([self] {
    std::vector<QWidget*> items;
    const struct {
      int number;
      const char* icon;
    } entries[] = {{10, "lightSquare"}, {20, "lightCircle"}, {30, "lightPlus"}};
    for (const auto& e : entries) {
      auto* button = new UIKitButton({.label = QStringLiteral("Add #%1").arg(e.number),
                                      .style = UIKitButtonStyle::ghost,
                                      .size = UIKitButtonSize::xs,
                                      .leadingIcon = UIKitIconFromString::get(QString::fromLatin1(e.icon)),
                                      .action = [self, n = e.number] {
                                        if (self) self->addWindow(n);
                                      }});
      button->setObjectName(QStringLiteral("jx-windows-demo-add-%1").arg(e.number));
      items.push_back(button);
    }
    return items;
  });
  return config;
}

void MultiWindowsDemoPageState::buildPage() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  view_ = new MultiWindowView({controller_.get()}, this);
  view_->setObjectName("jx-windows-demo-layout");
  column->addWidget(view_, 1);
}

void MultiWindowsDemoPageState::addWindow(int number) {
  const QString id = newId();
  windows_.push_back({number, id});
  controller_->addWindow(
      MultiWindowElementDefinition::content(id, false, MultiWindowElementSize::fromRate(0.2), demoFrame(number, id)));
}

}  // namespace varnook::routing
