#include "varnook/common/board/root_classifications_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "ostrel_api/generated/models.h"

namespace varnook::common {
namespace {

std::vector<std::string> texts(const std::vector<LabelRenderingInfo>& labels) {
  std::vector<std::string> out;
  for (const auto& l : labels) out.push_back(l.text);
  return out;
}

TEST(RootClassificationsView, SortsByCodeUnitsAndKeepsTheSortForEqualLabels) {
  RootClassificationsView view({{"weather: rain", 0xFF336699, nullptr}, {"Scene: city", 0xFFEEEEEE, nullptr},
                                {"area", 0xFF000000, nullptr}},
                               300);
  EXPECT_EQ(texts(view.sortedLabels()), (std::vector<std::string>{"Scene: city", "area", "weather: rain"}));
  const auto* before = view.sortedLabels().data();
  view.setLabels({{"weather: rain", 0xFF336699, nullptr}, {"Scene: city", 0xFFEEEEEE, nullptr}, {"area", 0xFF000000, nullptr}});
  EXPECT_EQ(view.sortedLabels().data(), before) << "an equal label list is not sorted again";
  view.setLabels({});
  EXPECT_TRUE(view.sortedLabels().empty());
  view.resize(view.sizeHint());
  EXPECT_FALSE(view.grab().toImage().isNull());
}

TEST(RootClassificationsView, SplitsAtTheFirstColonAndPicksReadableInk) {
  using Split = RootClassificationsView::SplitLabel;
  EXPECT_EQ(RootClassificationsView::splitLabel(" time : 12:30:01 "), (Split{"time", "12:30:01"}));
  EXPECT_EQ(RootClassificationsView::splitLabel(" sunny "), (Split{"sunny", std::nullopt}));
  EXPECT_EQ(RootClassificationsView::splitLabel("empty:"), (Split{"empty", ""}));
  EXPECT_EQ(RootClassificationsView::chipTextColor(0xFFFFFFFF), qRgba(0, 0, 0, 222));
  EXPECT_EQ(RootClassificationsView::chipTextColor(0xFF202020), qRgba(255, 255, 255, 255));
}

AnnotationPtr classification(std::optional<AnnotationStatus> status, std::optional<std::string> uid) {
  AnnotationFields fields;
  fields.status = status;
  fields.uid = std::move(uid);
  return std::make_shared<const Classification>(std::make_shared<const ClassificationData>("rain", "weather"), fields);
}

TEST(RootClassificationsView, OnlyAcceptedClassificationsWithAUidOfferThePencilToThoseAllowed) {
  const auto accepted = classification(AnnotationStatus::accepted, "c-1");
  RootClassificationsView view({{"weather: rain", 0xFF336699, accepted},
                                {"scene: city", 0xFF336699, classification(AnnotationStatus::pending, "c-2")},
                                {"time: dusk", 0xFF336699, classification(AnnotationStatus::rejected, "c-3")},
                                {"road: wet", 0xFF336699, classification(AnnotationStatus::accepted, std::nullopt)},
                                {"plain", 0xFF336699, nullptr}},
                               600);
  view.resize(view.sizeHint());
  std::vector<AnnotationPtr> edited;
  const auto edit = [&edited](const AnnotationPtr& c) { edited.push_back(c); };

  view.setEditing({false, edit});  // not an administrator nor a reviewer
  EXPECT_TRUE(view.editableChips().empty());
  const double plainWidth = view.sizeHint().width();

  view.setEditing({true, edit});
  const auto chips = view.editableChips();
  ASSERT_EQ(chips.size(), 1u);
  EXPECT_EQ(chips[0].first, "edit-classification-tag-c-1");
  EXPECT_EQ(view.sizeHint().width(), plainWidth);  // the panel keeps its width; the chip grows
  view.show();
  QTest::mouseClick(&view, Qt::LeftButton, {}, chips[0].second.center().toPoint());
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0], accepted);

  // Without an edit action (no item annotations at hand) nobody gets the pencil.
  view.setEditing({true, nullptr});
  EXPECT_TRUE(view.editableChips().empty());
}

TEST(RootClassificationsView, AdministratorsAndReviewersMayEdit) {
  ostrel_api::User admin;
  admin.has_staff_privilege = true;
  ostrel_api::User reviewer;
  reviewer.groups = std::vector<std::string>{"JX-QC-review"};
  ostrel_api::User staffOnly;
  staffOnly.is_staff = true;
  ostrel_api::User other;
  other.groups = std::vector<std::string>{"jx-qc-review"};
  EXPECT_TRUE(RootClassificationsView::mayEditClassifications(&admin));
  EXPECT_TRUE(RootClassificationsView::mayEditClassifications(&reviewer));
  EXPECT_FALSE(RootClassificationsView::mayEditClassifications(&staffOnly));
  EXPECT_FALSE(RootClassificationsView::mayEditClassifications(&other));
  EXPECT_FALSE(RootClassificationsView::mayEditClassifications(nullptr));
}

}  // namespace
}  // namespace varnook::common
