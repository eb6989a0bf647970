#include "annotation_editor/src/editor/utils/pixel_path_builder.h"

#include <cmath>
#include <map>
#include <unordered_map>

namespace annotation_editor {

namespace {

struct RowSpan {
  int dy;
  int minDx;
  int maxDx;
};

// Row spans of a disc of radius r ≥ 1, kept for the life of the process.
const std::vector<RowSpan>& circleRowSpans(int r) {
  static std::map<int, std::vector<RowSpan>> cache;
  auto found = cache.find(r);
  if (found != cache.end()) return found->second;
  std::vector<RowSpan> spans;
  spans.reserve(static_cast<std::size_t>(2 * r + 1));
  for (int dy = -r; dy <= r; ++dy) {
    const int h = static_cast<int>(std::floor(std::sqrt(static_cast<double>(r) * r - static_cast<double>(dy) * dy)));
    spans.push_back({dy, -h, h});
  }
  return cache.emplace(r, std::move(spans)).first->second;
}

class RowRuns {
 public:
  std::vector<PixelRun>& row(int y) {
    auto found = index_.find(y);
    if (found != index_.end()) return rows_[found->second].second;
    index_.emplace(y, rows_.size());
    rows_.emplace_back(y, std::vector<PixelRun>{});
    return rows_.back().second;
  }

  void addRun(int y, int start, int end) {
    if (end < start) return;
    auto& runs = row(y);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      PixelRun& run = runs[i];
      if (end < run.start - 1) {
        runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i), PixelRun{start, end});
        return;
      }
      if (run.end + 1 < start) continue;
      run.start = std::min(start, run.start);
      run.end = std::max(end, run.end);
      std::size_t next = i + 1;
      while (next < runs.size() && runs[next].start <= run.end + 1) {
        run.end = std::max(run.end, runs[next].end);
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(next));
      }
      return;
    }
    runs.push_back({start, end});
  }

  void addPixel(int y, int x) {
    auto& runs = row(y);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      PixelRun& run = runs[i];
      if (run.start <= x && x <= run.end) return;
      if (run.start == x + 1) {
        run.start = x;
        return;
      }
      if (x == run.end + 1) {
        if (i + 1 < runs.size() && runs[i + 1].start == x + 1) {
          run.end = runs[i + 1].end;
          runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i + 1));
        } else {
          run.end = x;
        }
        return;
      }
      if (x < run.start) {
        runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i), PixelRun{x, x});
        return;
      }
    }
    runs.push_back({x, x});
  }

  PixelRowRuns take() { return std::move(rows_); }

 private:
  PixelRowRuns rows_;
  std::unordered_map<int, std::size_t> index_;
};

int roundHalfAway(double v) { return static_cast<int>(std::round(v)); }

}  // namespace

QPainterPath PixelPathBuilder::buildCirclePath(int cx, int cy, int r) {
  QPainterPath path;
  if (r <= 0) {
    path.addRect(cx, cy, 1, 1);
    return path;
  }
  for (const RowSpan& span : circleRowSpans(r)) {
    path.addRect(cx + span.minDx, cy + span.dy, span.maxDx - span.minDx + 1, 1);
  }
  return path;
}

PixelRowRuns PixelPathBuilder::strokeRuns(const std::vector<QPointF>& points, int r) {
  RowRuns rows;
  for (const QPointF& point : points) {
    const int x = roundHalfAway(point.x());
    const int y = roundHalfAway(point.y());
    if (r > 0) {
      for (const RowSpan& span : circleRowSpans(r)) rows.addRun(y + span.dy, x + span.minDx, x + span.maxDx);
    } else {
      rows.addPixel(y, x);
    }
  }
  return rows.take();
}

std::optional<QPainterPath> PixelPathBuilder::buildStrokePath(const std::vector<QPointF>& points, int r) {
  if (points.empty()) return std::nullopt;
  QPainterPath path;
  for (const auto& [y, runs] : strokeRuns(points, r)) {
    for (const PixelRun& run : runs) path.addRect(run.start, y, run.end - run.start + 1, 1);
  }
  return path;
}

}  // namespace annotation_editor
