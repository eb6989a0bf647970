#pragma once
// The image annotation editor: loads one image, then sets up the 2D board (grid, the image with
// its display adjustments, the gesture layer) and the editor state holder with the coordinate
// processor of the image, shows the canvas under the host's own interface, routes keys to the
// editor and adds the brightness and contrast action.
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/editor/bloc/editor_cubit_listeners.h"
#include "annotation_editor/src/editor/models/editor_config.h"
#include "annotation_editor/src/editor/theme/annotation_editor_theme.h"
#include "annotation_editor/src/editor/view/presentations/editor_layout_element.h"
#include "annotation_editor/src/editor/widgets/board_components/handle_actions_board_component.h"
#include "annotation_editor/src/editor_actions/editor_action_config.h"
#include "annotation_editor/src/editor_actions/simple_callback_editor_action_cubit.h"
#include "board/src/board/bloc/board_bloc.h"
#include "ostrel_common/content_watermark/content_watermark.h"
#include "ostrel_common/image/image_color_transformation_cubit.h"

namespace board {
class Board;
}

namespace platform::http {
class HttpClient;
}

namespace annotation_editor {

struct NetworkImageInputMedia {
  QString url;
  friend bool operator==(const NetworkImageInputMedia&, const NetworkImageInputMedia&) = default;
};

struct NetworkImageInputMediaInfo {
  int width = 0;
  int height = 0;
  QSizeF imageSize() const { return QSizeF(width, height); }
  friend bool operator==(const NetworkImageInputMediaInfo&, const NetworkImageInputMediaInfo&) = default;
};

// Fetches and decodes the image at an address; throws on failure.
using ImageFetcher = std::function<QCoro::Task<QImage>(QString url)>;
// Over HTTP(S) only; answers other than 2xx and undecodable bodies fail.
ImageFetcher httpImageFetcher(std::shared_ptr<platform::http::HttpClient> client);

// The state holder of 2D editors: an EditorCubit with a coordinate processor and a getter of the
// board's current view.
class CommonEditorCubit : public EditorCubit {
 public:
  using BoardTransformationGetter = std::function<board::BoardTransformation()>;
  CommonEditorCubit(Value<CoordinatesProcessor> processor, std::vector<std::shared_ptr<EditorActionCubit>> editorActions,
                    FigureTools figureTools, std::vector<Value<Figure>> figures,
                    std::vector<Value<Figure>> nonEditableFigures,
                    std::vector<std::shared_ptr<NonFigureToolCubit>> nonFigureTools,
                    BoardTransformationGetter boardTransformation);
  board::BoardTransformation boardTransformation() const { return boardTransformation_(); }

 private:
  BoardTransformationGetter boardTransformation_;
};

// The built-in "Brightness and contrast" action: a callback action that is always available; the
// editor opens the controls on each press.
class TransformImageColorsEditorActionCubit : public SimpleCallbackEditorActionCubit {
 public:
  static constexpr const char* kId = "TransformImageColorsEditorActionCubit";
  TransformImageColorsEditorActionCubit() : SimpleCallbackEditorActionCubit(nullptr, kId) {}
};

struct ImageAnnotationEditorTexts {
  QString tryAgain = "Try again";
  QString brightnessAndContrast = "Brightness and contrast";
};

// The rectangle of figure data that has one; none otherwise.
std::optional<QRectF> figureDataRect(const Figure& figure);

class ImageAnnotationEditor : public QWidget {
 public:
  struct Config {
    NetworkImageInputMedia inputMedia;
    ostrel_common::MissingContentWatermarkIdentityPolicy missingIdentityPolicy =
        ostrel_common::MissingContentWatermarkIdentityPolicy::notEnforced;
    std::function<void(std::optional<NetworkImageInputMediaInfo>)> onImageLoaded;
    std::vector<Value<Figure>> nonEditableFigures;
    std::vector<Value<Figure>> figures;
    std::vector<EditorActionConfig> editorActionConfigs;
    EditorConfig editorConfig;
    AnnotationEditorTheme theme = buildCommonAnnotationEditorTheme();
    DefaultHandleActionToPresentationMapper presentationMapper;
    std::optional<EditorCubitLifecycleCallbacks<>> lifecycleCallbacks;
    // Builds the host's toolbars and panels from the final list of action configurations.
    std::function<QWidget*(const std::vector<EditorActionConfig>&)> interfaceBuilder;
    // Arranges the common layer and the host interface; none stacks them, the common layer below.
    std::function<QWidget*(QWidget* commonLayer, QWidget* hostInterface)> layoutBuilder;
    Value<Figure> figureToEditFirst;
    FigureTools figureTools;
    std::vector<std::shared_ptr<NonFigureToolCubit>> nonFigureTools;
    bool keyListenerPriority = false;
    ImageFetcher fetcher;
    // The display adjustments of an enclosing view, if it has them; otherwise the editor's own.
    std::shared_ptr<ostrel_common::ImageColorTransformationCubit> colors;
    ImageAnnotationEditorTexts texts;
  };

  explicit ImageAnnotationEditor(Config config, QWidget* parent = nullptr);
  ~ImageAnnotationEditor() override;

  enum class LoadState { loading, ready, error };
  LoadState loadState() const { return loadState_; }
  // Loads the image again (the failure view's "Try again").
  void reload();

  CommonEditorCubit* editor() const { return editor_.get(); }
  const std::shared_ptr<board::BoardBloc>& board() const { return board_; }
  // The board's view once the image is shown.
  board::Board* boardView() const;
  const std::shared_ptr<ostrel_common::ImageColorTransformationCubit>& colors() const { return colors_; }
  const std::shared_ptr<TransformImageColorsEditorActionCubit>& transformColorsAction() const {
    return transformColors_;
  }
  // The host's action configurations with the built-in one appended unless the host has it.
  std::vector<EditorActionConfig> editorActionConfigs() const;
  // The board's current view; throws std::logic_error before the board exists or is ready.
  board::BoardTransformation boardTransformation() const;
  // Hands a key to the editor; false (ignored) before the editor exists.
  bool handleKey(const QKeyEvent& event);

 private:
  struct Private;
  void showLoading();
  void showFailure();
  void onImage(const QImage& image);
  void setUp(const QImage& image);

  Config config_;
  std::shared_ptr<ostrel_common::ImageColorTransformationCubit> colors_;
  using TransformColorsProvider = SimpleCallbackEditorActionCubitProvider<TransformImageColorsEditorActionCubit>;
  std::unique_ptr<TransformColorsProvider> transformColorsProvider_;
  std::shared_ptr<TransformImageColorsEditorActionCubit> transformColors_;
  std::shared_ptr<board::BoardBloc> board_;
  std::shared_ptr<CommonEditorCubit> editor_;
  LoadState loadState_ = LoadState::loading;
  int loadGeneration_ = 0;
  std::unique_ptr<Private> d_;
};

}  // namespace annotation_editor
