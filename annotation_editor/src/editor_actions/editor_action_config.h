#pragma once
// How a host shows one editor action: the action and the builder of its element. The elements
// view registers each builder under the id of the action's state.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/editor/view/presentations/editor_layout_element.h"
#include "annotation_editor/src/editor_actions/editor_action_cubit.h"

namespace annotation_editor {

struct EditorActionConfig {
  std::shared_ptr<EditorActionCubit> cubit;
  std::function<Value<EditorLayoutElement>(const Value<EditorActionCubitState>&)> builder;
};

// The builders keyed by the id each action's state has now, in configuration order.
inline std::vector<std::pair<std::string, std::function<Value<EditorLayoutElement>(const Value<EditorActionCubitState>&)>>>
editorActionBuilders(const std::vector<EditorActionConfig>& configs) {
  std::vector<std::pair<std::string, std::function<Value<EditorLayoutElement>(const Value<EditorActionCubitState>&)>>>
      builders;
  for (const auto& config : configs) builders.emplace_back(config.cubit->state()->id(), config.builder);
  return builders;
}

// The state of an action as its concrete class; throws std::logic_error for another class.
template <typename S>
const S& stateAs(const Value<EditorActionCubitState>& state) {
  const auto* typed = state.as<S>();
  if (!typed) throw std::logic_error("Unexpected editor action state: " + state->describe());
  return *typed;
}

}  // namespace annotation_editor
