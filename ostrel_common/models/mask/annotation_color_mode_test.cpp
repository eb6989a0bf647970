#include "ostrel_common/models/mask/annotation_color_mode.h"

#include <gtest/gtest.h>

namespace ostrel_common {
namespace {

TEST(AnnotationColorModeTest, AddressNamesReadBackExactly) {
  for (AnnotationColorMode mode : kAnnotationColorModes) {
    const auto name = annotationColorModeName(mode);
    if (mode == AnnotationColorMode::byClassification) {
      EXPECT_FALSE(name);
      continue;
    }
    ASSERT_TRUE(name);
    EXPECT_EQ(annotationColorModeFromString(*name), mode);
  }
  for (const char* text : {"Label", "byClassification", "", "CIPV", "object "})
    EXPECT_EQ(annotationColorModeFromString(text), AnnotationColorMode::object) << text;
  EXPECT_EQ(annotationColorModeFromString("cipv"), AnnotationColorMode::cipv);
  EXPECT_EQ(toString(AnnotationColorMode::trafficLightState), "Traffic Light State");
  EXPECT_EQ(toString(AnnotationColorMode::source), "Source");
}

TEST(AnnotationColorModeTest, Selection) {
  AnnotationColorModeSelection byClass{AnnotationColorMode::byClassification, "vehicle_type"};
  EXPECT_EQ(byClass.label(), "vehicle_type");
  EXPECT_EQ(byClass.toString(), "AnnotationColorModeSelection(By classification, vehicle_type)");
  EXPECT_EQ(AnnotationColorModeSelection{AnnotationColorMode::byClassification}.label(), "By classification");
  EXPECT_EQ(AnnotationColorModeSelection{AnnotationColorMode::trackingUid}.toString(),
            "AnnotationColorModeSelection(Tracking UID)");
}

}  // namespace
}  // namespace ostrel_common
