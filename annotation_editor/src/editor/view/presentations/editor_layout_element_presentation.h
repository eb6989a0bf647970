#pragma once
// What a control beside the canvas shows (icon, text, colours, tooltip, options, confirmation),
// independent of how it is drawn. Equality compares the fields each class lists.
#include <QColor>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/common/models/editor_records.h"
#include "annotation_editor/src/common/models/tool_action.h"
#include "annotation_editor/src/common/models/value.h"

namespace annotation_editor {

struct EditorLayoutElementTooltipInfo {
  std::string tooltipMessage;
  // Opens below the control when set, otherwise above.
  bool preferBelow = false;
  friend bool operator==(const EditorLayoutElementTooltipInfo&, const EditorLayoutElementTooltipInfo&) = default;
};

// A small badge drawn over an icon button.
struct OverlayIconInfo {
  char32_t icon = 0;
  QColor color;
  friend bool operator==(const OverlayIconInfo&, const OverlayIconInfo&) = default;
};

class EditorLayoutElementPresentation : public ValueObject {
 public:
  explicit EditorLayoutElementPresentation(std::optional<std::string> elementKey = std::nullopt)
      : elementKey_(std::move(elementKey)) {}
  // The view key of the drawn control, so that it can be found by it.
  const std::optional<std::string>& elementKey() const { return elementKey_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return elementKey_ == sameClass<EditorLayoutElementPresentation>(other).elementKey_;
  }

 private:
  std::optional<std::string> elementKey_;
};

struct IconButtonFields {
  char32_t icon = 0;  // a glyph of the icon font
  std::optional<QColor> backgroundColor;  // the theme's default when absent
  std::optional<QColor> iconColor;
  std::optional<std::string> text;  // a caption shown with the icon
  std::optional<OverlayIconInfo> overlayIconInfo;
  std::optional<EditorLayoutElementTooltipInfo> tooltipInfo;
  bool enabled = true;
  // Shown instead of tooltipInfo while disabled.
  std::optional<EditorLayoutElementTooltipInfo> disabledTooltipInfo;
  friend bool operator==(const IconButtonFields&, const IconButtonFields&) = default;
};

class IconButtonPresentation : public EditorLayoutElementPresentation {
 public:
  explicit IconButtonPresentation(IconButtonFields fields, std::optional<std::string> elementKey = std::nullopt)
      : EditorLayoutElementPresentation(std::move(elementKey)), fields_(std::move(fields)) {}
  const IconButtonFields& fields() const { return fields_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return EditorLayoutElementPresentation::sameFields(other) &&
           fields_ == sameClass<IconButtonPresentation>(other).fields_;
  }

 private:
  IconButtonFields fields_;
};

class TextButtonPresentation : public EditorLayoutElementPresentation {
 public:
  TextButtonPresentation(std::string text, std::optional<QColor> backgroundColor, std::optional<QColor> textColor,
                         bool expanded, bool enabled, std::optional<std::string> elementKey = std::nullopt)
      : EditorLayoutElementPresentation(std::move(elementKey)),
        text_(std::move(text)),
        backgroundColor_(std::move(backgroundColor)),
        textColor_(std::move(textColor)),
        expanded_(expanded),
        enabled_(enabled) {}
  const std::string& text() const { return text_; }
  const std::optional<QColor>& backgroundColor() const { return backgroundColor_; }
  const std::optional<QColor>& textColor() const { return textColor_; }
  // The hosting row gives the button all the free width.
  bool expanded() const { return expanded_; }
  bool enabled() const { return enabled_; }

 protected:
  // `expanded` is a layout hint and is not compared.
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<TextButtonPresentation>(other);
    return EditorLayoutElementPresentation::sameFields(other) && text_ == o.text_ &&
           backgroundColor_ == o.backgroundColor_ && textColor_ == o.textColor_ && enabled_ == o.enabled_;
  }

 private:
  std::string text_;
  std::optional<QColor> backgroundColor_;
  std::optional<QColor> textColor_;
  bool expanded_;
  bool enabled_;
};

// An ordered map from option value to its label.
using PresentationOptions = std::vector<std::pair<std::string, std::string>>;

struct OptionCategoryPresentation {
  std::string title;  // may be empty
  PresentationOptions options;
  friend bool operator==(const OptionCategoryPresentation&, const OptionCategoryPresentation&) = default;
};

// A button that opens a picker of choices; `title` heads the picker and names the item.
template <typename Choices>
class ItemWithPickerPresentation : public EditorLayoutElementPresentation {
 public:
  ItemWithPickerPresentation(TextButtonPresentation item, std::string title, bool enabled, Choices choices,
                             std::optional<std::string> selectedValue,
                             std::optional<std::string> elementKey = std::nullopt)
      : EditorLayoutElementPresentation(std::move(elementKey)),
        item_(std::move(item)),
        title_(std::move(title)),
        enabled_(enabled),
        choices_(std::move(choices)),
        selectedValue_(std::move(selectedValue)) {}
  const TextButtonPresentation& item() const { return item_; }
  const std::string& title() const { return title_; }
  bool enabled() const { return enabled_; }
  const std::optional<std::string>& selectedValue() const { return selectedValue_; }

 protected:
  const Choices& choices() const { return choices_; }
  // The enabled flag is not compared.
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<ItemWithPickerPresentation>(other);
    return EditorLayoutElementPresentation::sameFields(other) && item_ == o.item_ && title_ == o.title_ &&
           choices_ == o.choices_ && selectedValue_ == o.selectedValue_;
  }

 private:
  TextButtonPresentation item_;
  std::string title_;
  bool enabled_;
  Choices choices_;
  std::optional<std::string> selectedValue_;
};

// The picker opens only when enabled.
class ItemWithOptionsPresentation : public ItemWithPickerPresentation<PresentationOptions> {
 public:
  using ItemWithPickerPresentation::ItemWithPickerPresentation;
  const PresentationOptions& options() const { return choices(); }
};

// The picker opens whatever enabled says.
class ItemWithGroupedOptionsPresentation
    : public ItemWithPickerPresentation<std::vector<OptionCategoryPresentation>> {
 public:
  using ItemWithPickerPresentation::ItemWithPickerPresentation;
  const std::vector<OptionCategoryPresentation>& categories() const { return choices(); }
};

// Pressing the control opens a confirmation dialog; only confirming runs the action.
class ItemWithConfirmationPresentation : public EditorLayoutElementPresentation {
 public:
  ItemWithConfirmationPresentation(Value<EditorLayoutElementPresentation> item, std::string title,
                                   std::string description, std::optional<std::string> confirmLabel,
                                   std::optional<std::string> elementKey = std::nullopt)
      : EditorLayoutElementPresentation(std::move(elementKey)),
        item_(std::move(item)),
        title_(std::move(title)),
        description_(std::move(description)),
        confirmLabel_(std::move(confirmLabel)) {}
  const Value<EditorLayoutElementPresentation>& item() const { return item_; }
  const std::string& title() const { return title_; }
  const std::string& description() const { return description_; }
  // The confirm button reads "Confirm" when absent.
  const std::optional<std::string>& confirmLabel() const { return confirmLabel_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<ItemWithConfirmationPresentation>(other);
    return EditorLayoutElementPresentation::sameFields(other) && item_ == o.item_ && title_ == o.title_ &&
           description_ == o.description_ && confirmLabel_ == o.confirmLabel_;
  }

 private:
  Value<EditorLayoutElementPresentation> item_;
  std::string title_;
  std::string description_;
  std::optional<std::string> confirmLabel_;
};

// The element stays in the lists but nothing is drawn for it.
class HideItemEditorLayoutElementPresentation : public EditorLayoutElementPresentation {};

struct StatusNoteActionPresentation {
  std::string label;
  Value<ToolAction> action;  // sent to the tool when pressed
  friend bool operator==(const StatusNoteActionPresentation&, const StatusNoteActionPresentation&) = default;
};

// The classes below compare their element key only.
class StatusNotePresentation : public EditorLayoutElementPresentation {
 public:
  StatusNotePresentation(std::string title, std::string message, std::optional<std::string> notice,
                         std::vector<StatusNoteActionPresentation> actions)
      : title_(std::move(title)), message_(std::move(message)), notice_(std::move(notice)), actions_(std::move(actions)) {}
  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  const std::optional<std::string>& notice() const { return notice_; }
  const std::vector<StatusNoteActionPresentation>& actions() const { return actions_; }

 private:
  std::string title_;
  std::string message_;
  std::optional<std::string> notice_;
  std::vector<StatusNoteActionPresentation> actions_;
};

class ActivityIndicatorEditorLayoutElementPresentation : public EditorLayoutElementPresentation {
 public:
  explicit ActivityIndicatorEditorLayoutElementPresentation(ActivityIndicatorConfig indicator)
      : indicator_(std::move(indicator)) {}
  const ActivityIndicatorConfig& indicator() const { return indicator_; }

 private:
  ActivityIndicatorConfig indicator_;
};

class ErrorPresentation : public EditorLayoutElementPresentation {
 public:
  explicit ErrorPresentation(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

class UserNotePresentation : public EditorLayoutElementPresentation {
 public:
  explicit UserNotePresentation(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

}  // namespace annotation_editor
