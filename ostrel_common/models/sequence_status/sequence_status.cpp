#include "ostrel_common/models/sequence_status/sequence_status.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <array>
#include <unordered_map>

namespace ostrel_common {

namespace {

const std::unordered_map<std::string, SequenceStatus>& builtInById() {
  static const auto table = [] {
    struct Row {
      const char* id;
      const char* label;
    };
    static constexpr std::array<Row, 26> rows = {{
        {"backlog", "Backlog"},
        {"re_timesync", "Re-Timesync"},
        {"blocked_paused", "Blocked / Paused"},
        {"ready_for_calibration", "Ready for Calibration"},
        {"in_calibration", "In Calibration"},
        {"calibration_review", "Calibration Review"},
        {"camera_calibration", "Camera Calibration"},
        {"ready_for_annotation", "Ready for Annotation"},
        {"labeling_4d", "Labeling 4D"},
        {"labeling_4d_2d", "Labeling 4D & 2D"},
        {"review_4d", "Review 4D"},
        {"ready_for_2d", "Ready for 2D"},
        {"labeling_2d", "Labeling 2D"},
        {"review_2d", "Review 2D"},
        {"ready_for_ostrel_qc", "Ready for Ostrel QC"},
        {"final_review", "Final Review"},
        {"rework", "Rework"},
        {"qc_audit", "QC Audit"},
        {"ostrel_qc_passed", "Ostrel QC Passed"},
        {"export_in_progress", "Export in Progress"},
        {"export_blocked", "Export Blocked"},
        {"export_delivered", "Export Delivered"},
        {"customer_review", "Customer Review"},
        {"rework_requested", "Rework Requested"},
        {"customer_approved", "Customer Approved"},
        {"obsolete", "Obsolete"},
    }};
    std::unordered_map<std::string, SequenceStatus> map;
    std::int64_t order = 0;
    for (const Row& r : rows) {
      const std::string id = r.id;
      map.emplace(id, SequenceStatus{id, r.label, order++, id == "customer_approved"});
    }
    return map;
  }();
  return table;
}

enum class ColorGroup { grey, red, blue, purple, orange, green };

ColorGroup colorGroup(const std::string& id) {
  static const std::unordered_map<std::string, ColorGroup> groups = {
      {"blocked_paused", ColorGroup::red},
      {"export_blocked", ColorGroup::red},
      {"ready_for_calibration", ColorGroup::blue},
      {"ready_for_annotation", ColorGroup::blue},
      {"ready_for_ostrel_qc", ColorGroup::blue},
      {"in_calibration", ColorGroup::purple},
      {"calibration_review", ColorGroup::purple},
      {"camera_calibration", ColorGroup::purple},
      {"labeling_4d_2d", ColorGroup::purple},
      {"labeling_4d", ColorGroup::purple},
      {"review_4d", ColorGroup::purple},
      {"ready_for_2d", ColorGroup::purple},
      {"labeling_2d", ColorGroup::purple},
      {"review_2d", ColorGroup::purple},
      {"rework", ColorGroup::orange},
      {"rework_requested", ColorGroup::orange},
      {"customer_approved", ColorGroup::green},
  };
  const auto it = groups.find(id);
  return it == groups.end() ? ColorGroup::grey : it->second;
}

}  // namespace

const SequenceStatus* SequenceStatus::builtIn(const std::string& id) {
  const auto& table = builtInById();
  const auto it = table.find(id);
  return it == table.end() ? nullptr : &it->second;
}

SequenceStatus SequenceStatus::fromId(const std::string& id, const FromIdArgs& args) {
  const SequenceStatus* known = builtIn(id);
  if (known && !args.label && !args.order && !args.isTerminal) return *known;
  SequenceStatus s;
  s.id = id;
  s.label = args.label ? *args.label : known ? known->label : humanizeSequenceStatusId(id);
  s.order = args.order ? args.order : known ? known->order : std::nullopt;
  s.isTerminal = args.isTerminal ? *args.isTerminal : known ? known->isTerminal : false;
  return s;
}

std::uint32_t SequenceStatus::color(bool dark, bool saturated) const {
  struct Colors {
    std::uint32_t light, dark, saturated;
  };
  static constexpr Colors table[] = {
      {0xFFE6E8ED, 0xFF41454D, 0xFFB8BABF},  // grey
      {0xFFFFD9D9, 0xFFBC2929, 0xFFD93636},  // red
      {0xFFCBE7EE, 0xFF40A2C7, 0xFF6FC1E0},  // blue
      {0xFFF7E5FF, 0xFF6B238C, 0xFFA422E1},  // purple
      {0xFFFFECE5, 0xFFB24E2D, 0xFFFF5C00},  // orange
      {0xFFD7F7D2, 0xFF227016, 0xFF50CC3D},  // green
  };
  const Colors& c = table[static_cast<int>(colorGroup(id))];
  if (saturated) return c.saturated;
  return dark ? c.dark : c.light;
}

std::string humanizeSequenceStatusId(const std::string& id) {
  static const QRegularExpression separators(QStringLiteral("[_\\-\\s]+"),
                                             QRegularExpression::UseUnicodePropertiesOption);
  const QStringList tokens = QString::fromStdString(id).trimmed().split(separators, Qt::SkipEmptyParts);
  if (tokens.isEmpty()) return "Unknown Status";
  QStringList words;
  for (const QString& token : tokens) {
    const QString lower = token.toLower();
    if (lower == QLatin1String("qc") || lower == QLatin1String("2d") || lower == QLatin1String("4d")) {
      words.push_back(token.toUpper());
    } else {
      words.push_back(token.left(1).toUpper() + token.mid(1));
    }
  }
  return words.join(QLatin1Char(' ')).toStdString();
}

}  // namespace ostrel_common
