#include "annotation_editor/src/editor/view/non_canvas_view/non_canvas_elements_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "annotation_editor/src/editor/theme/editor_colors.h"
#include "annotation_editor/src/editor/view/non_canvas_view/editor_view_scope.h"
#include "annotation_editor/src/editor/view/non_canvas_view/icon_action_button.h"
#include "annotation_editor/src/editor/widgets/text_action_button.h"
#include "annotation_editor/src/editor/widgets/wrap_row.h"
#include "annotation_editor/src/undo_redo/editor_undo_redo_cubit.h"
#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace annotation_editor {
namespace {

using ostrel_ui_kit::UIKitColor;
using ostrel_ui_kit::UIKitTheme;

constexpr const char* kSubmitKey = "CommonSubmitButtonConfig";

QPixmap glyphPixmap(char32_t codePoint, int size, QRgb color) {
  return QPixmap::fromImage(ostrel_ui_kit::renderUIKitIcon(
      ostrel_ui_kit::UIKitIcon::fromCodePoint(codePoint, ostrel_ui_kit::UIKitIconFamily::light), QSize(size, size),
      color));
}

// The side panel: a pill of 48-wide cells with hairlines between them.
class SidePanel : public QWidget {
 public:
  explicit SidePanel(const std::vector<QWidget*>& views) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    for (auto* view : views) {
      auto* cell = new QWidget;
      cell->setFixedSize(48, 48);
      auto* centred = new QHBoxLayout(cell);
      centred->setContentsMargins(0, 0, 0, 0);
      centred->addWidget(view, 0, Qt::AlignCenter);
      column->addWidget(cell);
    }
    setFixedWidth(48);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor::fromRgba(UIKitColor::getWebBorderColor(this)));
    p.setBrush(QColor::fromRgba(UIKitColor::getAppCardColor(this)));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 24, 24);
    const auto cells = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (std::size_t i = 1; i < cells.size(); ++i) {
      const int y = cells[i]->geometry().top() - 1;
      p.drawLine(QPointF(0, y + 0.5), QPointF(width(), y + 0.5));
    }
  }
};

// The dimming veil with the activity view in its centre.
class Veil : public QWidget {
 public:
  explicit Veil(QWidget* content) {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(content, 0, Qt::AlignCenter);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QColor veil = QColor::fromRgba(editor_colors::kOverlayBox);
    veil.setAlphaF(static_cast<float>(editor_colors::kVeilOpacity));
    p.fillRect(rect(), veil);
  }
};

// One row of the other-annotations popup.
class TypeFilterRow : public QWidget {
 public:
  TypeFilterRow(const QString& label, char32_t icon, std::function<void()> onTap, bool ticked, bool checkable)
      : onTap_(std::move(onTap)) {
    const QRgb color = checkable && !ticked ? UIKitColor::getTextColorL600D400(this) : UIKitColor::getTextColor(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    auto* check = new QLabel;
    check->setFixedWidth(18);
    if (checkable && ticked) check->setPixmap(glyphPixmap(0xF00C, 14, color));
    row->addWidget(check);
    auto* glyph = new QLabel;
    glyph->setPixmap(glyphPixmap(icon, 14, color));
    row->addWidget(glyph);
    auto* text = new QLabel(label);
    text->setFont(UIKitTheme::osBodySmall().toFont());
    text->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(color).name()));
    row->addWidget(text, 1);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent*) override {
    if (onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

QFrame* divider() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  return line;
}

// The popup of the other-annotations control; follows every editor state while open.
class OtherAnnotationsPopup : public QFrame {
 public:
  explicit OtherAnnotationsPopup(EditorCubit& editor, QWidget* parent)
      : QFrame(parent, Qt::Popup), editor_(editor), alive_(editor.aliveToken()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(240);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 8, 0, 8);
    subscription_ = editor_.listen([this](const EditorCubitState&) { rebuild(); });
    rebuild();
  }

 private:
  void rebuild() {
    if (!alive_) return;
    while (auto* item = column_->takeAt(0)) {
      if (auto* w = item->widget()) {
        w->hide();
        w->deleteLater();
      }
      delete item;
    }
    const auto& state = editor_.state();
    auto* title = new QLabel(QStringLiteral("Other annotations visibility"));
    title->setFont(UIKitTheme::osBodySmall().toFont());
    title->setContentsMargins(16, 8, 16, 0);
    column_->addWidget(title);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 1000);
    slider->setValue(static_cast<int>(std::lround(state.nonSelectedStateCorrections.extraOpacityModifier * 1000)));
    slider->setContentsMargins(16, 0, 16, 0);
    auto* editor = &editor_;
    auto alive = alive_;
    connect(slider, &QSlider::valueChanged, slider, [editor, alive](int value) {
      if (alive) editor->changeNonSelectedFiguresOpacity(value / 1000.0);
    });
    column_->addWidget(slider);
    const auto types = otherFigureTypes(state);
    if (types.empty()) return;
    const auto& corrections = state.nonSelectedStateCorrections;
    const bool allHidden = std::all_of(types.begin(), types.end(),
                                       [&](FigureType t) { return !corrections.isFigureTypeVisible(t); });
    column_->addWidget(divider());
    const std::set<FigureType> typeSet(types.begin(), types.end());
    column_->addWidget(new TypeFilterRow(
        allHidden ? QStringLiteral("Show all") : QStringLiteral("Hide all"), allHidden ? 0xF06E : 0xF070,
        [editor, alive, typeSet, allHidden] {
          if (alive) editor->setNonSelectedFigureTypesVisible(typeSet, allHidden);
        },
        false, false));
    column_->addWidget(divider());
    for (auto type : types) {
      column_->addWidget(new TypeFilterRow(
          QString::fromStdString(figureTypeDisplayName(type)), figureTypeIcon(type),
          [editor, alive, type] {
            if (alive) editor->toggleNonSelectedFigureTypeVisibility(type);
          },
          corrections.isFigureTypeVisible(type), true));
    }
  }

  EditorCubit& editor_;
  platform::AliveToken alive_;
  QVBoxLayout* column_;
  platform::Subscription subscription_;
};

bool isExpandedTextButton(const Value<EditorLayoutElement>& element) {
  const auto* text = element->presentation().as<TextButtonPresentation>();
  return text && text->expanded();
}

// Hides a widget and lets the event loop delete it: it may be the button whose press led here.
void retire(QWidget* widget) {
  if (!widget) return;
  widget->hide();
  widget->deleteLater();
}

}  // namespace

std::vector<FigureType> otherFigureTypes(const EditorCubitState& state) {
  std::vector<FigureType> types;
  const auto add = [&types](FigureType type) {
    if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
  };
  std::optional<std::string> edited;
  if (state.activeFigureToolState && state.activeFigureToolState->figure()) {
    edited = state.activeFigureToolState->figure()->uid();
  }
  for (const auto& figure : state.figures) {
    if (!edited || figure->uid() != *edited) add(figure->figureType());
  }
  for (const auto& figure : state.nonEditableFigures) {
    if (!figure->ignoresNonSelectedStateCorrections()) add(figure->figureType());
  }
  return types;
}

std::string figureTypeDisplayName(FigureType type) {
  const std::string name = typeName(type);
  if (name == "PolygonFigure") return "Polygon";
  if (name == "PolygonBasedBoxFigure" || name == "BoxFigure") return "Box";
  if (name == "V2ImageSegmentationFigure") return "Object Mask";
  if (name == "ImageSegmentationFigure") return "Image Segmentation";
  if (name == "LineFigure") return "Line";
  return name;
}

char32_t figureTypeIcon(FigureType type) {
  const std::string name = typeName(type);
  if (name == "PolygonFigure") return 0xF5EE;
  if (name == "PolygonBasedBoxFigure" || name == "BoxFigure") return 0xF5EF;
  if (name == "V2ImageSegmentationFigure") return 0xE23F;
  if (name == "ImageSegmentationFigure") return 0xF03E;
  if (name == "LineFigure") return 0xF715;
  return 0xF61F;
}

NonCanvasElementsViewApp::NonCanvasElementsViewApp(EditorCubit& editor, AnnotationEditorTheme theme,
                                                   const std::vector<EditorActionConfig>& editorActionConfigs,
                                                   bool includeUndoRedo, bool showOtherAnnotationsControls,
                                                   ToolActionsRowConfig toolActionsRowConfig,
                                                   std::map<FigureType, ToolTextConfiguration> textConfigurations,
                                                   NonCanvasElementsViewOptions options, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      editorAlive_(editor.aliveToken()),
      theme_(theme),
      showOtherAnnotationsControls_(showOtherAnnotationsControls),
      rowConfig_(toolActionsRowConfig),
      options_(std::move(options)),
      widgets_(theme) {
  provideEditor(this, &editor_);
  if (includeUndoRedo) {
    undoRedo_ = std::make_unique<EditorUndoRedoCubit>(editor_);
    provideUndoRedo(this, undoRedo_.get());
  }
  std::vector<std::shared_ptr<const ToolActionToPresentationMapper>> chain;
  if (options_.nonCommonToolActionsMapper) chain.push_back(options_.nonCommonToolActionsMapper);
  chain.push_back(std::make_shared<DefaultToolActionToPresentationMapper>(theme_));
  auto toolActions = std::make_shared<DelegatingToolActionToPresentationMapper>(std::move(chain));
  auto creation = options_.figureCreationButtonPresentationMapper;
  if (!creation) {
    creation = std::make_shared<TextButtonFigureToolButtonToPresentationMapper>(
        std::move(textConfigurations), QColor::fromRgba(theme_.actionButtonsTheme().backgroundColorDisabled),
        options_.expandCreationButton);
  }
  auto presentations = std::make_shared<NonCanvasElementsPresentationResolver>(
      creation, [toolActions](const Value<ToolAction>& a) { return toolActions->getPresentation(a); },
      editorActionBuilders(editorActionConfigs));
  auto locations = options_.locationResolver ? options_.locationResolver
                                             : std::make_shared<NonCanvasElementsLocationResolverApp>();
  mapper_ = std::make_unique<Mapper>(true, locations, presentations, includeUndoRedo);

  quickActions_ = std::make_unique<EditorQuickActionsSource>(
      this, editor_,
      [this](const EditorCubitState& state) {
        std::vector<Value<EditorLayoutElement>> elements;
        for (const auto& [location, placed] : mapper_->getLayout(state)) {
          for (const auto& p : placed) elements.push_back(p.element);
        }
        return elements;
      },
      widgets_, options_.quickActionTargetExtra);
  quickScope_ = new ostrel_common::QuickActionsSourceScope(
      options_.quickActionsRegistry, [this](QWidget*) { return quickActions_->buildActions(); },
      QString::fromLatin1(EditorQuickActionsSource::kSourceName), this);
  quickActions_->setRevisionListener([scope = QPointer(quickScope_)] {
    if (scope && scope->registration()) scope->registration()->notifyChanged();
  });
  for (auto* hosted : {options_.bottomRightWidget, options_.createFigureTrailingAction}) {
    if (hosted) {
      hosted->setParent(this);
      hosted->hide();
    }
  }

  layout_ = mapper_->getLayout(editor_.state());
  subscription_ = editor_.listen([this](const EditorCubitState& state) { onEditorState(state); });
  rebuild();
}

NonCanvasElementsViewApp::~NonCanvasElementsViewApp() {
  subscription_.cancel();
  // The scope's registration reads the quick actions: it goes first.
  delete quickScope_;
  quickScope_ = nullptr;
  quickActions_.reset();
  if (undoRedo_) undoRedo_->close();
}

const std::vector<QWidget*>& NonCanvasElementsViewApp::regionViews(EditorLocationApp location) const {
  static const std::vector<QWidget*> none;
  const auto it = views_.find(location);
  return it == views_.end() ? none : it->second;
}

const std::vector<EditorLayoutElementToWidget>& NonCanvasElementsViewApp::elementsAt(EditorLocationApp location) const {
  static const std::vector<EditorLayoutElementToWidget> none;
  for (const auto& [where, elements] : layout_) {
    if (where == location) return elements;
  }
  return none;
}

void NonCanvasElementsViewApp::onEditorState(const EditorCubitState& state) {
  auto next = mapper_->getLayout(state);
  // Tool actions are not part of an element's equality; a new action behind an equal button
  // still needs a new press callback.
  std::vector<Value<ToolAction>> actions;
  for (const auto& [location, placed] : next) {
    for (const auto& p : placed) {
      if (const auto* tool = p.element.as<ToolActionEditorLayoutElement>()) actions.push_back(tool->toolAction());
    }
  }
  if (next == layout_ && actions == layoutActions_) return;
  layout_ = std::move(next);
  layoutActions_ = std::move(actions);
  rebuild();
}

QWidget* NonCanvasElementsViewApp::viewOf(const EditorLayoutElementToWidget& placed) {
  switch (placed.view) {
    case ElementView::UndoRedo:
      return widgets_.createUndoRedoWidget(this, placed.element);
    case ElementView::ActivityOverlay:
      return widgets_.createActivityIndicatorWidget(
          *placed.element->presentation().as<ActivityIndicatorEditorLayoutElementPresentation>());
    case ElementView::General:
      break;
  }
  return widgets_.createFigureWidget(this, placed.element);
}

void NonCanvasElementsViewApp::rebuild() {
  ++rebuilds_;
  for (auto* hosted : {options_.bottomRightWidget, options_.createFigureTrailingAction}) {
    if (hosted) {
      hosted->hide();
      hosted->setParent(this);
    }
  }
  for (auto* region : {bottom_.data(), history_.data(), side_.data(), veil_.data(), skip_.data()}) retire(region);
  views_.clear();
  otherAnnotations_ = nullptr;
  buildBottomArea();
  buildHistoryColumn();
  buildSidePanel();
  buildOverlayAndSkip();
  placeRegions();
}

QWidget* NonCanvasElementsViewApp::buildActionsArea(const std::vector<EditorLayoutElementToWidget>& elements) {
  std::vector<QWidget*> views;
  std::vector<bool> flexible;
  bool hasCreation = false;
  for (const auto& placed : elements) {
    if (placed.element->presentation().as<HideItemEditorLayoutElementPresentation>()) continue;
    auto* view = viewOf(placed);
    views.push_back(view);
    views_[EditorLocationApp::toolActions].push_back(view);
    flexible.push_back(isExpandedTextButton(placed.element));
    hasCreation = hasCreation || placed.element.as<CreateFigureEditorLayoutElement>();
  }
  auto* trailing = options_.createFigureTrailingAction;
  const bool trailingInRow = trailing && hasCreation;
  if (trailingInRow) {
    views.push_back(trailing);
    flexible.push_back(false);
  }
  const bool anyFlexible = std::find(flexible.begin(), flexible.end(), true) != flexible.end();
  if (rowConfig_.splitToolActions && !anyFlexible) {
    const auto middle = static_cast<std::ptrdiff_t>(views.size() / 2);
    auto* gap = new QWidget;
    gap->setAttribute(Qt::WA_TransparentForMouseEvents);
    views.insert(views.begin() + middle, gap);
    flexible.insert(flexible.begin() + middle, true);
  }
  auto* area = new QWidget;
  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(8, 8, 8, 8);
  if (trailing && !hasCreation) {
    trailing->show();
    column->addWidget(trailing, 0, Qt::AlignRight);
  }
  const bool flexRow = (anyFlexible || rowConfig_.splitToolActions) && !trailingInRow;
  if (flexRow) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (std::size_t i = 0; i < views.size(); ++i) {
      views[i]->show();
      row->addWidget(views[i], flexible[i] ? 1 : 0);
    }
    column->addLayout(row);
  } else {
    for (auto* view : views) view->show();
    column->addWidget(new WrapRow(views, 8, 8, true));
  }
  return area;
}

void NonCanvasElementsViewApp::buildBottomArea() {
  auto* bottom = new QWidget(quickScope_);
  auto* column = new QVBoxLayout(bottom);
  column->setContentsMargins(0, 0, 8, 0);
  column->setSpacing(0);
  const auto& infos = elementsAt(EditorLocationApp::extraInfo);
  if (infos.size() > 1) {
    ostrel_telemetry::debugPrint("Multiple extraInfoEditorLayoutElement items are not rendered. Only the last one");
  }
  if (!infos.empty()) {
    auto* note = viewOf(infos.front());
    views_[EditorLocationApp::extraInfo].push_back(note);
    column->addWidget(note, 0, Qt::AlignHCenter);
  }
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->setContentsMargins(8, 0, 8, 0);
  for (const auto& placed : elementsAt(EditorLocationApp::editorActionsLeft)) {
    auto* view = viewOf(placed);
    views_[EditorLocationApp::editorActionsLeft].push_back(view);
    row->addWidget(view, 0, Qt::AlignBottom);
  }
  row->addWidget(buildActionsArea(elementsAt(EditorLocationApp::toolActions)), 1);
  for (const auto& placed : elementsAt(EditorLocationApp::editorActionsRight)) {
    auto* view = viewOf(placed);
    views_[EditorLocationApp::editorActionsRight].push_back(view);
    row->addWidget(view, 0, Qt::AlignBottom);
  }
  if (options_.bottomRightWidget) {
    options_.bottomRightWidget->show();
    row->addWidget(options_.bottomRightWidget, 0, Qt::AlignBottom);
  }
  column->addLayout(row);
  bottom_ = bottom;
}

void NonCanvasElementsViewApp::buildHistoryColumn() {
  std::vector<QWidget*> views;
  for (const auto& placed : elementsAt(EditorLocationApp::undoRedo)) views.push_back(viewOf(placed));
  views_[EditorLocationApp::undoRedo] = views;
  // The submit button leads the column; the other-annotations control follows it.
  auto submit = std::find_if(views.begin(), views.end(),
                             [](QWidget* v) { return v->objectName() == QLatin1String(kSubmitKey); });
  std::size_t afterSubmit = 0;
  if (submit != views.end()) {
    QWidget* button = *submit;
    views.erase(submit);
    views.insert(views.begin(), button);
    afterSubmit = 1;
  }
  if (showOtherAnnotationsControls_) {
    IconActionButtonConfig config;
    config.icon = 0xE3C1;
    config.touchFeedback = theme_.touchFeedback();
    config.tooltipInfo = EditorLayoutElementTooltipInfo{"Other annotations controls", false};
    config.onPressed = [this] { openOtherAnnotationsPopup(); };
    otherAnnotations_ = new IconActionButton(config, theme_.actionButtonsTheme());
    views.insert(views.begin() + static_cast<std::ptrdiff_t>(afterSubmit), otherAnnotations_);
  }
  auto* history = new QWidget(quickScope_);
  auto* column = new QVBoxLayout(history);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  for (auto* view : views) column->addWidget(view, 0, Qt::AlignLeft);
  history_ = history;
}

void NonCanvasElementsViewApp::buildSidePanel() {
  std::vector<QWidget*> views;
  for (const auto& placed : elementsAt(EditorLocationApp::sideToolsPanel)) views.push_back(viewOf(placed));
  views_[EditorLocationApp::sideToolsPanel] = views;
  if (!views.empty()) side_ = new SidePanel(views);
  if (side_) side_->setParent(quickScope_);
}

void NonCanvasElementsViewApp::buildOverlayAndSkip() {
  const auto& overlays = elementsAt(EditorLocationApp::overlay);
  if (!overlays.empty()) {
    auto* shown = viewOf(overlays.back());
    views_[EditorLocationApp::overlay].push_back(shown);
    veil_ = new Veil(shown);
    veil_->setParent(quickScope_);
  }
  const auto& skips = elementsAt(EditorLocationApp::skip);
  if (!skips.empty()) {
    auto* skip = viewOf(skips.front());
    views_[EditorLocationApp::skip].push_back(skip);
    skip->setFixedWidth(100);
    skip->setParent(quickScope_);
    skip_ = skip;
  }
}

void NonCanvasElementsViewApp::placeRegions() {
  quickScope_->setGeometry(rect());
  const QRect inner = rect().marginsRemoved(options_.padding);
  if (bottom_) {
    const int height = bottom_->layout()->hasHeightForWidth() ? bottom_->layout()->heightForWidth(inner.width())
                                                              : bottom_->sizeHint().height();
    bottom_->setGeometry(inner.left(), inner.bottom() + 1 - height, inner.width(), height);
    bottom_->show();
  }
  if (history_) {
    history_->setGeometry(QRect(QPoint(inner.left() + 8, inner.top() + 72), history_->sizeHint()));
    history_->show();
  }
  if (side_) {
    const QSize size = side_->sizeHint();
    side_->setGeometry(inner.right() + 1 - 8 - 48, inner.top() + 16, 48, size.height());
    side_->show();
  }
  if (veil_) {
    veil_->setGeometry(inner);
    veil_->show();
    veil_->raise();
  }
  if (skip_) {
    const QSize size = skip_->sizeHint();
    skip_->setGeometry(inner.right() + 1 - 16 - 100, inner.top() + 24, 100, size.height());
    skip_->show();
    skip_->raise();
  }
  updateInputMask();
  // Nested rows settle their geometry on the event loop; take the mask again once they have.
  QTimer::singleShot(0, this, [this] { updateInputMask(); });
}

void NonCanvasElementsViewApp::updateInputMask() {
  // Pointer input outside the controls goes on to the canvas below.
  QRegion region;
  const auto add = [this, &region](QWidget* view) {
    if (view && !view->isHidden()) region += QRect(view->mapTo(this, QPoint(0, 0)), view->size());
  };
  for (auto* container : {bottom_.data(), history_.data()}) {
    if (container && container->layout()) container->layout()->activate();
  }
  for (auto* area : bottom_ ? bottom_->findChildren<QWidget*>() : QList<QWidget*>{}) {
    // The tool actions area and its rows are containers: only the controls inside them count.
    if (area->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
    if (area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty() ||
        dynamic_cast<IconActionButton*>(area) || dynamic_cast<TextActionButton*>(area)) {
      add(area);
    }
  }
  for (const auto& [location, views] : views_) {
    if (location != EditorLocationApp::toolActions && location != EditorLocationApp::extraInfo) {
      for (auto* view : views) add(view);
    }
  }
  for (const auto& view : views_[EditorLocationApp::extraInfo]) add(view);
  add(otherAnnotations_);
  add(side_);
  add(veil_);
  add(skip_);
  setMask(region.isEmpty() ? QRegion(0, 0, 1, 1) : region);
}

void NonCanvasElementsViewApp::resizeEvent(QResizeEvent*) { placeRegions(); }

QWidget* NonCanvasElementsViewApp::openOtherAnnotationsPopup() {
  if (!editorAlive_) return nullptr;
  auto* popup = new OtherAnnotationsPopup(editor_, this);
  const QPoint anchor = otherAnnotations_ ? otherAnnotations_->mapToGlobal(QPoint(0, otherAnnotations_->height() + 8))
                                          : mapToGlobal(QPoint(8, 8));
  popup->move(anchor);
  popup->show();
  return popup;
}

}  // namespace annotation_editor
