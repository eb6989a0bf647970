#include "ostrel_common/kanban/kanban_columns.h"

#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <map>

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_common {

using ostrel_ui_kit::UIKitColor;

namespace {

constexpr std::int64_t kUnordered = 1LL << 30;

bool isDark(const QWidget* context) {
  const QColor canvas = QColor::fromRgba(UIKitColor::getWebCanvasColor(context));
  return canvas.lightnessF() < 0.5;
}

QRgb columnColor(SequenceKanbanColumn c, const QWidget* w) {
  switch (c) {
    case SequenceKanbanColumn::backlog: return UIKitColor::getBorder2(w);
    case SequenceKanbanColumn::inCalibration: return UIKitColor::getKanbanInCalibrationColor(w);
    case SequenceKanbanColumn::labeling: return UIKitColor::getWarning2(w);
    case SequenceKanbanColumn::inReview: return UIKitColor::getReviewedColor(w);
    case SequenceKanbanColumn::rework: return UIKitColor::getAccent2(w);
    case SequenceKanbanColumn::delivered: return UIKitColor::getBlue2(w);
    case SequenceKanbanColumn::approved: return UIKitColor::getSuccess2(w);
    case SequenceKanbanColumn::blocked: return 0xFFD93636;
  }
  return 0;
}

KanbanBoardItemInfo itemOf(const SequenceMetaWithDatasetInfo& e) {
  return {e.sequenceMeta, e.datasetId, e.datasetName, std::nullopt};
}

// The first deliverable of the entry with the id, if any.
const SequenceDeliverable* deliverableOf(const SequenceMetaWithDatasetInfo& e, const std::string& id) {
  if (!e.deliverableWorkflow) return nullptr;
  for (const auto& d : e.deliverableWorkflow->deliverables()) {
    if (d.id() == id) return &d;
  }
  return nullptr;
}

std::string columnStatusId(const std::string& deliverableId, const std::string& stateId) {
  return deliverableId + ":" + stateId;
}

QString datasetKey(const DatasetId& id) { return QString::fromStdString(id.owner + "/" + id.slug); }

KanbanBoardColumn statusColumn(const SequenceStatus& s, const QWidget* context) {
  return {std::nullopt, s, static_cast<QRgb>(s.color(isDark(context), true)), QString::fromStdString(s.label), {}};
}

}  // namespace

QString title(SequenceKanbanColumn c) {
  static const char* titles[] = {"Backlog", "In calibration", "Labeling", "In review", "Rework", "Delivered", "Approved", "Blocked"};
  return QString::fromLatin1(titles[static_cast<int>(c)]);
}

const std::vector<std::pair<SequenceKanbanColumn, std::vector<std::string>>>& sequenceStatusPerKanbanColumn() {
  static const std::vector<std::pair<SequenceKanbanColumn, std::vector<std::string>>> table = {
      {SequenceKanbanColumn::backlog, {"backlog"}},
      {SequenceKanbanColumn::inCalibration,
       {"re_timesync", "ready_for_calibration", "in_calibration", "calibration_review", "camera_calibration"}},
      {SequenceKanbanColumn::labeling,
       {"ready_for_annotation", "labeling_4d_2d", "labeling_4d", "review_4d", "ready_for_2d", "labeling_2d", "review_2d"}},
      {SequenceKanbanColumn::inReview,
       {"ready_for_ostrel_qc", "final_review", "rework", "qc_audit", "ostrel_qc_passed", "export_in_progress"}},
      {SequenceKanbanColumn::rework, {"rework_requested"}},
      {SequenceKanbanColumn::delivered, {"export_delivered", "customer_review", "export_blocked"}},
      {SequenceKanbanColumn::approved, {"customer_approved"}},
      {SequenceKanbanColumn::blocked, {"blocked_paused", "obsolete"}},
  };
  return table;
}

std::vector<KanbanBoardColumn> KanbanBoardColumn::columnsFromItems(const QWidget* context,
                                                                    const std::vector<KanbanBoardItemInfo>& items) {
  std::vector<KanbanBoardColumn> columns;
  for (const auto& [c, _] : sequenceStatusPerKanbanColumn()) columns.push_back({c, std::nullopt, columnColor(c, context), ostrel_common::title(c), {}});
  for (const auto& item : items) {
    const auto& s = item.sequenceMeta.status;
    KanbanBoardColumn* target = nullptr;
    for (const auto& [c, ids] : sequenceStatusPerKanbanColumn()) {
      if (std::find(ids.begin(), ids.end(), s.id) != ids.end()) {
        target = &columns[static_cast<std::size_t>(c)];
        break;
      }
    }
    if (!target) {
      for (auto& col : columns) {
        if (col.status && col.status->hasSameId(s)) {
          target = &col;
          break;
        }
      }
    }
    if (!target) {
      columns.push_back(statusColumn(s, context));
      target = &columns.back();
    }
    target->items.push_back(item);
  }
  return columns;
}

std::vector<KanbanBoardColumn> KanbanBoardColumn::columnsFromSequenceMetaList(
    const QWidget* context, const std::vector<SequenceMetaWithDatasetInfo>& list) {
  std::vector<KanbanBoardItemInfo> items;
  for (const auto& e : list) items.push_back(itemOf(e));
  return columnsFromItems(context, items);
}

std::vector<KanbanBoardColumn> KanbanBoardColumn::workflowColumnsFromSequenceMetaList(
    const QWidget* context, const std::vector<SequenceMetaWithDatasetInfo>& list) {
  std::optional<SequenceWorkflow> folded;
  for (const auto& e : list) {
    if (!e.workflow || !e.workflow->workflowRevisionUid()) continue;
    folded = folded ? folded->merge(*e.workflow) : *e.workflow;
  }
  if (!folded) return columnsFromSequenceMetaList(context, list);
  std::vector<SequenceStatus> statuses;
  auto known = [&](const std::string& id) {
    return std::any_of(statuses.begin(), statuses.end(), [&](const SequenceStatus& s) { return s.id == id; });
  };
  for (const auto& s : folded->statuses()) {
    if (!known(s.id)) statuses.push_back(s);
  }
  for (const auto& e : list) {
    if (!known(e.sequenceMeta.status.id)) statuses.push_back(e.sequenceMeta.status);
  }
  std::stable_sort(statuses.begin(), statuses.end(), [](const SequenceStatus& a, const SequenceStatus& b) {
    const auto oa = a.order.value_or(kUnordered), ob = b.order.value_or(kUnordered);
    return oa != ob ? oa < ob : a.id < b.id;
  });
  std::vector<KanbanBoardColumn> columns;
  for (const auto& s : statuses) columns.push_back(statusColumn(s, context));
  for (const auto& e : list) {
    for (auto& col : columns) {
      if (col.status->id == e.sequenceMeta.status.id) {
        col.items.push_back(itemOf(e));
        break;
      }
    }
  }
  return columns;
}

std::vector<KanbanBoardColumn> KanbanBoardColumn::deliverableColumnsFromSequenceMetaList(
    const QWidget* context, const std::vector<SequenceMetaWithDatasetInfo>& list, const std::string& deliverableId) {
  std::vector<SequenceDeliverableStateDefinition> states;
  for (const auto& e : list) {
    const auto* d = deliverableOf(e, deliverableId);
    if (!d) continue;
    for (const auto& state : d->fields().workflowStates) {
      const bool seen = std::any_of(states.begin(), states.end(), [&](const auto& s) { return s.id == state.id; });
      if (!seen) states.push_back(state);
    }
  }
  std::stable_sort(states.begin(), states.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
  std::vector<KanbanBoardColumn> columns;
  const bool dark = isDark(context);
  for (const auto& state : states) {
    SequenceStatus status{columnStatusId(deliverableId, state.id), state.label, state.order, state.isTerminal};
    // A state named like a sequence status takes that status's colour.
    const QRgb color = SequenceStatus::fromId(state.id).color(dark, true);
    columns.push_back({std::nullopt, status, color, QString::fromStdString(state.label), {}});
  }
  for (const auto& e : list) {
    const auto* d = deliverableOf(e, deliverableId);
    if (!d) continue;
    const std::string id = columnStatusId(deliverableId, d->fields().workflowStateId);
    for (auto& col : columns) {
      if (col.status->id == id) {
        col.items.push_back({e.sequenceMeta, e.datasetId, e.datasetName, *d});
        break;
      }
    }
  }
  return columns;
}

std::size_t KanbanSwimlaneData::totalItemCount() const {
  std::size_t n = 0;
  for (const auto& c : columns) n += c.items.size();
  return n;
}

QString extractDatasetType(const QString& datasetName) {
  const QString n = datasetName.toLower();
  if (n.contains("tli")) return QStringLiteral("TLI");
  if (n.contains("lane")) return QStringLiteral("Lane");
  if (n.contains("sf")) return QStringLiteral("SF");
  return QStringLiteral("Other");
}

std::vector<KanbanSwimlaneData> createSwimlanesFromSequences(const QWidget* context,
                                                             const std::vector<SequenceMetaWithDatasetInfo>& list,
                                                             KanbanGroupBy groupBy) {
  if (groupBy == KanbanGroupBy::none) {
    return {{{QStringLiteral("all"), QStringLiteral("All sequences")},
             KanbanBoardColumn::columnsFromSequenceMetaList(context, list)}};
  }
  std::map<QString, std::vector<SequenceMetaWithDatasetInfo>> groups;
  for (const auto& e : list) {
    QString key = groupBy == KanbanGroupBy::datasetType ? extractDatasetType(QString::fromStdString(e.datasetName))
                                                        : QString::fromStdString(e.datasetId.owner).trimmed();
    if (key.isEmpty()) key = QStringLiteral("Other");
    groups[key].push_back(e);
  }
  std::vector<QString> keys;
  for (const auto& [k, _] : groups) keys.push_back(k);
  // Plain code-unit order, "Other" last.
  std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
    if ((a == "Other") != (b == "Other")) return b == "Other";
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
  });
  std::vector<KanbanSwimlaneData> out;
  for (const auto& k : keys) out.push_back({{k, k}, KanbanBoardColumn::columnsFromSequenceMetaList(context, groups[k])});
  return out;
}

std::vector<KanbanSwimlaneData> createDatasetWorkflowSwimlanes(const QWidget* context,
                                                               const std::vector<SequenceMetaWithDatasetInfo>& list) {
  std::map<QString, std::vector<SequenceMetaWithDatasetInfo>> groups;
  for (const auto& e : list) {
    groups[datasetKey(e.datasetId)].push_back(e);
  }
  std::vector<QString> keys;
  for (const auto& [k, _] : groups) keys.push_back(k);
  std::stable_sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) {
    const QString na = QString::fromStdString(groups[a].front().datasetName).toLower();
    const QString nb = QString::fromStdString(groups[b].front().datasetName).toLower();
    return na != nb ? na < nb : a < b;
  });
  std::vector<KanbanSwimlaneData> out;
  for (const auto& k : keys) {
    out.push_back({{k, QString::fromStdString(groups[k].front().datasetName)},
                   KanbanBoardColumn::workflowColumnsFromSequenceMetaList(context, groups[k])});
  }
  return out;
}

std::vector<KanbanSwimlaneData> createDeliverableWorkflowSwimlanes(const QWidget* context,
                                                                   const std::vector<SequenceMetaWithDatasetInfo>& list) {
  std::vector<std::pair<QString, std::vector<SequenceMetaWithDatasetInfo>>> groups;
  for (const auto& e : list) {
    const QString key = datasetKey(e.datasetId);
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
    if (it == groups.end()) it = groups.insert(groups.end(), {key, {}});
    it->second.push_back(e);
  }
  std::vector<KanbanSwimlaneData> out;
  for (const auto& [key, entries] : groups) {
    const QString datasetName = QString::fromStdString(entries.front().datasetName);
    std::vector<const SequenceDeliverable*> deliverables;
    for (const auto& e : entries) {
      if (!e.deliverableWorkflow) continue;
      for (const auto& d : e.deliverableWorkflow->deliverables()) {
        const bool seen = std::any_of(deliverables.begin(), deliverables.end(),
                                      [&](const SequenceDeliverable* o) { return o->id() == d.id(); });
        if (!seen) deliverables.push_back(&d);
      }
    }
    std::stable_sort(deliverables.begin(), deliverables.end(),
                     [](const SequenceDeliverable* a, const SequenceDeliverable* b) { return a->order() < b->order(); });
    if (deliverables.empty()) {
      out.push_back({{key, datasetName}, KanbanBoardColumn::workflowColumnsFromSequenceMetaList(context, entries)});
      continue;
    }
    for (const auto* d : deliverables) {
      out.push_back({{key + ":" + QString::fromStdString(d->id()),
                      datasetName + QString::fromUtf8(" \u2014 ") + QString::fromStdString(d->fields().label)},
                     KanbanBoardColumn::deliverableColumnsFromSequenceMetaList(context, entries, d->id())});
    }
  }
  return out;
}

}  // namespace ostrel_common
