#include <gtest/gtest.h>

#include "annotation_editor/src/editor/view/presentations/editor_layout_element_presentation.h"
#include "annotation_editor/src/editor/view/presentations/extra_info_to_presentation_mapper.h"

namespace annotation_editor {
namespace {

class LocalMessage : public MessageExtraInfo {
 public:
  using MessageExtraInfo::MessageExtraInfo;
};
class UnknownNotice : public ExtraInfo {};

TEST(ExtraInfoToPresentationMapper, MapsEachNoticeClass) {
  const ExtraInfoToPresentationMapper mapper;
  struct Case {
    Value<ExtraInfo> info;
    const std::type_info& expectedClass;
    std::string expectedMessage;
  };
  const std::vector<Case> cases = {
      {makeValue<ExtraInfoSimilarPolygonAlreadyExists>(), typeid(ErrorPresentation), "Polygon must be unique"},
      {makeValue<ExtraInfoCannotResolveOverlaps>(), typeid(ErrorPresentation),
       "Your polygon cannot overlap another polygon"},
      {makeValue<ErrorExtraInfo>("Too few points"), typeid(ErrorPresentation), "Too few points"},
      {makeValue<MessageExtraInfo>("Tap to add a point"), typeid(UserNotePresentation), "Tap to add a point"},
      // A subclass maps like its base.
      {makeValue<LocalMessage>("Hold to pan"), typeid(UserNotePresentation), "Hold to pan"},
  };
  for (const auto& c : cases) {
    const auto presentation = mapper.getPresentation(c.info);
    ASSERT_TRUE(presentation);
    EXPECT_EQ(presentation.type(), std::type_index(c.expectedClass)) << c.expectedMessage;
    EXPECT_FALSE(presentation->elementKey());
    if (const auto* error = presentation.as<ErrorPresentation>()) {
      EXPECT_EQ(error->message(), c.expectedMessage);
    }
    if (const auto* note = presentation.as<UserNotePresentation>()) {
      EXPECT_EQ(note->message(), c.expectedMessage);
    }
  }
}

TEST(ExtraInfoToPresentationMapper, StatusKeepsItsActionsInOrderWithUndoLabels) {
  const Value<ToolAction> first = makeValue<ToolActionGoBack>();
  const Value<ToolAction> second = makeValue<ToolActionRemoveFigure>();
  const auto info = makeValue<StatusExtraInfo>("Merged", "2 polygons", std::optional<std::string>("Check edges"),
                                               std::vector<StatusExtraInfoAction>{{"a", first}, {"b", second}});
  const auto presentation = ExtraInfoToPresentationMapper().getPresentation(info);
  const auto* note = presentation.as<StatusNotePresentation>();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->title(), "Merged");
  EXPECT_EQ(note->message(), "2 polygons");
  EXPECT_EQ(note->notice(), std::optional<std::string>("Check edges"));
  ASSERT_EQ(note->actions().size(), 2u);
  EXPECT_EQ(note->actions()[0].label, "Undo");
  EXPECT_EQ(note->actions()[1].label, "Undo");
  EXPECT_TRUE(note->actions()[0].action.sameObject(first));
  EXPECT_TRUE(note->actions()[1].action.sameObject(second));
}

TEST(ExtraInfoToPresentationMapper, UnknownNoticeFailsNamingIt) {
  const ExtraInfoToPresentationMapper mapper;
  try {
    mapper.getPresentation(makeValue<UnknownNotice>());
    FAIL() << "expected a failure";
  } catch (const UnsupportedOperationError& e) {
    const std::string what = e.what();
    EXPECT_EQ(what.rfind("Extra info not supported: ", 0), 0u) << what;
    EXPECT_NE(what.find("UnknownNotice"), std::string::npos) << what;
  }
  EXPECT_THROW(mapper.getPresentation(Value<ExtraInfo>()), UnsupportedOperationError);
}

TEST(EditorLayoutElementPresentation, EqualityCoversTheListedFieldsOnly) {
  const TextButtonPresentation text("Add", std::nullopt, std::nullopt, /*expanded=*/true, true, "add");
  // `expanded` is not compared; the key, text, colours and enabled flag are.
  EXPECT_EQ(text, TextButtonPresentation("Add", std::nullopt, std::nullopt, false, true, "add"));
  EXPECT_NE(text, TextButtonPresentation("Add", std::nullopt, std::nullopt, true, false, "add"));
  EXPECT_NE(text, TextButtonPresentation("Add", QColor(1, 2, 3), std::nullopt, true, true, "add"));
  EXPECT_NE(text, TextButtonPresentation("Add", std::nullopt, std::nullopt, true, true, "other"));

  // Notes compare their element key only.
  EXPECT_EQ(ErrorPresentation("a"), ErrorPresentation("b"));
  EXPECT_EQ(StatusNotePresentation("t", "m", std::nullopt, {}), StatusNotePresentation("u", "n", "x", {}));
  EXPECT_NE(static_cast<const ValueObject&>(ErrorPresentation("a")),
            static_cast<const ValueObject&>(UserNotePresentation("a")));

  IconButtonFields fields{.icon = 0xF0E2};
  const IconButtonPresentation icon(fields);
  EXPECT_EQ(icon, IconButtonPresentation(fields));
  fields.disabledTooltipInfo = EditorLayoutElementTooltipInfo{"Nothing to undo"};
  EXPECT_NE(icon, IconButtonPresentation(fields));

  // The picker's enabled flag is not compared; its options and selection are.
  const ItemWithOptionsPresentation picker(text, "Mode", true, {{"a", "A"}, {"b", "B"}}, "a");
  EXPECT_EQ(picker, ItemWithOptionsPresentation(text, "Mode", false, {{"a", "A"}, {"b", "B"}}, "a"));
  EXPECT_NE(picker, ItemWithOptionsPresentation(text, "Mode", true, {{"b", "B"}, {"a", "A"}}, "a"));
  EXPECT_NE(picker, ItemWithOptionsPresentation(text, "Mode", true, {{"a", "A"}, {"b", "B"}}, "b"));

  const ItemWithGroupedOptionsPresentation grouped(text, "Class", true, {{"", {{"car", "Car"}}}}, std::nullopt);
  EXPECT_EQ(grouped.categories().size(), 1u);
  EXPECT_NE(grouped, ItemWithGroupedOptionsPresentation(text, "Class", true, {{"Road", {{"car", "Car"}}}},
                                                        std::nullopt));

  const Value<EditorLayoutElementPresentation> item = makeValue<TextButtonPresentation>(text);
  const ItemWithConfirmationPresentation confirm(item, "Delete?", "Cannot be undone", std::nullopt);
  EXPECT_EQ(confirm, ItemWithConfirmationPresentation(makeValue<TextButtonPresentation>(text), "Delete?",
                                                      "Cannot be undone", std::nullopt));
  EXPECT_NE(confirm, ItemWithConfirmationPresentation(item, "Delete?", "Cannot be undone", "Delete"));
}

}  // namespace
}  // namespace annotation_editor
