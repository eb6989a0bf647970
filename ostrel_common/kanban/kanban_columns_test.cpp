#include "ostrel_common/kanban/kanban_columns.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace ostrel_common {
namespace {

SequenceMetaWithDatasetInfo entry(const std::string& status, const std::string& dataset = "cars",
                                  const std::string& owner = "acme", std::optional<SequenceWorkflow> workflow = {}) {
  SequenceMetaWithDatasetInfo e;
  e.sequenceMeta.status = SequenceStatus::fromId(status);
  e.sequenceMeta.key = status;
  e.datasetName = dataset;
  e.datasetId = {owner, dataset};
  e.workflow = std::move(workflow);
  return e;
}

QStringList titles(const std::vector<KanbanBoardColumn>& columns) {
  QStringList out;
  for (const auto& c : columns) out << c.title;
  return out;
}

TEST(KanbanColumnsTest, FixedColumnsAndFallbacks) {
  QWidget context;
  const auto empty = KanbanBoardColumn::columnsFromSequenceMetaList(&context, {});
  EXPECT_EQ(titles(empty), (QStringList{"Backlog", "In calibration", "Labeling", "In review", "Rework", "Delivered",
                                        "Approved", "Blocked"}));
  EXPECT_EQ(titles(KanbanBoardColumn::workflowColumnsFromSequenceMetaList(&context, {})), titles(empty));

  const auto columns = KanbanBoardColumn::columnsFromSequenceMetaList(
      &context, {entry("rework"), entry("rework_requested"), entry("strange_state"), entry("strange_state")});
  ASSERT_EQ(columns.size(), 9u);
  EXPECT_EQ(columns[3].items.size(), 1u) << "rework is in review";
  EXPECT_EQ(columns[4].items.size(), 1u);
  EXPECT_EQ(columns[8].items.size(), 2u);
  EXPECT_EQ(columns[8].status->id, "strange_state");
}

TEST(KanbanColumnsTest, WorkflowColumnsFollowTheFirstRevision) {
  QWidget context;
  SequenceWorkflow first("rev-1", "a", "c",
                         {SequenceStatus::fromId("a", {.label = "A", .order = 2}),
                          SequenceStatus::fromId("c", {.label = "C"}), SequenceStatus::fromId("b", {.label = "B"})});
  SequenceWorkflow other("rev-2", "x", "x", {SequenceStatus::fromId("x", {.label = "X", .order = 1})});
  const auto columns = KanbanBoardColumn::workflowColumnsFromSequenceMetaList(
      &context, {entry("a", "cars", "acme", first), entry("x", "cars", "acme", other), entry("b")});
  ASSERT_GE(columns.size(), 3u);
  QStringList ids;
  for (const auto& c : columns) ids << QString::fromStdString(c.status->id);
  // "x" comes in only because a sequence is in it; unordered statuses sort by id after ordered ones.
  EXPECT_EQ(ids.first(), "a");
  EXPECT_TRUE(ids.contains("x"));
  EXPECT_LT(ids.indexOf("b"), ids.indexOf("c"));
  std::size_t placed = 0;
  for (const auto& c : columns) placed += c.items.size();
  EXPECT_EQ(placed, 3u);
}

TEST(KanbanColumnsTest, Swimlanes) {
  QWidget context;
  EXPECT_EQ(extractDatasetType("Lane TLI sf"), "TLI");
  EXPECT_EQ(extractDatasetType("city-lane"), "Lane");
  EXPECT_EQ(extractDatasetType("x"), "Other");
  const auto all = createSwimlanesFromSequences(&context, {}, KanbanGroupBy::none);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].swimlane.title, "All sequences");
  EXPECT_TRUE(createSwimlanesFromSequences(&context, {}, KanbanGroupBy::owner).empty());
  const auto byOwner = createSwimlanesFromSequences(
      &context, {entry("backlog", "d", "   "), entry("backlog", "d", "zeta"), entry("backlog", "d", "Alpha")},
      KanbanGroupBy::owner);
  QStringList lanes;
  for (const auto& l : byOwner) lanes << l.swimlane.id;
  EXPECT_EQ(lanes, (QStringList{"Alpha", "zeta", "Other"}));
  EXPECT_EQ(byOwner[2].totalItemCount(), 1u);
  const auto byDataset = createDatasetWorkflowSwimlanes(&context, {entry("backlog", "Zoo", "o"), entry("backlog", "apple", "o")});
  ASSERT_EQ(byDataset.size(), 2u);
  EXPECT_EQ(byDataset[0].swimlane.title, "apple");
}

}  // namespace
}  // namespace ostrel_common
