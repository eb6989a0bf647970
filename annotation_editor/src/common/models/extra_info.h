#pragma once
// Notices a figure tool state shows beside the canvas.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/common/models/tool_action.h"
#include "annotation_editor/src/common/models/value.h"

namespace annotation_editor {

class ExtraInfo : public ValueObject {};

class MessageExtraInfo : public ExtraInfo {
 public:
  explicit MessageExtraInfo(std::string toolNotice) : toolNotice_(std::move(toolNotice)) {}
  const std::string& toolNotice() const { return toolNotice_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return toolNotice_ == sameClass<MessageExtraInfo>(other).toolNotice_;
  }

 private:
  std::string toolNotice_;
};

class ErrorExtraInfo : public ExtraInfo {
 public:
  explicit ErrorExtraInfo(std::string errorMessage) : errorMessage_(std::move(errorMessage)) {}
  const std::string& errorMessage() const { return errorMessage_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return errorMessage_ == sameClass<ErrorExtraInfo>(other).errorMessage_;
  }

 private:
  std::string errorMessage_;
};

// A button of a status note: its label and the tool action it sends.
struct StatusExtraInfoAction {
  std::string label;
  Value<ToolAction> action;
  friend bool operator==(const StatusExtraInfoAction&, const StatusExtraInfoAction&) = default;
};

class StatusExtraInfo : public ExtraInfo {
 public:
  StatusExtraInfo(std::string title, std::string text, std::optional<std::string> notice,
                  std::vector<StatusExtraInfoAction> actions)
      : title_(std::move(title)), text_(std::move(text)), notice_(std::move(notice)), actions_(std::move(actions)) {}
  const std::string& title() const { return title_; }
  const std::string& text() const { return text_; }
  const std::optional<std::string>& notice() const { return notice_; }
  const std::vector<StatusExtraInfoAction>& actions() const { return actions_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<StatusExtraInfo>(other);
    return title_ == o.title_ && text_ == o.text_ && notice_ == o.notice_ && actions_ == o.actions_;
  }

 private:
  std::string title_;
  std::string text_;
  std::optional<std::string> notice_;
  std::vector<StatusExtraInfoAction> actions_;
};

// "Your polygon cannot overlap another polygon"
class ExtraInfoCannotResolveOverlaps : public ExtraInfo {};
// "Polygon must be unique"
class ExtraInfoSimilarPolygonAlreadyExists : public ExtraInfo {};

}  // namespace annotation_editor
