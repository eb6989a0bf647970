#include "ostrel_common/models/sequence_status/sequence_status.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include "ostrel_common/models/sequence_status/sequence_file_cache.h"
#include "ostrel_common/models/sequence_status/sequence_meta.h"
#include "ostrel_common/models/sequence_status/sequence_workflow.h"

namespace ostrel_common {
namespace {

SequenceStatus status(std::string id, std::optional<std::int64_t> order) {
  return SequenceStatus{std::move(id), "L", order, false};
}

std::vector<std::string> ids(const std::vector<SequenceStatus>& list) {
  std::vector<std::string> out;
  for (const auto& s : list) out.push_back(s.id);
  return out;
}

TEST(SequenceStatusTest, FromIdUsesGivenThenBuiltInThenDerivedValues) {
  EXPECT_EQ(SequenceStatus::fromId("rework"), (SequenceStatus{"rework", "Rework", 16, false}));
  EXPECT_EQ(SequenceStatus::fromId("rework", {.label = "Redo"}), (SequenceStatus{"rework", "Redo", 16, false}));
  EXPECT_EQ(SequenceStatus::fromId("customer_approved", {.order = 3}),
            (SequenceStatus{"customer_approved", "Customer Approved", 3, true}));
  EXPECT_FALSE(SequenceStatus::fromId("obsolete").isTerminal);
  EXPECT_EQ(SequenceStatus::fromId("backlog").order, 0);
  EXPECT_EQ(SequenceStatus::fromId("obsolete").order, 25);

  const auto custom = SequenceStatus::fromId("ready_for_lidar_qc");
  EXPECT_EQ(custom.label, "Ready For Lidar QC");
  EXPECT_EQ(custom.order, std::nullopt);
  EXPECT_FALSE(custom.isTerminal);
  EXPECT_EQ(SequenceStatus::fromId("custom", {.isTerminal = true}).isTerminal, true);
}

TEST(SequenceStatusTest, HumanizeId) {
  const std::pair<const char*, const char*> cases[] = {
      {"ready_for_lidar_qc", "Ready For Lidar QC"},
      {"pre-2d_check", "Pre 2D Check"},
      {"x_mRNA", "X MRNA"},
      {"  __4D--review  qc ", "4D Review QC"},
      {"   ", "Unknown Status"},
      {"_-_", "Unknown Status"},
      {"", "Unknown Status"},
      {"élan_vital", "Élan Vital"},
  };
  for (const auto& [id, label] : cases) EXPECT_EQ(humanizeSequenceStatusId(id), label) << id;
}

TEST(SequenceStatusTest, BadgeColours) {
  struct Case {
    const char* id;
    bool dark, saturated;
    std::uint32_t argb;
  };
  const Case cases[] = {
      {"unlisted_status", false, false, 0xFFE6E8ED},
      {"backlog", true, false, 0xFF41454D},
      {"export_blocked", false, true, 0xFFD93636},
      {"ready_for_annotation", true, false, 0xFF40A2C7},
      {"ready_for_2d", false, true, 0xFFA422E1},  // purple, unlike the other ready-for statuses
      {"rework_requested", false, false, 0xFFFFECE5},
      {"customer_approved", true, true, 0xFF50CC3D},  // saturated wins over dark
  };
  for (const Case& c : cases) EXPECT_EQ(SequenceStatus::fromId(c.id).color(c.dark, c.saturated), c.argb) << c.id;
  EXPECT_TRUE(SequenceStatus::fromId("rework").hasSameId(SequenceStatus::fromId("rework", {.label = "Redo"})));
}

TEST(SequenceWorkflowTest, SortsLooksUpAndMerges) {
  const SequenceWorkflow w(std::string("r1"), "a", "z", {status("b", 5), status("z", std::nullopt), status("a", 5)});
  EXPECT_EQ(ids(w.statuses()), (std::vector<std::string>{"a", "b", "z"}));
  EXPECT_EQ(w.statusForId("b"), status("b", 5));
  EXPECT_EQ(w.statusForId("rework"), SequenceStatus::fromId("rework"));

  // An order beyond the absent-order rank still sorts after absent ones.
  const SequenceWorkflow big(std::nullopt, "", "", {status("late", (std::int64_t{1} << 30) + 1), status("none", {})});
  EXPECT_EQ(ids(big.statuses()), (std::vector<std::string>{"none", "late"}));

  const SequenceWorkflow other(std::string("r1"), "x", "y", {status("b", 1), status("c", 7)});
  const SequenceWorkflow merged = w.merge(other);
  EXPECT_EQ(ids(merged.statuses()), (std::vector<std::string>{"a", "b", "c", "z"}));
  EXPECT_EQ(merged.statusForId("b").order, 5);  // the first workflow's version wins
  EXPECT_EQ(merged.initialStatus(), "a");
  EXPECT_EQ(merged.workflowRevisionUid(), "r1");

  const SequenceWorkflow otherRevision(std::string("r2"), "x", "y", {status("c", 7)});
  EXPECT_EQ(w.merge(otherRevision), w);
  const SequenceWorkflow noRevision(std::nullopt, "", "", {status("c", 7)});
  EXPECT_EQ(w.merge(noRevision), w);
  EXPECT_EQ(ids(noRevision.merge(big).statuses()), (std::vector<std::string>{"c", "none", "late"}));
}

SequenceDeliverable deliverable(std::string id, std::int64_t order) {
  SequenceDeliverable::Fields f;
  f.id = std::move(id);
  f.order = order;
  f.workflowStates = {{"done", "Done", 2, true, "ok"}, {"open", "Open", 1, false, std::nullopt}};
  return SequenceDeliverable(std::move(f));
}

TEST(SequenceWorkflowTest, DeliverablesAndTheirStatesAreSortedByOrder) {
  const SequenceDeliverableWorkflow w("rev", false, {deliverable("c", 3), deliverable("a", 1), deliverable("b", 2)});
  ASSERT_EQ(w.deliverables().size(), 3u);
  EXPECT_EQ(w.deliverables()[0].id(), "a");
  EXPECT_EQ(w.deliverables()[2].id(), "c");
  EXPECT_EQ(w.deliverables()[0].fields().workflowStates[0].id, "open");
  EXPECT_EQ(w, SequenceDeliverableWorkflow("rev", false, {deliverable("a", 1), deliverable("b", 2), deliverable("c", 3)}));
  EXPECT_FALSE(w == SequenceDeliverableWorkflow("rev", true, {deliverable("a", 1), deliverable("b", 2), deliverable("c", 3)}));
}

TEST(SequenceMetaTest, ExtractNameFromKeyAndEquality) {
  SequenceMeta meta;
  meta.uid = QUuid::createUuid();
  meta.key = "seq/2024/run_7";
  meta.status = SequenceStatus::fromId("backlog");
  meta.numberOfFrames = 10;
  EXPECT_EQ(SequenceMetaExtensions::extractNameFromKey(meta), "run_7");
  meta.key = "run_7";
  EXPECT_EQ(SequenceMetaExtensions::extractNameFromKey(meta), "run_7");
  meta.key = "seq/";
  EXPECT_EQ(SequenceMetaExtensions::extractNameFromKey(meta), "");

  SequenceMeta other = meta;
  EXPECT_EQ(meta, other);
  other.views = {{"front", "cam0"}};
  EXPECT_FALSE(meta == other);
  other = meta;
  other.deliverableWorkflow = SequenceDeliverableWorkflow("r", true, {});
  EXPECT_FALSE(meta == other);

  const SequenceMetaWithDatasetInfo row{meta, "Dataset", {"owner", "slug"}, std::nullopt, std::nullopt};
  SequenceMetaWithDatasetInfo otherRow = row;
  EXPECT_EQ(row, otherRow);
  otherRow.datasetId.slug = "other";
  EXPECT_FALSE(row == otherRow);
}

TEST(SequenceFileCacheTest, StoresNothing) {
  auto cache = SequenceFileCache::instance();
  EXPECT_EQ(cache, SequenceFileCache::instance());
  QCoro::waitFor(cache->write("scope", "key", QByteArray("bytes")));
  EXPECT_EQ(QCoro::waitFor(cache->read("scope", "key")), std::nullopt);
}

}  // namespace
}  // namespace ostrel_common
