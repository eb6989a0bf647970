#include "annotation_editor/src/editor/view/presentations/figure_creation_button_presentation_mapper.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/testing/test_tools.h"

namespace annotation_editor {
namespace {

using testing::OtherFigure;
using testing::TestFigure;

const QColor kDisabled(10, 20, 30);

TextButtonFigureToolButtonToPresentationMapper textMapper(bool expand) {
  return {{{FigureType(typeid(TestFigure)),
            ToolTextConfiguration{"Add box", {{"cuboid_key_frames", "Add cuboid (key frames)"}}, "cuboid_key_frames"}}},
          kDisabled,
          expand};
}

TEST(TextButtonFigureCreationMapper, BackgroundOnlyForAnIdleTypeThatCanAddNoMore) {
  const auto mapper = textMapper(true);
  struct Case {
    FigureToolState state;
    std::optional<QColor> background;
  };
  for (const auto& c : std::vector<Case>{{FigureToolState::activeTool(), std::nullopt},
                                         {FigureToolState::idle(true), std::nullopt},
                                         {FigureToolState::idle(false), kDisabled}}) {
    const auto presentation = mapper.getPresentation(typeid(TestFigure), c.state);
    const auto* button = presentation.as<TextButtonPresentation>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Add box");
    EXPECT_EQ(button->backgroundColor(), c.background) << c.state.active << c.state.canAddMoreFigures;
    EXPECT_TRUE(button->expanded());
    EXPECT_TRUE(button->enabled());
  }
}

TEST(TextButtonFigureCreationMapper, VariantUsesItsLabelAndExpandFollowsTheFlag) {
  const auto presentation = textMapper(false).getPresentation(
      typeid(TestFigure), FigureToolState::idle(true), FigureCreationVariant{"cuboid_key_frames", "Add cuboid (key frames)"});
  const auto* button = presentation.as<TextButtonPresentation>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "Add cuboid (key frames)");
  EXPECT_FALSE(button->expanded());
}

TEST(FigureCreationMappers, UnsupportedTypesFailAndHiddenHidesAll) {
  const auto expectNotSupported = [](const FigureCreationButtonPresentationMapper& mapper) {
    try {
      mapper.getPresentation(typeid(OtherFigure), FigureToolState::idle(true));
      ADD_FAILURE() << "expected a failure";
    } catch (const std::logic_error& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("Figure not supported: ", 0), 0u) << what;
      EXPECT_NE(what.find("OtherFigure"), std::string::npos) << what;
    }
  };
  expectNotSupported(textMapper(true));
  expectNotSupported(IconButtonFigureToolButtonToPresentationMapper());

  const auto hidden = HiddenFigureCreationButtonPresentationMapper().getPresentation(
      typeid(TestFigure), FigureToolState::activeTool());
  EXPECT_EQ(hidden.type(), std::type_index(typeid(HideItemEditorLayoutElementPresentation)));
}

}  // namespace
}  // namespace annotation_editor
