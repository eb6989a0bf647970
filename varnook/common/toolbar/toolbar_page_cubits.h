#pragma once
// Small page-owned toolbar state holders: the export menu's dataset or slice, and the board-tree
// direction of the project builder.
#include <optional>
#include <string>

#include "ostrel_api/generated/models_01.h"
#include "ostrel_api/generated/models_08.h"
#include "platform/state/cubit.h"

namespace varnook {

struct ToolbarExportButtonState {
  std::optional<ostrel_api::Dataset> dataset;
  std::optional<ostrel_api::Slice> slice;
  std::optional<std::string> projectId;  // the project the page was opened from
  // Export needs a loaded dataset or slice.
  bool canExport() const { return dataset.has_value() || slice.has_value(); }
  bool operator==(const ToolbarExportButtonState&) const = default;
};

class ToolbarExportButtonCubit : public platform::Cubit<ToolbarExportButtonState> {
 public:
  explicit ToolbarExportButtonCubit(ToolbarExportButtonState initial = {}) : Cubit(std::move(initial)) {}
  void onDatasetObtained(ostrel_api::Dataset dataset) {
    emit(ToolbarExportButtonState{std::move(dataset), std::nullopt, state().projectId});
  }
  void onSliceObtained(ostrel_api::Slice slice, std::optional<std::string> projectId) {
    emit(ToolbarExportButtonState{std::nullopt, std::move(slice), std::move(projectId)});
  }
};

enum class ToolbarOptionsButtonBoardTreeDirection { horizontal };

struct ToolbarOptionsButtonState {
  std::optional<ToolbarOptionsButtonBoardTreeDirection> direction;
  bool operator==(const ToolbarOptionsButtonState&) const = default;
};

class ToolbarOptionsButtonCubit : public platform::Cubit<ToolbarOptionsButtonState> {
 public:
  explicit ToolbarOptionsButtonCubit(ToolbarOptionsButtonState initial = {}) : Cubit(initial) {}
};

}  // namespace varnook
