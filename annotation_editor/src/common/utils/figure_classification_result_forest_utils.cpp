#include "annotation_editor/src/common/utils/figure_classification_result_forest_utils.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

#include "ostrel_common/models/support/uuid_util.h"

namespace annotation_editor {

namespace {

const QUuid& classificationUid(const FigureClassificationResult& r) {
  return r.stationConfig->classificationBy()->classificationByUid;
}

const std::string& classificationName(const FigureClassificationResult& r) {
  return r.stationConfig->classificationBy()->classificationByName;
}

// Keeps the results `keep` answers true for, each copied with its children filtered alike.
ClassificationForest filterTree(const ClassificationForest& forest,
                                const std::function<bool(const FigureClassificationResult&)>& keep) {
  ClassificationForest out;
  for (const auto& r : forest) {
    if (!keep(r)) continue;
    out.push_back(r.copyWith(filterTree(r.childResults, keep)));
  }
  return out;
}

const FigureClassificationResult* findDepthFirst(const ClassificationForest& forest,
                                                 const std::function<bool(const FigureClassificationResult&)>& match) {
  for (const auto& r : forest) {
    if (match(r)) return &r;
    if (const auto* found = findDepthFirst(r.childResults, match)) return found;
  }
  return nullptr;
}

std::string lower(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }

}  // namespace

ClassificationForest FigureClassificationResultForestUtils::mergeForest(const ClassificationForest& base,
                                                                        const ClassificationForest& incoming) {
  ClassificationForest merged = base;
  for (const auto& r : incoming) {
    auto it = std::find_if(merged.begin(), merged.end(), [&](const FigureClassificationResult& b) {
      return classificationUid(b) == classificationUid(r) && b.frameKeyString == r.frameKeyString;
    });
    if (it == merged.end()) {
      merged.push_back(r);
    } else {
      *it = it->copyWith(mergeForest(it->childResults, r.childResults));
    }
  }
  return merged;
}

ClassificationForest FigureClassificationResultForestUtils::removeFrameAnnotations(const ClassificationForest& forest,
                                                                                   const std::string& frameKey) {
  return filterTree(forest, [&](const FigureClassificationResult& r) { return r.frameKeyString != frameKey; });
}

ClassificationForest FigureClassificationResultForestUtils::keepFrameAnnotations(const ClassificationForest& forest,
                                                                                 const std::set<std::string>& frameKeys) {
  ClassificationForest out;
  for (const auto& r : forest) {
    if (r.frameKeyString) {
      if (frameKeys.contains(*r.frameKeyString)) out.push_back(r);
      continue;
    }
    auto children = keepFrameAnnotations(r.childResults, frameKeys);
    if (!children.empty()) out.push_back(r.copyWith(std::move(children)));
  }
  return out;
}

ClassificationForest FigureClassificationResultForestUtils::removeFrameAnnotationsIn(
    const ClassificationForest& forest, const std::set<std::string>& frameKeys) {
  if (frameKeys.empty()) return forest;
  ClassificationForest out;
  for (const auto& r : forest) {
    auto children = removeFrameAnnotationsIn(r.childResults, frameKeys);
    if (r.frameKeyString && frameKeys.contains(*r.frameKeyString)) continue;
    if (!r.frameKeyString && !r.childResults.empty() && children.empty()) continue;
    out.push_back(r.copyWith(std::move(children)));
  }
  return out;
}

ClassificationForest FigureClassificationResultForestUtils::getForFrameOrSequence(const ClassificationForest& forest,
                                                                                  const std::string& frameKey) {
  return filterTree(forest, [&](const FigureClassificationResult& r) {
    switch (r.stationConfig->scope()) {
      case AnnotationScope::sequence: return true;
      case AnnotationScope::frame: return r.frameKeyString == frameKey;
      case AnnotationScope::asset: return false;
    }
    return false;
  });
}

namespace {

bool triggeredBy(const FigureClassificationResult& child, const FigureClassificationLabel& label) {
  const auto& filter = child.stationConfig->upstreamLabelsFilter();
  return filter.empty() || std::any_of(filter.begin(), filter.end(),
                                       [&](const LabelRef& l) { return l->labelUid == label.labelUid; });
}

ClassificationForest triggeredChildren(const ClassificationForest& children, const FigureClassificationLabel& label) {
  ClassificationForest out;
  for (const auto& c : children) {
    if (triggeredBy(c, label)) out.push_back(c);
  }
  return out;
}

// Folds the answer (for frame `key`) into the snapshot of the latest answers seen.
void updateResultTreeWithFrameResults(const std::string& key, const FigureClassificationResult& result,
                                      ClassificationForest& list) {
  const auto scope = result.stationConfig->scope();
  if (scope == AnnotationScope::asset || (scope == AnnotationScope::frame && result.frameKeyString != key)) return;
  auto entry = std::find_if(list.begin(), list.end(), [&](const FigureClassificationResult& e) {
    return classificationUid(e) == classificationUid(result);
  });
  auto children = entry == list.end() ? ClassificationForest{} : triggeredChildren(entry->childResults, *result.label);
  for (const auto& child : result.childResults) updateResultTreeWithFrameResults(key, child, children);
  auto updated = result.copyWith(std::move(children));
  if (entry == list.end()) {
    list.push_back(std::move(updated));
  } else {
    *entry = std::move(updated);
  }
}

// Gives frame `key` the snapshot's answers it lacks.
void applySnapshotToFrame(const std::string& key, ClassificationForest& resultsToUpdate,
                          const ClassificationForest& snapshot) {
  for (const auto& s : snapshot) {
    auto existing = std::find_if(resultsToUpdate.begin(), resultsToUpdate.end(), [&](const FigureClassificationResult& e) {
      return classificationName(e) == classificationName(s) &&
             (e.stationConfig->scope() == AnnotationScope::sequence || e.frameKeyString == key);
    });
    if (existing == resultsToUpdate.end()) {
      ClassificationForest children;
      applySnapshotToFrame(key, children, s.childResults);
      const auto frameKey = s.stationConfig->scope() == AnnotationScope::frame ? std::optional<std::string>(key)
                                                                               : s.frameKeyString;
      resultsToUpdate.push_back(FigureClassificationResult{s.label, std::move(children), frameKey, s.stationConfig});
      continue;
    }
    auto children = existing->childResults;
    applySnapshotToFrame(key, children, triggeredChildren(s.childResults, *existing->label));
    *existing = existing->copyWith(std::move(children));
  }
}

std::string stationKey(const FigureClassificationResult& r) {
  static const char* const names[] = {"sequence", "frame", "asset"};
  return ostrel_common::uuidToText(classificationUid(r)) + "/" + names[static_cast<int>(r.stationConfig->scope())];
}

}  // namespace

ClassificationForest FigureClassificationResultForestUtils::fillBlankValues(
    const ClassificationForest& forest, std::vector<ostrel_common::LidarFrameKey> frames) {
  ClassificationForest resultsToUpdate = forest;
  ClassificationForest snapshot;
  std::stable_sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
  const auto runPass = [&](auto begin, auto end) {
    snapshot.clear();
    for (auto frame = begin; frame != end; ++frame) {
      for (const auto& result : forest) updateResultTreeWithFrameResults(frame->key, result, snapshot);
      applySnapshotToFrame(frame->key, resultsToUpdate, snapshot);
    }
  };
  runPass(frames.begin(), frames.end());
  runPass(frames.rbegin(), frames.rend());
  return resultsToUpdate;
}

ClassificationForest FigureClassificationResultForestUtils::fillBlankValuesForwardFromExistingFrameValues(
    const ClassificationForest& forest, const std::vector<ostrel_common::LidarFrameKey>& frames,
    const std::set<std::string>& frameKeys) {
  if (frameKeys.empty()) return forest;
  std::map<std::string, std::int64_t> indexOf;
  for (const auto& f : frames) indexOf[f.key] = f.index;
  std::set<std::pair<std::string, std::string>> existing;
  std::map<std::string, std::set<std::int64_t>> indicesOfStation;
  const std::function<void(const ClassificationForest&)> registerExisting = [&](const ClassificationForest& level) {
    for (const auto& r : level) {
      if (r.frameKeyString && indexOf.contains(*r.frameKeyString)) {
        existing.emplace(*r.frameKeyString, stationKey(r));
        indicesOfStation[stationKey(r)].insert(indexOf[*r.frameKeyString]);
      }
      registerExisting(r.childResults);
    }
  };
  registerExisting(forest);
  const std::function<ClassificationForest(const ClassificationForest&)> prune = [&](const ClassificationForest& level) {
    ClassificationForest out;
    for (const auto& r : level) {
      if (r.frameKeyString && !existing.contains({*r.frameKeyString, stationKey(r)})) {
        const auto index = indexOf.find(*r.frameKeyString);
        if (index == indexOf.end() || !frameKeys.contains(*r.frameKeyString)) continue;
        const auto& before = indicesOfStation[stationKey(r)];
        if (before.empty() || *before.begin() >= index->second) continue;
      }
      out.push_back(r.copyWith(prune(r.childResults)));
    }
    return out;
  };
  return prune(fillBlankValues(forest, frames));
}

namespace {

ClassificationForest rebuildWithLabel(const std::vector<StationRef>& stations, const ClassificationForest& results,
                                      const FigureClassificationBy& target, const std::optional<std::string>& frameKey,
                                      const LabelRef& label) {
  ClassificationForest out;
  for (const auto& station : stations) {
    const auto& uid = station->classificationBy()->classificationByUid;
    const bool isTarget = uid == target.classificationByUid;
    ClassificationForest existing;
    for (const auto& r : results) {
      if (classificationUid(r) == uid) existing.push_back(r);
    }
    const auto fresh = [&] {
      if (station->scope() == AnnotationScope::asset) throw std::logic_error("Not supported");
      const bool frameScope = station->scope() == AnnotationScope::frame;
      if (frameScope && !frameKey) throw std::invalid_argument("A frame key is needed for a frame-scope classification");
      return FigureClassificationResult{label, {}, frameScope ? frameKey : std::nullopt, station};
    };
    const auto sameLabel = [&](const FigureClassificationResult& r) { return label && *r.label == *label; };
    if (existing.empty()) {
      if (isTarget && label) out.push_back(fresh());
      continue;
    }
    switch (station->scope()) {
      case AnnotationScope::asset:
        throw std::logic_error("Not supported");
      case AnnotationScope::frame: {
        bool hadFrame = false;
        for (const auto& r : existing) {
          if (isTarget && r.frameKeyString == frameKey) {
            hadFrame = true;
            if (!label) continue;
            out.push_back(sameLabel(r) ? r : fresh());
          } else if (!isTarget && (!frameKey || r.frameKeyString == frameKey)) {
            out.push_back(r.copyWith(rebuildWithLabel(station->children(), r.childResults, target, frameKey, label)));
          } else {
            out.push_back(r);
          }
        }
        if (isTarget && !hadFrame && label) out.push_back(fresh());
        break;
      }
      case AnnotationScope::sequence: {
        if (existing.size() > 1) throw std::logic_error("Got a few existing results for sequence scoped station");
        const auto& r = existing.front();
        if (!isTarget) {
          out.push_back(r.copyWith(rebuildWithLabel(station->children(), r.childResults, target, frameKey, label)));
        } else if (label) {
          out.push_back(sameLabel(r) ? r : fresh());
        }
        break;
      }
    }
  }
  return out;
}

}  // namespace

ClassificationForest FigureClassificationResultForestUtils::replaceClassificationLabel(
    const ClassificationForest& forest, const FigureClassificationBy& classificationBy,
    const ostrel_common::ObjectClassificationPipelineConfiguration& configuration,
    const std::optional<std::string>& frameKey, const LabelRef& label) {
  std::vector<StationRef> roots;
  for (const auto& station : configuration.stations) {
    if (auto own = std::dynamic_pointer_cast<const FigureClassificationStationConfig>(station)) roots.push_back(own);
  }
  return rebuildWithLabel(roots, forest, classificationBy, frameKey, label);
}

const FigureClassificationResult* ResultFinder::findResultForClassificationNonRecursive(
    const ClassificationForest& forest, const FigureClassificationStationConfig& station,
    const std::optional<std::string>& frameKey) {
  const bool frameScope = station.scope() == AnnotationScope::frame;
  if (frameScope && !frameKey) throw std::invalid_argument("A frame is needed for a frame-scope station");
  for (const auto& r : forest) {
    if (classificationUid(r) != station.classificationBy()->classificationByUid) continue;
    if (frameScope && r.frameKeyString != frameKey) continue;
    return &r;
  }
  return nullptr;
}

const FigureClassificationResult* TrafficLightStateColorUtils::findClassificationByName(
    const ClassificationForest& forest, const std::string& name) {
  return findDepthFirst(forest, [&](const FigureClassificationResult& r) { return classificationName(r) == name; });
}

const FigureClassificationResult* TrafficLightStateColorUtils::findClassificationByNameIgnoreCase(
    const ClassificationForest& forest, const std::string& name) {
  const auto wanted = lower(name);
  return findDepthFirst(forest,
                        [&](const FigureClassificationResult& r) { return lower(classificationName(r)) == wanted; });
}

QRgb TrafficLightStateColorUtils::getTrafficLightStateColor(const ClassificationForest& forest) {
  const auto* bulb = findClassificationByName(forest, "Bulb state");
  if (!bulb) return grey;
  const auto& l = bulb->label->labelName;
  if (l.starts_with("Red_") || l == "Ramp_Red") return red;
  if (l.starts_with("Yellow_") || l == "Ramp_Yellow") return yellow;
  if (l.starts_with("Green_") || l == "Ramp_Green") return green;
  return grey;
}

}  // namespace annotation_editor
