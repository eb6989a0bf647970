#include "annotation_editor/src/editor/view/image_annotation_editor.h"

#include <QGridLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <qcoro/qcorotask.h>

#include "annotation_editor/src/editor/utils/coordinates_processors.h"
#include "annotation_editor/src/editor/utils/editor_key_events.h"
#include "annotation_editor/src/editor/view/user_touches_to_editor_cubit_sender.h"
#include "annotation_editor/src/editor/widgets/board_components/figure_board_components.h"
#include "annotation_editor/src/editor/widgets/editor_to_board_components_mapper.h"
#include "annotation_editor/src/editor/widgets/image_brightness_and_contrast_controls.h"
#include "board/src/board/components/canvas_touches_sender_board_component.h"
#include "board/src/board/components/grid_component.h"
#include "board/src/board/components/image_components.h"
#include "ostrel_common/keyboard/page_wide_keyboard.h"
#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"
#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "platform/http/http_client.h"
#include "platform/providers/registry.h"

namespace annotation_editor {

namespace {
constexpr char32_t kSlidersIcon = 0xF1DE;
constexpr char32_t kErrorIcon = 0xF06A;
}  // namespace

ImageFetcher httpImageFetcher(std::shared_ptr<platform::http::HttpClient> client) {
  return [client](QString url) -> QCoro::Task<QImage> {
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != "http" && scheme != "https")) {
      throw std::invalid_argument("Unsupported image address: " + url.toStdString());
    }
    platform::http::Request request;
    request.url = address;
    request.redirectPolicy = platform::http::RedirectPolicy::Any;
    auto sent = client->send(std::move(request));
    const platform::http::Response response = co_await std::move(sent);
    if (!response.isSuccess()) throw std::runtime_error("Image request failed with status " + std::to_string(response.status));
    QImage image = QImage::fromData(response.body);
    if (image.isNull()) throw std::runtime_error("The image could not be decoded");
    co_return image;
  };
}

CommonEditorCubit::CommonEditorCubit(Value<CoordinatesProcessor> processor,
                                     std::vector<std::shared_ptr<EditorActionCubit>> editorActions,
                                     FigureTools figureTools, std::vector<Value<Figure>> figures,
                                     std::vector<Value<Figure>> nonEditableFigures,
                                     std::vector<std::shared_ptr<NonFigureToolCubit>> nonFigureTools,
                                     BoardTransformationGetter boardTransformation)
    : EditorCubit(
          [&] {
            EditorCubitState state;
            state.coordinatesProcessor = processor;
            for (const auto& action : editorActions) state.editorActionStates.push_back(action->state());
            state.figures = FigureList(std::move(figures));
            state.nonEditableFigures = FigureList(std::move(nonEditableFigures));
            for (const auto& [type, tool] : figureTools) state.supportedFigureTypes.emplace_back(type, FigureToolState::idle(true));
            return state;
          }(),
          editorActions, figureTools, nonFigureTools),
      boardTransformation_(std::move(boardTransformation)) {}

std::optional<QRectF> figureDataRect(const Figure& figure) {
  if (const auto* polygon = dynamic_cast<const PolygonFigure*>(&figure)) {
    if (!polygon->data().polygon) return std::nullopt;
    const auto r = polygon->data().polygon->rect();
    return toQRectF(r);
  }
  if (const auto* box = dynamic_cast<const PolygonBasedBoxFigure*>(&figure)) return box->figureDataRect();
  if (const auto* lasso = dynamic_cast<const PolygonFigureWithMutableList*>(&figure)) return toQRectF(lasso->data().rect());
  return std::nullopt;
}

struct ImageAnnotationEditor::Private {
  QStackedLayout* stack = nullptr;
  QWidget* ready = nullptr;
  std::shared_ptr<platform::Registry> registry;
  // Owned by the board's input surface.
  QPointer<UserTouchesToEditorCubitSender> touches;
  std::unique_ptr<HandlesDeselectionDetector> deselection;
  EditorToBoardComponentsMapper* canvas = nullptr;
  std::shared_ptr<const ostrel_common::KeyPressListener> keyListener;
  LogicalKeySet pressed;
  platform::Subscription colorSubscription;
  QImage image;
};

ImageAnnotationEditor::ImageAnnotationEditor(Config config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), d_(new Private) {
  colors_ = config_.colors ? config_.colors : std::make_shared<ostrel_common::ImageColorTransformationCubit>();
  QPointer<ImageAnnotationEditor> self(this);
  transformColorsProvider_ = std::make_unique<TransformColorsProvider>(
      [self] {
        if (!self) return;
        ImageBrightnessAndContrastControls::Config controls;
        controls.cubit = self->colors_;
        ImageBrightnessAndContrastControls::showAsBottomSheet(self, controls);
      },
      [] { return std::make_shared<TransformImageColorsEditorActionCubit>(); });
  transformColors_ = transformColorsProvider_->cubit();
  d_->stack = new QStackedLayout(this);
  d_->stack->setStackingMode(QStackedLayout::StackOne);
  reload();
}

ImageAnnotationEditor::~ImageAnnotationEditor() {
  ++loadGeneration_;
  d_->colorSubscription = {};
  delete d_->touches.data();
  d_->deselection.reset();
  if (config_.lifecycleCallbacks && config_.lifecycleCallbacks->onEditorCubitDisposed) {
    config_.lifecycleCallbacks->onEditorCubitDisposed(editor_.get());
  }
  if (editor_) editor_->close();
  if (board_) board_->close();
}

void ImageAnnotationEditor::showLoading() {
  auto* view = new QWidget;
  auto* layout = new QVBoxLayout(view);
  layout->addStretch(1);
  layout->addWidget(new ostrel_ui_kit::UIKitLoadingIndicator(32), 0, Qt::AlignCenter);
  layout->addStretch(1);
  d_->stack->addWidget(view);
  d_->stack->setCurrentWidget(view);
}

void ImageAnnotationEditor::showFailure() {
  auto* view = new QWidget;
  view->setObjectName("ImageAnnotationEditorFailure");
  auto* layout = new QVBoxLayout(view);
  ostrel_ui_kit::UIKitPushButton::Options options;
  options.fillColor = ostrel_ui_kit::UIKitColor::getAppCardColor(this);
  options.baseColor = ostrel_ui_kit::UIKitColor::getBorder2(this);
  options.contentSizing = true;
  options.height = 40;
  auto* button = new ostrel_ui_kit::UIKitPushButton(options);
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  auto* icon = new QLabel;
  icon->setPixmap(QPixmap::fromImage(ostrel_ui_kit::renderUIKitIcon(
      ostrel_ui_kit::UIKitIcon::fromCodePoint(kErrorIcon, ostrel_ui_kit::UIKitIconFamily::light), QSize(16, 16),
      ostrel_ui_kit::UIKitColor::getDanger1(this))));
  row->addWidget(icon);
  auto* text = new QLabel(config_.texts.tryAgain);
  QPalette palette = text->palette();
  palette.setColor(QPalette::WindowText, QColor::fromRgba(ostrel_ui_kit::UIKitColor::getTextColor(this)));
  text->setPalette(palette);
  row->addWidget(text);
  button->setContent(content);
  QPointer<ImageAnnotationEditor> self(this);
  button->setAction([self] {
    if (self) self->reload();
  });
  layout->addStretch(1);
  layout->addWidget(button, 0, Qt::AlignCenter);
  layout->addStretch(1);
  d_->stack->addWidget(view);
  d_->stack->setCurrentWidget(view);
}

void ImageAnnotationEditor::reload() {
  loadState_ = LoadState::loading;
  showLoading();
  const int generation = ++loadGeneration_;
  if (!config_.fetcher) {
    loadState_ = LoadState::error;
    showFailure();
    return;
  }
  auto run = [](QPointer<ImageAnnotationEditor> self, ImageFetcher fetcher, QString url, int generation) -> QCoro::Task<> {
    QImage image;
    bool failed = false;
    try {
      auto fetched = fetcher(url);
      image = co_await std::move(fetched);
    } catch (const std::exception& error) {
      ostrel_telemetry::debugPrintException(error);
      failed = true;
    }
    // The view may be gone, or a newer load may have started meanwhile.
    if (!self || generation != self->loadGeneration_) co_return;
    if (!failed) {
      try {
        self->onImage(image);
        co_return;
      } catch (const std::exception& error) {
        // A host error while setting up (an unsupported figure, for example) is reported and
        // leaves the failure view, never an exception on the event loop.
        ostrel_telemetry::debugPrintException(error);
      }
    }
    self->loadState_ = LoadState::error;
    self->showFailure();
  };
  run(QPointer<ImageAnnotationEditor>(this), config_.fetcher, config_.inputMedia.url, generation);  // detached; checks the view after waiting
}

void ImageAnnotationEditor::onImage(const QImage& image) {
  loadState_ = LoadState::ready;
  if (config_.onImageLoaded) {
    config_.onImageLoaded(image.isNull() ? std::nullopt
                                         : std::optional(NetworkImageInputMediaInfo{image.width(), image.height()}));
  }
  setUp(image);
}

std::vector<EditorActionConfig> ImageAnnotationEditor::editorActionConfigs() const {
  std::vector<EditorActionConfig> configs = config_.editorActionConfigs;
  const bool hostHasIt = std::any_of(configs.begin(), configs.end(), [](const EditorActionConfig& c) {
    return c.cubit && c.cubit->state()->id() == TransformImageColorsEditorActionCubit::kId;
  });
  if (!hostHasIt) {
    const QString tooltip = config_.texts.brightnessAndContrast;
    configs.push_back({transformColors_, [tooltip](const Value<EditorActionCubitState>&) {
                         IconButtonFields fields;
                         fields.icon = kSlidersIcon;
                         fields.tooltipInfo = EditorLayoutElementTooltipInfo{tooltip.toStdString()};
                         return Value<EditorLayoutElement>(makeValue<EditorActionEditorLayoutElement>(
                             makeValue<IconButtonPresentation>(fields), TransformImageColorsEditorActionCubit::kId));
                       }});
  }
  return configs;
}

board::Board* ImageAnnotationEditor::boardView() const { return d_->canvas ? &d_->canvas->board() : nullptr; }

board::BoardTransformation ImageAnnotationEditor::boardTransformation() const {
  if (!board_) throw std::logic_error("BoardBloc is not initialized. Cannot get board transformation before image loads.");
  const auto& state = board_->state();
  if (const auto* ready = std::get_if<board::BoardReady>(&state)) return ready->transformation;
  throw std::logic_error("Board is not ready yet. Current state: BoardWaitingForSize");
}

bool ImageAnnotationEditor::handleKey(const QKeyEvent& event) {
  if (!editor_) return false;
  const auto key = editorKeyEventOf(event);
  if (!key) return false;
  if (key->kind == EditorKeyEvent::Kind::up) {
    d_->pressed.erase(key->logicalKey);
  } else {
    d_->pressed.insert(key->logicalKey);
  }
  return editor_->onHardwareKeyEvent(*key, d_->pressed);
}

void ImageAnnotationEditor::setUp(const QImage& image) {
  d_->image = image;
  const QSizeF size(image.width(), image.height());
  if (!board_) {
    auto key = std::make_shared<board::GestureLayerKey>("CanvasTouchesSenderBoardComponent::UserTouchesToEditorCubitSender");
    QPointer<ImageAnnotationEditor> self(this);
    key->onSurfaceCreated = [self](QWidget& surface) {
      if (self && self->editor_) self->d_->touches = new UserTouchesToEditorCubitSender(surface, *self->editor_);
    };
    const QRectF keep(size.width() * 0.005, size.height() * 0.005, size.width() * 0.99, size.height() * 0.99);
    board_ = std::make_shared<board::BoardBloc>(
        board::ScaleConfig{}, board::keepRectInViewport(keep), true,
        board::BoardComponents{std::make_shared<board::GridComponent>(board::GridComponent::standard(this)),
                               std::make_shared<board::TransformablePreLoadedImageComponent>(image, colors_),
                               std::make_shared<board::CanvasTouchesSenderBoardComponent>(key)});
    if (config_.lifecycleCallbacks && config_.lifecycleCallbacks->onBoardBlocCreated) {
      config_.lifecycleCallbacks->onBoardBlocCreated(*board_);
    }
  }
  if (!editor_) {
    const auto configs = editorActionConfigs();
    std::vector<std::shared_ptr<EditorActionCubit>> actions;
    for (const auto& c : configs) actions.push_back(c.cubit);
    QPointer<ImageAnnotationEditor> self(this);
    editor_ = std::make_shared<CommonEditorCubit>(
        CoordinatesProcessorFactory::get(config_.editorConfig, size), actions, config_.figureTools, config_.figures,
        config_.nonEditableFigures, config_.nonFigureTools, [self] {
          if (!self) throw std::logic_error("BoardBloc is not initialized. Cannot get board transformation before image loads.");
          return self->boardTransformation();
        });
    if (const auto& first = config_.figureToEditFirst) {
      editor_->onFigureActivated(first, true);
      if (const auto rect = figureDataRect(*first)) {
        const QPointF c = rect->center();
        const QRectF grown(c.x() - rect->width() * 1.5, c.y() - rect->height() * 1.5, rect->width() * 3,
                           rect->height() * 3);
        if (grown.width() > 0 && grown.height() > 0) board_->add(board::BoardViewportChangeRequested{{grown}});
      }
    }
    if (config_.lifecycleCallbacks && config_.lifecycleCallbacks->onEditorCubitCreated) {
      config_.lifecycleCallbacks->onEditorCubitCreated(*editor_);
    }
  }

  // The ready view: the canvas (under the watermark) with the host's interface above it.
  if (d_->ready) return;
  d_->registry = platform::Registry::createRoot();
  d_->registry->provide<EditorCubit>(std::static_pointer_cast<EditorCubit>(editor_));
  d_->registry->provide<board::BoardBloc>(board_);
  auto* ready = new QWidget;
  ready->setObjectName("ImageAnnotationEditorReady");
  d_->canvas = new EditorToBoardComponentsMapper(*editor_, config_.theme, board_,
                                                 CoordinatesProcessorFactory::get(config_.editorConfig, size),
                                                 config_.presentationMapper);
  d_->canvas->board().setRegistry(d_->registry);
  std::weak_ptr<CommonEditorCubit> weakEditor = editor_;
  d_->deselection = std::make_unique<HandlesDeselectionDetector>(d_->canvas->board(), [weakEditor] {
    if (auto editor = weakEditor.lock()) editor->onHandlesDeselectionRequested();
  });
  QPointer<board::Board> boardView(&d_->canvas->board());
  d_->colorSubscription = colors_->listen([boardView](const auto&) {
    if (boardView) boardView->update();
  });
  auto* common = new ostrel_common::ContentWatermarkProtectedSurface(config_.missingIdentityPolicy, d_->canvas);
  QWidget* host = config_.interfaceBuilder ? config_.interfaceBuilder(editorActionConfigs()) : nullptr;
  QWidget* arranged = config_.layoutBuilder && host ? config_.layoutBuilder(common, host) : nullptr;
  auto* grid = new QGridLayout(ready);
  grid->setContentsMargins(0, 0, 0, 0);
  if (arranged) {
    grid->addWidget(arranged, 0, 0);
  } else {
    grid->addWidget(common, 0, 0);
    if (host) grid->addWidget(host, 0, 0, Qt::AlignTop | Qt::AlignLeft);
  }
  QPointer<ImageAnnotationEditor> self(this);
  d_->keyListener = std::make_shared<const ostrel_common::KeyPressListener>(ostrel_common::KeyPressListener{
      [self](const QKeyEvent& event) {
        return self && self->handleKey(event) ? ostrel_common::KeyEventResult::handled
                                              : ostrel_common::KeyEventResult::ignored;
      },
      true, config_.keyListenerPriority});
  auto* keys = new ostrel_common::PageWideKeyPressListenerView(d_->keyListener, ready);
  keys->resize(0, 0);
  d_->ready = ready;
  d_->stack->addWidget(ready);
  d_->stack->setCurrentWidget(ready);
}

}  // namespace annotation_editor
