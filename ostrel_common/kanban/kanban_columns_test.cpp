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

SequenceDeliverable deliverable(const std::string& id, std::int64_t order, const std::string& state,
                                const std::string& approval = "") {
  SequenceDeliverable::Fields f;
  f.id = id;
  f.label = "Deliverable " + id;
  f.order = order;
  f.workflowStateId = state;
  f.approvalStateId = approval;
  f.workflowStates = {{"done", "Done", 3}, {"todo", "To do", 1}, {"review_2d", "Review", 2}};
  f.approvalStates = {{"ok", "Approved", 1}};
  return SequenceDeliverable(std::move(f));
}

SequenceMetaWithDatasetInfo withDeliverables(const std::string& slug, std::vector<SequenceDeliverable> ds) {
  auto e = entry("backlog", slug);
  e.deliverableWorkflow = SequenceDeliverableWorkflow("rev", false, std::move(ds));
  return e;
}

TEST(KanbanColumnsTest, DeliverableColumnsAndSwimlanes) {
  QWidget context;
  const auto columns = KanbanBoardColumn::deliverableColumnsFromSequenceMetaList(
      &context,
      {withDeliverables("cars", {deliverable("A", 2, "review_2d")}), withDeliverables("cars", {deliverable("B", 1, "todo")}),
       withDeliverables("cars", {deliverable("A", 2, "gone")})},
      "A");
  ASSERT_EQ(titles(columns), (QStringList{"To do", "Review", "Done"}));
  EXPECT_EQ(columns[1].status->id, "A:review_2d");
  EXPECT_EQ(columns[1].color, SequenceStatus::fromId("review_2d").color(false, true));
  EXPECT_EQ(columns[0].color, SequenceStatus::fromId("unheard_of").color(false, true));
  ASSERT_EQ(columns[1].items.size(), 1u) << "a state without a column and a sequence without A are left out";
  EXPECT_EQ(columns[1].items[0].deliverable->id(), "A");
  EXPECT_TRUE(columns[0].items.empty() && columns[2].items.empty());

  EXPECT_TRUE(createDeliverableWorkflowSwimlanes(&context, {}).empty());
  EXPECT_TRUE(createDatasetWorkflowSwimlanes(&context, {}).empty());
  const auto lanes = createDeliverableWorkflowSwimlanes(
      &context, {withDeliverables("zoo", {deliverable("A", 2, "todo")}),
                 withDeliverables("zoo", {deliverable("B", 1, "todo")}), entry("backlog", "apple")});
  ASSERT_EQ(lanes.size(), 3u);
  EXPECT_EQ(lanes[0].swimlane.id, "acme/zoo:B") << "deliverables by order, datasets by first appearance";
  EXPECT_EQ(lanes[0].swimlane.title, QString::fromUtf8("zoo \u2014 Deliverable B"));
  EXPECT_EQ(lanes[0].totalItemCount(), 1u);
  EXPECT_EQ(lanes[1].swimlane.id, "acme/zoo:A");
  EXPECT_EQ(lanes[2].swimlane.id, "acme/apple");
  EXPECT_EQ(lanes[2].columns.size(), 8u) << "no deliverables: the dataset's workflow board";
}

TEST(KanbanColumnsTest, UnknownApprovalStateStandsForItself) {
  EXPECT_EQ(deliverable("A", 1, "todo", "ok").approvalState().label, "Approved");
  const auto unknown = deliverable("A", 1, "todo", "pending_customer").approvalState();
  EXPECT_EQ(unknown.label, "pending_customer");
  EXPECT_EQ(unknown.order, 1LL << 30);
  EXPECT_FALSE(unknown.isTerminal);
}

}  // namespace
}  // namespace ostrel_common
