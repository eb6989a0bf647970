#include "platform/earcut/earcut.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace platform {

namespace {

struct Node {
  std::uint32_t i;  // vertex position
  double x;
  double y;
  Node* prev = nullptr;
  Node* next = nullptr;
  // Z-order curve value and neighbours in z-order, used on larger shapes to look only at the
  // points near an ear candidate.
  std::int32_t z = 0;
  Node* prevZ = nullptr;
  Node* nextZ = nullptr;
  bool steiner = false;
};

class Earcut {
 public:
  explicit Earcut(std::span<const double> data) : data_(data) {}

  std::vector<std::uint32_t> run(std::span<const std::uint32_t> holes) {
    const std::size_t vertexCount = data_.size() / 2;
    const std::size_t outerEnd = holes.empty() ? vertexCount : holes[0];
    Node* outer = linkedList(0, outerEnd, true);
    if (!outer || outer->next == outer->prev) return {};
    if (!holes.empty()) outer = eliminateHoles(holes, outer);
    if (data_.size() > 80 * 2) {
      // The outer ring's bounding box maps coordinates to 15-bit integers for the z-order hash.
      minX_ = maxX_ = data_[0];
      minY_ = maxY_ = data_[1];
      for (std::size_t i = 1; i < outerEnd; ++i) {
        minX_ = std::min(minX_, data_[2 * i]);
        maxX_ = std::max(maxX_, data_[2 * i]);
        minY_ = std::min(minY_, data_[2 * i + 1]);
        maxY_ = std::max(maxY_, data_[2 * i + 1]);
      }
      const double size = std::max(maxX_ - minX_, maxY_ - minY_);
      invSize_ = size != 0 ? 32767 / size : 0;
    }
    earcutLinked(outer, 0);
    return std::move(triangles_);
  }

 private:
  Node* insertNode(std::uint32_t i, double x, double y, Node* last) {
    Node& p = nodes_.emplace_back(Node{i, x, y});
    if (!last) {
      p.prev = &p;
      p.next = &p;
    } else {
      p.next = last->next;
      p.prev = last;
      last->next->prev = &p;
      last->next = &p;
    }
    return &p;
  }

  static void removeNode(Node* p) {
    p->next->prev = p->prev;
    p->prev->next = p->next;
    if (p->prevZ) p->prevZ->nextZ = p->nextZ;
    if (p->nextZ) p->nextZ->prevZ = p->prevZ;
  }

  std::int32_t zOrder(double x, double y) const {
    auto spread = [](double v) {
      const double clamped = std::clamp(v, 0.0, 32767.0);
      std::uint32_t u = static_cast<std::uint32_t>(clamped);
      u = (u | (u << 8)) & 0x00FF00FFu;
      u = (u | (u << 4)) & 0x0F0F0F0Fu;
      u = (u | (u << 2)) & 0x33333333u;
      u = (u | (u << 1)) & 0x55555555u;
      return u;
    };
    return static_cast<std::int32_t>(spread((x - minX_) * invSize_) | (spread((y - minY_) * invSize_) << 1));
  }

  void indexCurve(Node* start) {
    Node* p = start;
    do {
      if (p->z == 0) p->z = zOrder(p->x, p->y);
      p->prevZ = p->prev;
      p->nextZ = p->next;
      p = p->next;
    } while (p != start);
    p->prevZ->nextZ = nullptr;
    p->prevZ = nullptr;
    sortLinked(p);
  }

  // Merge sort of the z-order list (Simon Tatham's linked-list merge sort).
  static Node* sortLinked(Node* list) {
    int inSize = 1;
    int numMerges;
    do {
      Node* p = list;
      list = nullptr;
      Node* tail = nullptr;
      numMerges = 0;
      while (p) {
        ++numMerges;
        Node* q = p;
        int pSize = 0;
        for (int i = 0; i < inSize; ++i) {
          ++pSize;
          q = q->nextZ;
          if (!q) break;
        }
        int qSize = inSize;
        while (pSize > 0 || (qSize > 0 && q)) {
          Node* e;
          if (pSize != 0 && (qSize == 0 || !q || p->z <= q->z)) {
            e = p;
            p = p->nextZ;
            --pSize;
          } else {
            e = q;
            q = q->nextZ;
            --qSize;
          }
          if (tail) {
            tail->nextZ = e;
          } else {
            list = e;
          }
          e->prevZ = tail;
          tail = e;
        }
        p = q;
      }
      if (tail) tail->nextZ = nullptr;
      inSize *= 2;
    } while (numMerges > 1);
    return list;
  }

  double signedArea(std::size_t start, std::size_t end) const {
    double sum = 0;
    for (std::size_t i = start, j = end - 1; i < end; j = i++) {
      sum += (data_[2 * j] - data_[2 * i]) * (data_[2 * i + 1] + data_[2 * j + 1]);
    }
    return sum;
  }

  // A circular doubly linked list of the ring's vertices, in the wanted winding.
  Node* linkedList(std::size_t start, std::size_t end, bool clockwise) {
    if (end <= start) return nullptr;
    Node* last = nullptr;
    if (clockwise == (signedArea(start, end) > 0)) {
      for (std::size_t i = start; i < end; ++i) last = insertNode(static_cast<std::uint32_t>(i), data_[2 * i], data_[2 * i + 1], last);
    } else {
      for (std::size_t i = end; i-- > start;) last = insertNode(static_cast<std::uint32_t>(i), data_[2 * i], data_[2 * i + 1], last);
    }
    if (last && equals(last, last->next)) {
      removeNode(last);
      last = last->next;
    }
    return last;
  }

  static double area(const Node* p, const Node* q, const Node* r) {
    return (q->y - p->y) * (r->x - q->x) - (q->x - p->x) * (r->y - q->y);
  }
  static bool equals(const Node* a, const Node* b) { return a->x == b->x && a->y == b->y; }

  // Removes duplicate and collinear points.
  static Node* filterPoints(Node* start, Node* end = nullptr) {
    if (!start) return start;
    if (!end) end = start;
    Node* p = start;
    bool again;
    do {
      again = false;
      if (!p->steiner && (equals(p, p->next) || area(p->prev, p, p->next) == 0)) {
        removeNode(p);
        p = end = p->prev;
        if (p == p->next) break;
        again = true;
      } else {
        p = p->next;
      }
    } while (again || p != end);
    return end;
  }

  void addTriangle(const Node* a, const Node* b, const Node* c) {
    triangles_.push_back(a->i);
    triangles_.push_back(b->i);
    triangles_.push_back(c->i);
  }

  void earcutLinked(Node* ear, int pass) {
    if (!ear) return;
    if (pass == 0 && invSize_ != 0) indexCurve(ear);
    Node* stop = ear;
    while (ear->prev != ear->next) {
      Node* prev = ear->prev;
      Node* next = ear->next;
      if (invSize_ != 0 ? isEarHashed(ear) : isEar(ear)) {
        addTriangle(prev, ear, next);
        removeNode(ear);
        ear = next->next;
        stop = next->next;
        continue;
      }
      ear = next;
      if (ear == stop) {
        if (pass == 0) {
          earcutLinked(filterPoints(ear), 1);
        } else if (pass == 1) {
          ear = cureLocalIntersections(filterPoints(ear));
          earcutLinked(ear, 2);
        } else {
          splitEarcut(ear);
        }
        break;
      }
    }
  }

  static bool pointInTriangle(double ax, double ay, double bx, double by, double cx, double cy, double px, double py) {
    return (cx - px) * (ay - py) >= (ax - px) * (cy - py) && (ax - px) * (by - py) >= (bx - px) * (ay - py) &&
           (bx - px) * (cy - py) >= (cx - px) * (by - py);
  }

  static bool isEar(const Node* ear) {
    const Node* a = ear->prev;
    const Node* b = ear;
    const Node* c = ear->next;
    if (area(a, b, c) >= 0) return false;  // reflex: not an ear
    const double x0 = std::min({a->x, b->x, c->x}), y0 = std::min({a->y, b->y, c->y});
    const double x1 = std::max({a->x, b->x, c->x}), y1 = std::max({a->y, b->y, c->y});
    for (const Node* p = c->next; p != a; p = p->next) {
      if (p->x >= x0 && p->x <= x1 && p->y >= y0 && p->y <= y1 &&
          pointInTriangle(a->x, a->y, b->x, b->y, c->x, c->y, p->x, p->y) && area(p->prev, p, p->next) >= 0) {
        return false;
      }
    }
    return true;
  }

  bool isEarHashed(const Node* ear) const {
    const Node* a = ear->prev;
    const Node* b = ear;
    const Node* c = ear->next;
    if (area(a, b, c) >= 0) return false;
    const double x0 = std::min({a->x, b->x, c->x}), y0 = std::min({a->y, b->y, c->y});
    const double x1 = std::max({a->x, b->x, c->x}), y1 = std::max({a->y, b->y, c->y});
    const std::int32_t minZ = zOrder(x0, y0), maxZ = zOrder(x1, y1);
    auto blocks = [&](const Node* p) {
      return p->x >= x0 && p->x <= x1 && p->y >= y0 && p->y <= y1 && p != a && p != c &&
             pointInTriangle(a->x, a->y, b->x, b->y, c->x, c->y, p->x, p->y) && area(p->prev, p, p->next) >= 0;
    };
    const Node* p = ear->prevZ;
    const Node* n = ear->nextZ;
    while (p && p->z >= minZ && n && n->z <= maxZ) {
      if (blocks(p)) return false;
      p = p->prevZ;
      if (blocks(n)) return false;
      n = n->nextZ;
    }
    while (p && p->z >= minZ) {
      if (blocks(p)) return false;
      p = p->prevZ;
    }
    while (n && n->z <= maxZ) {
      if (blocks(n)) return false;
      n = n->nextZ;
    }
    return true;
  }

  static int sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
  static bool onSegment(const Node* p, const Node* q, const Node* r) {
    return q->x <= std::max(p->x, r->x) && q->x >= std::min(p->x, r->x) && q->y <= std::max(p->y, r->y) &&
           q->y >= std::min(p->y, r->y);
  }
  static bool intersects(const Node* p1, const Node* q1, const Node* p2, const Node* q2) {
    const int o1 = sign(area(p1, q1, p2)), o2 = sign(area(p1, q1, q2));
    const int o3 = sign(area(p2, q2, p1)), o4 = sign(area(p2, q2, q1));
    if (o1 != o2 && o3 != o4) return true;
    if (o1 == 0 && onSegment(p1, p2, q1)) return true;
    if (o2 == 0 && onSegment(p1, q2, q1)) return true;
    if (o3 == 0 && onSegment(p2, p1, q2)) return true;
    if (o4 == 0 && onSegment(p2, q1, q2)) return true;
    return false;
  }
  static bool locallyInside(const Node* a, const Node* b) {
    return area(a->prev, a, a->next) < 0 ? area(a, b, a->next) >= 0 && area(a, a->prev, b) >= 0
                                         : area(a, b, a->prev) < 0 || area(a, a->next, b) < 0;
  }
  static bool intersectsPolygon(const Node* a, const Node* b) {
    const Node* p = a;
    do {
      if (p->i != a->i && p->next->i != a->i && p->i != b->i && p->next->i != b->i && intersects(p, p->next, a, b)) {
        return true;
      }
      p = p->next;
    } while (p != a);
    return false;
  }
  static bool middleInside(const Node* a, const Node* b) {
    const Node* p = a;
    bool inside = false;
    const double px = (a->x + b->x) / 2, py = (a->y + b->y) / 2;
    do {
      if (((p->y > py) != (p->next->y > py)) && p->next->y != p->y &&
          (px < (p->next->x - p->x) * (py - p->y) / (p->next->y - p->y) + p->x)) {
        inside = !inside;
      }
      p = p->next;
    } while (p != a);
    return inside;
  }
  static bool isValidDiagonal(const Node* a, const Node* b) {
    return a->next->i != b->i && a->prev->i != b->i && !intersectsPolygon(a, b) &&
           ((locallyInside(a, b) && locallyInside(b, a) && middleInside(a, b) &&
             (area(a->prev, a, b->prev) != 0 || area(a, b->prev, b) != 0)) ||
            (equals(a, b) && area(a->prev, a, a->next) > 0 && area(b->prev, b, b->next) > 0));
  }

  // Joins a and b by a diagonal, splitting the ring in two; returns the new node after b.
  Node* splitPolygon(Node* a, Node* b) {
    Node* a2 = &nodes_.emplace_back(Node{a->i, a->x, a->y});
    Node* b2 = &nodes_.emplace_back(Node{b->i, b->x, b->y});
    Node* an = a->next;
    Node* bp = b->prev;
    a->next = b;
    b->prev = a;
    a2->next = an;
    an->prev = a2;
    b2->next = a2;
    a2->prev = b2;
    bp->next = b2;
    b2->prev = bp;
    return b2;
  }

  Node* cureLocalIntersections(Node* start) {
    Node* p = start;
    do {
      Node* a = p->prev;
      Node* b = p->next->next;
      if (!equals(a, b) && intersects(a, p, p->next, b) && locallyInside(a, b) && locallyInside(b, a)) {
        addTriangle(a, p, b);
        removeNode(p);
        removeNode(p->next);
        p = start = b;
      }
      p = p->next;
    } while (p != start);
    return filterPoints(p);
  }

  void splitEarcut(Node* start) {
    Node* a = start;
    do {
      Node* b = a->next->next;
      while (b != a->prev) {
        if (a->i != b->i && isValidDiagonal(a, b)) {
          Node* c = splitPolygon(a, b);
          a = filterPoints(a, a->next);
          c = filterPoints(c, c->next);
          earcutLinked(a, 0);
          earcutLinked(c, 0);
          return;
        }
        b = b->next;
      }
      a = a->next;
    } while (a != start);
  }

  static Node* getLeftmost(Node* start) {
    Node* p = start;
    Node* leftmost = start;
    do {
      if (p->x < leftmost->x || (p->x == leftmost->x && p->y < leftmost->y)) leftmost = p;
      p = p->next;
    } while (p != start);
    return leftmost;
  }

  static bool sectorContainsSector(const Node* m, const Node* p) {
    return area(m->prev, m, p->prev) < 0 && area(p->next, m, m->next) < 0;
  }

  // The outer-ring vertex that the hole's leftmost vertex can be joined to.
  static Node* findHoleBridge(Node* hole, Node* outer) {
    Node* p = outer;
    const double hx = hole->x, hy = hole->y;
    double qx = -std::numeric_limits<double>::infinity();
    Node* m = nullptr;
    do {
      if (hy <= p->y && hy >= p->next->y && p->next->y != p->y) {
        const double x = p->x + (hy - p->y) * (p->next->x - p->x) / (p->next->y - p->y);
        if (x <= hx && x > qx) {
          qx = x;
          m = p->x < p->next->x ? p : p->next;
          if (x == hx) return m;
        }
      }
      p = p->next;
    } while (p != outer);
    if (!m) return nullptr;
    Node* stop = m;
    const double mx = m->x, my = m->y;
    double tanMin = std::numeric_limits<double>::infinity();
    p = m;
    do {
      if (hx >= p->x && p->x >= mx && hx != p->x &&
          pointInTriangle(hy < my ? hx : qx, hy, mx, my, hy < my ? qx : hx, hy, p->x, p->y)) {
        const double tan = std::fabs(hy - p->y) / (hx - p->x);
        if (locallyInside(p, hole) &&
            (tan < tanMin || (tan == tanMin && (p->x > m->x || (p->x == m->x && sectorContainsSector(m, p)))))) {
          m = p;
          tanMin = tan;
        }
      }
      p = p->next;
    } while (p != stop);
    return m;
  }

  Node* eliminateHole(Node* hole, Node* outer) {
    Node* bridge = findHoleBridge(hole, outer);
    if (!bridge) return outer;
    Node* bridgeReverse = splitPolygon(bridge, hole);
    filterPoints(bridgeReverse, bridgeReverse->next);
    return filterPoints(bridge, bridge->next);
  }

  Node* eliminateHoles(std::span<const std::uint32_t> holes, Node* outer) {
    std::vector<Node*> queue;
    const std::size_t vertexCount = data_.size() / 2;
    for (std::size_t h = 0; h < holes.size(); ++h) {
      const std::size_t start = holes[h];
      const std::size_t end = h + 1 < holes.size() ? holes[h + 1] : vertexCount;
      Node* list = linkedList(start, end, false);
      if (!list) continue;
      if (list == list->next) list->steiner = true;
      queue.push_back(getLeftmost(list));
    }
    std::stable_sort(queue.begin(), queue.end(), [](const Node* a, const Node* b) { return a->x < b->x; });
    for (Node* hole : queue) outer = eliminateHole(hole, outer);
    return outer;
  }

  std::span<const double> data_;
  double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
  double invSize_ = 0;  // 0: shapes small enough to check every point
  std::deque<Node> nodes_;  // stable addresses for the linked lists
  std::vector<std::uint32_t> triangles_;
};

}  // namespace

std::vector<std::uint32_t> earcut(std::span<const double> coordinates, std::span<const std::uint32_t> holeStarts) {
  if (coordinates.size() % 2 != 0 || coordinates.size() / 2 > std::numeric_limits<std::uint32_t>::max()) return {};
  for (double v : coordinates) {
    if (!std::isfinite(v)) return {};
  }
  const std::size_t vertexCount = coordinates.size() / 2;
  std::uint32_t previous = 0;
  for (std::uint32_t h : holeStarts) {
    if (h <= previous || h > vertexCount) return {};
    previous = h;
  }
  return Earcut(coordinates).run(holeStarts);
}

}  // namespace platform
