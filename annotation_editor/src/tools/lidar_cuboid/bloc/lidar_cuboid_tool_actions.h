#pragma once
// Commands of the cuboid tool, as its states offer them to the toolbar, the selected-cuboid bar
// and the common controls.
#include <QUuid>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/common/models/tool_action.h"
#include "annotation_editor/src/tools/lidar_cuboid/bloc/lidar_cuboid_changes.h"

namespace annotation_editor {

// How a lidar tool action is drawn: on (the current mode), off, or greyed out.
enum class LidarToolActionStatus { activated, notActivated, unavailable };

struct LidarToolActionStatusFields {
  LidarToolActionStatus status = LidarToolActionStatus::notActivated;
  friend bool operator==(const LidarToolActionStatusFields&, const LidarToolActionStatusFields&) = default;
};

// An action whose only field is its status.
class LidarToolActionWithStatus : public ToolActionWithFields<LidarToolActionStatusFields> {
 public:
  explicit LidarToolActionWithStatus(LidarToolActionStatus status) : ToolActionWithFields({status}) {}
  LidarToolActionStatus status() const { return fields().status; }
};

// Undo and redo in the tool's own history.
class LidarToolActionUndo : public LidarToolActionWithStatus {
 public:
  using LidarToolActionWithStatus::LidarToolActionWithStatus;
};
class LidarToolActionRedo : public LidarToolActionWithStatus {
 public:
  using LidarToolActionWithStatus::LidarToolActionWithStatus;
};

class RemoveCuboidFromFrameLidarCuboidToolAction : public LidarToolActionWithStatus {
 public:
  using LidarToolActionWithStatus::LidarToolActionWithStatus;
};
class SwitchToRotationLidarCuboidToolAction : public LidarToolActionWithStatus {
 public:
  using LidarToolActionWithStatus::LidarToolActionWithStatus;
};
class SwitchToChangingPositionLidarCuboidToolAction : public LidarToolActionWithStatus {
 public:
  using LidarToolActionWithStatus::LidarToolActionWithStatus;
};
class SwitchToFaceMovementLidarCuboidToolAction : public LidarToolActionWithStatus {
 public:
  using LidarToolActionWithStatus::LidarToolActionWithStatus;
};

// Picks the track's category among the offered ones.
class ChangeCategoryLidarCuboidToolAction : public ToolActionWithOptions<AnnotationObject> {
 public:
  explicit ChangeCategoryLidarCuboidToolAction(std::vector<AnnotationObject> objects) : objects_(std::move(objects)) {}
  std::vector<AnnotationObject> options() const override { return objects_; }
  std::string optionKey(const AnnotationObject& object) const override { return object.objectName; }

 private:
  std::vector<AnnotationObject> objects_;
};

enum class CloneCuboidToolActionOption { entireTrack, currentFrame };

class CloneTrackCuboidToolAction : public ToolActionWithOptions<CloneCuboidToolActionOption> {
 public:
  CloneTrackCuboidToolAction(bool isEnabled, std::vector<CloneCuboidToolActionOption> options)
      : isEnabled_(isEnabled), options_(std::move(options)) {}
  bool isEnabled() const { return isEnabled_; }
  std::vector<CloneCuboidToolActionOption> options() const override { return options_; }
  std::string optionKey(const CloneCuboidToolActionOption& option) const override {
    return option == CloneCuboidToolActionOption::entireTrack ? "entireTrack" : "currentFrame";
  }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return ToolActionWithOptions::sameFields(other) && isEnabled_ == sameClass<CloneTrackCuboidToolAction>(other).isEnabled_;
  }

 private:
  bool isEnabled_;
  std::vector<CloneCuboidToolActionOption> options_;
};

// An action the user confirms in a dialog first.
class ConfirmedCuboidToolAction : public ToolActionWithConfirmation {
 public:
  ConfirmedCuboidToolAction(std::string title, std::string message)
      : title_(std::move(title)), message_(std::move(message)) {}
  std::string confirmationTitle() const override { return title_; }
  std::string confirmationText() const override { return message_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<ConfirmedCuboidToolAction>(other);
    return title_ == o.title_ && message_ == o.message_;
  }

 private:
  std::string title_;
  std::string message_;
};

class DeleteTrackLidarCuboidToolAction : public ConfirmedCuboidToolAction {
 public:
  DeleteTrackLidarCuboidToolAction()
      : ConfirmedCuboidToolAction("Delete this entire track?", "This removes the object from every frame.") {}
};

class ConvertToKeyFrameTrackCuboidToolAction : public ConfirmedCuboidToolAction {
 public:
  explicit ConvertToKeyFrameTrackCuboidToolAction(std::int64_t frameCount)
      : ConfirmedCuboidToolAction("Switch to key-frame editing?",
                                  "All current cuboids will stay in place. You can then let Ostrel position selected "
                                  "frames. You can undo this change while editing."),
        frameCount_(frameCount) {}
  std::int64_t frameCount() const { return frameCount_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return ConfirmedCuboidToolAction::sameFields(other) &&
           frameCount_ == sameClass<ConvertToKeyFrameTrackCuboidToolAction>(other).frameCount_;
  }

 private:
  std::int64_t frameCount_;
};

// Interpolation of the active cuboid into neighbouring frames (tracks not edited by key frames).
class CopyToAllPreviousFramesToolAction : public ToolAction {};
class CopyToPreviousFrameToolAction : public ToolAction {};
class CopyToNextFrameToolAction : public ToolAction {};
class CopyToAllNextFramesToolAction : public ToolAction {};

class AlignWithGroundCuboidToolAction : public ToolActionWithConfigBase {};
struct AlignFromOtherFields {
  bool isActive = false;
  friend bool operator==(const AlignFromOtherFields&, const AlignFromOtherFields&) = default;
};
// Takes the ground alignment, or the height, from another cuboid the user clicks.
class AlignWithGroundFromOtherCuboidToolAction : public ToolActionWithFields<AlignFromOtherFields> {
 public:
  explicit AlignWithGroundFromOtherCuboidToolAction(bool isActive = false) : ToolActionWithFields({isActive}) {}
};
class AlignWithZFromOtherCuboidToolAction : public ToolAction {};

struct SizeLockFields {
  bool isLocked = false;
  friend bool operator==(const SizeLockFields&, const SizeLockFields&) = default;
};
class ToggleSizeLockCuboidToolAction : public ToolActionWithFields<SizeLockFields> {
 public:
  explicit ToggleSizeLockCuboidToolAction(bool isLocked) : ToolActionWithFields({isLocked}) {}
};

struct CuboidDimensionsFields {
  double dx = 0, dy = 0, dz = 0;
  friend bool operator==(const CuboidDimensionsFields&, const CuboidDimensionsFields&) = default;
};
// Opens the dimensions popup with the active cuboid's size.
class EditCuboidDimensionsToolAction : public ToolActionWithFields<CuboidDimensionsFields, ToolActionWithConfigBase> {
 public:
  EditCuboidDimensionsToolAction(double dx, double dy, double dz) : ToolActionWithFields({dx, dy, dz}) {}
};

struct TrackingUidFields {
  std::optional<QUuid> trackingUid;
  friend bool operator==(const TrackingUidFields&, const TrackingUidFields&) = default;
};
// Opens the tracking-uid popup with the track's tracking uid.
class EditCuboidTrackingUidToolAction : public ToolActionWithFields<TrackingUidFields, ToolActionWithConfigBase> {
 public:
  explicit EditCuboidTrackingUidToolAction(std::optional<QUuid> trackingUid) : ToolActionWithFields({trackingUid}) {}
};

struct KeyFrameToggleFields {
  bool isKeyFrame = false;
  bool isEnabled = true;
  std::optional<std::string> disabledReason;
  friend bool operator==(const KeyFrameToggleFields&, const KeyFrameToggleFields&) = default;
};
class ToggleKeyFrameCuboidToolAction : public ToolActionWithFields<KeyFrameToggleFields> {
 public:
  using ToolActionWithFields::ToolActionWithFields;
};

enum class CuboidScopeMenuOption { currentFrame, allFrames, specificFrames };

struct ChangeScopeFields {
  CuboidToolChangesScope changesScope;
  std::vector<std::int64_t> trackFrameIndices;
  std::optional<std::string> specifiedFramesText;
  friend bool operator==(const ChangeScopeFields&, const ChangeScopeFields&) = default;
};
// Chooses which frames a move or rotation reaches. The frame-scope popup answers with a
// SpecifiedFramesChangesScope as the chosen option.
class ChangeScopeCuboidToolAction : public ToolActionWithOptions<CuboidScopeMenuOption> {
 public:
  explicit ChangeScopeCuboidToolAction(ChangeScopeFields fields) : fields_(std::move(fields)) {}
  const ChangeScopeFields& fields() const { return fields_; }
  std::vector<CuboidScopeMenuOption> options() const override {
    return {CuboidScopeMenuOption::currentFrame, CuboidScopeMenuOption::allFrames, CuboidScopeMenuOption::specificFrames};
  }
  std::string optionKey(const CuboidScopeMenuOption& option) const override {
    switch (option) {
      case CuboidScopeMenuOption::currentFrame: return "currentFrame";
      case CuboidScopeMenuOption::allFrames: return "allFrames";
      case CuboidScopeMenuOption::specificFrames: return "specificFrames";
    }
    return {};
  }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return ToolActionWithOptions::sameFields(other) && fields_ == sameClass<ChangeScopeCuboidToolAction>(other).fields_;
  }

 private:
  ChangeScopeFields fields_;
};

class UseOtherFrameAsReferenceCuboidToolAction : public ToolAction {};

// The 2D box tool's switch between the drawn box and the refined one.
struct OriginalBoxFields {
  // The unrefined box is shown now.
  bool originalShown = false;
  friend bool operator==(const OriginalBoxFields&, const OriginalBoxFields&) = default;
};
class ToggleOriginalBoxToolAction : public ToolActionWithFields<OriginalBoxFields> {
 public:
  using ToolActionWithFields::ToolActionWithFields;
};

}  // namespace annotation_editor
