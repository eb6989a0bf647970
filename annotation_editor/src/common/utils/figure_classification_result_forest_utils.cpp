#include "annotation_editor/src/common/utils/figure_classification_result_forest_utils.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <stdexcept>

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
