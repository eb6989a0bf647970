#include "annotation_editor/src/editor/widgets/editor_to_board_components_mapper.h"

#include <QVBoxLayout>
#include <stdexcept>

#include "annotation_editor/src/editor/widgets/board_components/segmentation_board_components.h"

namespace annotation_editor {

board::BoardComponents EditorToBoardComponentsMapping::currentComponents(const board::BoardBloc& bloc) {
  if (const auto* ready = std::get_if<board::BoardReady>(&bloc.state())) return ready->components;
  return bloc.initialComponents();
}

board::BoardComponents EditorToBoardComponentsMapping::editorComponents(
    const EditorCanvasContent& content, const Value<CoordinatesProcessor>& processor, const AnnotationEditorTheme& theme,
    const DefaultHandleActionToPresentationMapper& presentationMapper) {
  const NonSelectedStateCorrections& corrections = content.nonSelectedStateCorrections;
  const NonSelectedStateCorrections neutral;
  const auto& selected = content.selectedFigure;
  board::BoardComponents out;

  for (const auto& figure : content.nonEditableFigures) {
    if (ignoresNonSelectedStateCorrections(*figure)) {
      out.push_back(FigureBoardComponentsFactory::get(figure, processor, neutral, false));
    } else if (corrections.isFigureTypeVisible(figure->figureType())) {
      out.push_back(FigureBoardComponentsFactory::get(figure, processor, corrections, false));
    }
  }

  std::vector<Value<Figure>> editable;
  for (const auto& figure : content.figures) {
    if ((selected && figure->uid() == selected->uid()) || corrections.isFigureTypeVisible(figure->figureType())) {
      editable.push_back(figure);
    }
  }
  if (selected) editable.push_back(selected);
  editable.insert(editable.end(), content.helperFigures.begin(), content.helperFigures.end());
  for (const auto& figure : editable) {
    if (selected && figure->uid() == selected->uid()) {
      out.push_back(FigureBoardComponentsFactory::get(figure, processor, neutral, false));
    } else {
      out.push_back(FigureBoardComponentsFactory::get(figure, processor, corrections, true));
    }
  }

  for (const auto& figure : content.overlayFigures) {
    out.push_back(FigureBoardComponentsFactory::get(figure, processor, neutral, false));
  }

  std::vector<Value<Handle>> withActions;
  for (const auto& handle : content.handles) {
    out.push_back(HandleBoardComponentsFactory::get(handle, processor, theme));
    const auto* vertex = handle.as<DefaultHandle>();
    if (vertex && vertex->selected() && !vertex->actions().empty()) withActions.push_back(handle);
  }
  for (const auto& handle : withActions) {
    out.push_back(std::make_shared<HandleActionsBoardComponent>(theme, handle, presentationMapper,
                                                                handle.as<DefaultHandle>()->position()));
  }
  for (const auto& component : out) {
    if (!dynamic_cast<const EditorBoardComponent*>(component.get())) {
      const board::BoardComponent& offending = *component;
      throw std::logic_error("Board Component must implement EditorBoardComponent. Component: " +
                             std::string(typeid(offending).name()));
    }
  }
  return out;
}

board::BoardComponents EditorToBoardComponentsMapping::setComponents(
    const board::BoardComponents& current, const EditorCanvasContent& content,
    const Value<CoordinatesProcessor>& processor, const AnnotationEditorTheme& theme,
    const DefaultHandleActionToPresentationMapper& presentationMapper) {
  board::BoardComponents next;
  for (const auto& component : current) {
    if (!dynamic_cast<const EditorBoardComponent*>(component.get())) next.push_back(component);
  }
  auto made = editorComponents(content, processor, theme, presentationMapper);
  next.insert(next.end(), made.begin(), made.end());
  return next;
}

HandlesDeselectionDetector::HandlesDeselectionDetector(board::Board& board, std::function<void()> callback)
    : board_(&board), callback_(std::move(callback)), last_(board::readyTransformation(board.bloc().state())) {
  board.setOnUnclaimedTap([this] { callback_(); });
  subscription_ = board.bloc().listen([this](const board::BoardState& state) {
    auto next = board::readyTransformation(state);
    if (next == last_) return;
    last_ = std::move(next);
    callback_();
  });
}

HandlesDeselectionDetector::~HandlesDeselectionDetector() {
  if (board_) board_->setOnUnclaimedTap({});
}

EditorToBoardComponentsMapper::EditorToBoardComponentsMapper(EditorCubit& editor, AnnotationEditorTheme theme,
                                                             std::shared_ptr<board::BoardBloc> bloc,
                                                             Value<CoordinatesProcessor> processor,
                                                             DefaultHandleActionToPresentationMapper presentationMapper,
                                                             QWidget* parent)
    : QWidget(parent),
      theme_(theme),
      bloc_(std::move(bloc)),
      processor_(std::move(processor)),
      presentationMapper_(presentationMapper) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  board_ = board::Board::fromBloc(bloc_, Qt::ArrowCursor, board::WrapInitialComponentsViewport{1.0}, this);
  layout->addWidget(board_);
  contentView_ = std::make_unique<EditorCanvasContentView>(editor, [this](const EditorCanvasContent& content) {
    bloc_->add(board::BoardUpdated{EditorToBoardComponentsMapping::setComponents(
                                       EditorToBoardComponentsMapping::currentComponents(*bloc_), content, processor_,
                                       theme_, presentationMapper_),
                                   std::nullopt});
  });
}

}  // namespace annotation_editor
