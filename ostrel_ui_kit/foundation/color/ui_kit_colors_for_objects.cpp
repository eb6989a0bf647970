#include "ostrel_ui_kit/foundation/color/ui_kit_colors_for_objects.h"

#include <QCryptographicHash>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>

namespace ostrel_ui_kit {
namespace {

struct NamedColor {
  const char* name;
  QRgb color;
};

const NeonColorEntry kNeon[] = {
    {"BrightChartreuse", 0xFFDFFF11},
    {"BrightGreen", 0xFF66FF00},
    {"BrightMagenta", 0xFFFF08E8},
    {"BrightPink", 0xFFFE01B1},
    {"BrightPurple", 0xFFBE03FD},
    {"BrightRed", 0xFFFF000D},
    {"BrightSaffron", 0xFFFFCF09},
    {"BrightScarlet", 0xFFFC0E34},
    {"BrightTeal", 0xFF01F9C6},
    {"ElectricCrimson", 0xFFFF003F},
    {"ElectricCyan", 0xFF0FF0FC},
    {"ElectricFlamingo", 0xFFFC74FD},
    {"ElectricGreen", 0xFF21FC0D},
    {"ElectricIndigo", 0xFF6600FF},
    {"ElectricLime", 0xFFCCFF00},
    {"ElectricOrange", 0xFFFF3503},
    {"ElectricPink", 0xFFFF0490},
    {"ElectricPurple", 0xFFBF00FF},
    {"ElectricRed", 0xFFE60000},
    {"ElectricSheep", 0xFF55FFFF},
    {"ElectricViolet", 0xFF8F00F1},
    {"ElectricYellow", 0xFFFFFC00},
    {"FluorescentGreen", 0xFF08FF08},
    {"FluorescentOrange", 0xFFFFCF00},
    {"FluorescentPink", 0xFFFE1493},
    {"FluorescentRed", 0xFFFF5555},
    {"FluorescentRedOrange", 0xFFFC8427},
    {"FluorescentTurquoise", 0xFF00FDFF},
    {"FluorescentYellow", 0xFFCCFF02},
    {"LightNeonPink", 0xFFFF11FF},
    {"NeonBlue", 0xFF04D9FF},
    {"NeonCarrot", 0xFFFF9933},
    {"NeonFuchsia", 0xFFFE4164},
    {"NeonGreen", 0xFF39FF14},
    {"NeonPink", 0xFFFE019A},
    {"NeonPurple", 0xFFBC13FE},
    {"NeonRed", 0xFFFF073A},
    {"NeonYellow", 0xFFCFFF04},
    {"PinkishRedNeon", 0xFFFF0055},
    {"AcidGreen", 0xFFB0BF1A},
    {"AtomicTangerine", 0xFFFF9966},
    {"BlazeOrange", 0xFFFF6600},
    {"BlizzardBlue", 0xFF50BFE6},
    {"BrightLavender", 0xFFBF94E4},
    {"BrightTurquoise", 0xFF08E8DE},
    {"BrilliantRose", 0xFFFF55A3},
    {"ElectricBlue", 0xFF7DF9FF},
    {"ElectricLavender", 0xFFF4BBFF},
    {"ElectricMint", 0xFF00FF84},
    {"GlowingRaspberry", 0xFFFF007C},
    {"HotMagenta", 0xFFFF00CC},
    {"LaserLemon", 0xFFFFFF66},
    {"LimeShock", 0xFFCCFF00},
    {"LuminousVividOrange", 0xFFFF9900},
    {"MegaNeonBlue", 0xFF1E90FF},
    {"NeonCarmine", 0xFFFF0038},
    {"NeonGold", 0xFFFFD700},
    {"NeonLime", 0xFFCFFF04},
    {"NeonMint", 0xFF0FFF50},
    {"NeonOrange", 0xFFFF6700},
    {"NeonSalmon", 0xFFFF5F60},
    {"NeonSkyBlue", 0xFF00CCFF},
    {"NeonTangerine", 0xFFFF9900},
    {"NuclearGreen", 0xFF39FF14},
    {"OutrageousOrange", 0xFFFF6E4A},
    {"PlasmaPlum", 0xFF8E4585},
    {"PsychedelicPurple", 0xFFDD00FF},
    {"RadicalRed", 0xFFFF355E},
    {"RazzleDazzleRose", 0xFFFF33CC},
    {"ShockingPink", 0xFFFC0FC0},
    {"SolarOrange", 0xFFFFA700},
    {"UltraViolet", 0xFF6F00FF},
    {"VividRaspberry", 0xFFFF006C},
};

const NamedColor kClassNames[] = {
    {"practice answer", 0xFF50CC3D},
    {"vehicle.vehicle_with_tow.towed_object.trailer.vehicle_bed", 0xFF800080},
    {"vehicle.vehicle_with_tow", 0xFF800080},
    {"vehicle.vehicle_with_tow.towed_object.trailer.boat", 0xFF800080},
    {"vehicle.vehicles_transporter", 0xFF800080},
    {"vehicle.vehicle_with_tow.towed_object", 0xFF800080},
    {"r6-r7", 0xFF800080},
    {"terrain", 0xFFB24E2D},
    {"vegetation", 0xFF35B43D},
    {"vehicle", 0xFF0000FF},
    {"vehicle.large_vehicle", 0xFF0000FF},
    {"vehicle.large_vehicle.emergency.fire_truck", 0xFF0000FF},
    {"vehicle.large_vehicle.emergency.ambulance", 0xFF0000FF},
    {"vehicle.large_vehicle.emergency.police", 0xFF0000FF},
    {"vehicle.large_vehicle.emergency.school_bus", 0xFF0000FF},
    {"vehicle.large_vehicle.vans", 0xFF0000FF},
    {"vehicle.large_vehicle.truck", 0xFF0000FF},
    {"vehicle.large_vehicle.construction_vehicle", 0xFF0000FF},
    {"vehicle.large_vehicle.bus", 0xFF0000FF},
    {"r5-r6", 0xFF0000FF},
    {"movable_object.traffic_cone", 0xFFFF0000},
    {"movable_object", 0xFFFF0000},
    {"movable_object.traffic_sign", 0xFFFF0000},
    {"movable_object.barricade", 0xFFFF0000},
    {"movable_object.dumpster", 0xFFFF0000},
    {"movable_object.trailer", 0xFFFF0000},
    {"object.fence", 0xFFFF0000},
    {"r0-r1", 0xFFFF0000},
    {"road", 0xFF6F5764},
    {"vehicle.motorcycle", 0xFF32CD32},
    {"vehicle.bicycle", 0xFF32CD32},
    {"striped green", 0xFF32CD32},
    {"train.train", 0xFF58FFDB},
    {"train.light_rail", 0xFF6EFFF0},
    {"human.attached_objects", 0xFFFFDB00},
    {"human", 0xFFFFDB00},
    {"animal", 0xFFFFB1CA},
    {"human.pedestrian", 0xFFFFBA2F},
    {"human.wheelchair", 0xFFFFCA86},
    {"human.attached_objects.hand_trucks", 0xFFFF9028},
    {"human.attached_objects.no_ground_contact", 0xFFFFEB1E},
    {"human.attached_objects.ridable", 0xFFFF7353},
    {"human.attached_objects.shopping_carts", 0xFFFFEE6E},
    {"human.attached_objects.strollers", 0xFFFFEF8D},
    {"human.pedestrian.non_standing", 0xFFFFF3A9},
    {"human.pedestrian.rider", 0xFFFFA72A},
    {"human.pedestrian.with_objects", 0xFFFF8A32},
    {"vehicle.medium_vehicle.pick_up", 0xFF008080},
    {"vehicle.medium_vehicle.suv", 0xFF008080},
    {"vehicle.medium_vehicle.emergency.ambulance", 0xFF008080},
    {"vehicle.medium_vehicle.van", 0xFF008080},
    {"vehicle.medium_vehicle.emergency.police", 0xFF008080},
    {"vehicle.medium_vehicle.emergency.fire_truck", 0xFF008080},
    {"vehicle.medium_vehicle", 0xFF008080},
    {"vehicle.medium_vehicle.emergency.school_bus", 0xFF008080},
    {"vehicle.medium_vehicle.construction", 0xFF008080},
    {"r4-r5", 0xFF008080},
    {"vehicle.small_vehicle.construction", 0xFF00FF00},
    {"vehicle.small_vehicle.hatchback", 0xFF00FF00},
    {"vehicle.small_vehicle.emergency.ambulance", 0xFF00FF00},
    {"vehicle.small_vehicle", 0xFF00FF00},
    {"vehicle.small_vehicle.emergency.fire_truck", 0xFF00FF00},
    {"vehicle.small_vehicle.emergency.police", 0xFF00FF00},
    {"vehicle.small_vehicle.sedan", 0xFF00FF00},
    {"other static object", 0xFFFF68ED},
    {"dont_care", 0xFFAF0000},
    {"vehicle.car", 0xFF45A2C9},
    {"vehicle.construction", 0xFF16FF10},
    {"pedestrian", 0xFFFFFC00},
    {"crosswalk_polygon", 0xFFFFFC00},
    {"lane", 0xFFFFFC00},
    {"lane_right2", 0xFFFFFC00},
    {"road_edge_left", 0xFFFFFC00},
    {"left-1", 0xFFFFFC00},
    {"object.barrier", 0xFF03FEEF},
    {"object.building", 0xFFB667C2},
    {"object.sign", 0xFFDC994B},
    {"object.other", 0xFFFF00EA},
    {"vegetation.vegetation", 0xFF2B7320},
    {"vegetation.foliage", 0xFF2B7320},
    {"terrain.sidewalk", 0xFF9C9E9C},
    {"road_polygon", 0xFF9C9E9C},
    {"terrain.pavement", 0xFF6B706A},
    {"sky", 0xFF1200FF},
    {"terrain.roadmarkings", 0xFFFFFFFF},
    {"crosswalk", 0xFFFFFFFF},
    {"walkway", 0xFF39FF14},
    {"land", 0xFF39FF14},
    {"island", 0xFF39FF14},
    {"ego", 0xFF39FF14},
    {"amenity_boundary", 0xFFBF00FF},
    {"lane_left1", 0xFFBF00FF},
    {"right-1", 0xFFBF00FF},
    {"traversal_boundary", 0xFFFFCF00},
    {"flat", 0xFFFFCF00},
    {"car", 0xFFFFCF00},
    {"pedestrian_area_polygon", 0xFF0FF0FC},
    {"water", 0xFF0FF0FC},
    {"water area", 0xFF0FF0FC},
    {"pitched", 0xFF0FF0FC},
    {"left-2", 0xFF0FF0FC},
    {"driveway_polygon", 0xFF04D9FF},
    {"lane_right", 0xFF04D9FF},
    {"off", 0xFF04D9FF},
    {"lying down", 0xFFDFFF11},
    {"crossarm", 0xFFDFFF11},
    {"aircraft", 0xFFDFFF11},
    {"mixed", 0xFFDFFF11},
    {"traffic sign", 0xFFDFFF11},
    {"upright", 0xFFFF08E8},
    {"fuse cutout", 0xFFFF08E8},
    {"person", 0xFFFF08E8},
    {"high-visibility ppe", 0xFFFF000D},
    {"transformer", 0xFFFF000D},
    {"lane_ambig", 0xFFFF000D},
    {"road_edge_right", 0xFFFF000D},
    {"hard hat", 0xFFFC8427},
    {"head", 0xFFFC8427},
    {"capacitor bank", 0xFFFC8427},
    {"fire system", 0xFFFC8427},
    {"lane_ego", 0xFFFC8427},
    {"no hard hat", 0xFFFF5555},
    {"communication lines", 0xFFFF5555},
    {"non-high-visibility ppe", 0xFF55FFFF},
    {"upper body", 0xFF55FFFF},
    {"guy wire", 0xFF55FFFF},
    {"no ppe", 0xFF8F00F1},
    {"street light", 0xFF8F00F1},
    {"tripsaver", 0xFFFC74FD},
    {"floor", 0xFFFC74FD},
    {"plumbing", 0xFF01F9C6},
    {"traffic light", 0xFF01F9C6},
    {"AC (Phase 1)", 0xFFFC0E34},
    {"AC (Phase 3)", 0xFFFC0E34},
    {"roof", 0xFFFE1493},
    {"truck", 0xFFFE1493},
    {"bus", 0xFF00FDFF},
    {"vegetation.tallgrass", 0xFF2ABFB0},
    {"vegetation.trunk/branch", 0xFF909A1B},
    {"terrain.rockydirttrail", 0xFF585248},
    {"terrain.flatdirttrail", 0xFF8C4E03},
    {"terrain.gravel", 0xFF684C1B},
    {"vegetation.shortgrass", 0xFF15D07F},
    {"road_edge", 0xFFE60000},
    {"lane_left", 0xFFFF003F},
    {"lane_left2", 0xFF66FF00},
    {"lane_right1", 0xFFBE03FD},
    {"lane_bus_color", 0xFFBF94E4},
    {"vru", 0xFFBF94E4},
    {"lane_bus_striped", 0xFF6600FF},
    {"waypoint", 0xFF6600FF},
    {"shared", 0xFF1E90FF},
    {"Implicit", 0xFF1E90FF},
    {"curb_cut", 0xFF1E90FF},
    {"non green", 0xFFFF4500},
    {"double", 0xFFFF4500},
    {"double-dash", 0xFFFF4500},
    {"green", 0xFF008000},
    {"single", 0xFF008000},
    {"single-dash", 0xFF008000},
    {"r3-r4", 0xFF008000},
    {"other", 0xFFFF00F4},
    {"barrier", 0xFFCC0000},
    {"r1-r2", 0xFFFFA500},
    {"r2-r3", 0xFFFFFF00},
    {"r7-r8", 0xFFFFE5B4},
    {"r8-r9", 0xFFFFC0CB},
    {"r9-r10", 0xFFC8A2C8},
    {"right-2", 0xFFFF073A},
    {"dont-care", 0xFFFF6600},
    {"on", 0xFFFF6700},
    {"unknown", 0xFFBC13FE},
    {"true", 0xFFCCFF02},
    {"false", 0xFF6B7280},
    {"drivable_region", 0xFFAA5AC8},
    {"obstacle", 0xFFFFDC3C},
    {"accessibility_vehicle", 0xFFFE01B1},
    {"motorbike", 0xFFFF006C},
    {"other_robot", 0xFFFF0490},
    {"sidewalk_boundary", 0xFFFF64C8},
    {"traffic_light", 0xFFCCFF00},
};

const NamedColor kQuorvelLabels[] = {
    {"solid", 0xFF009696},
    {"single solid", 0xFF009696},
    {"dashed", 0xFF0080FF},
    {"dash", 0xFF0080FF},
    {"single dashed", 0xFF0080FF},
    {"single dash", 0xFF0080FF},
    {"double", 0xFFFFC800},
    {"double solid", 0xFFFFC800},
    {"double dashed", 0xFFFFC800},
    {"double dash", 0xFFFFC800},
    {"double left dashed right solid", 0xFFFFC800},
    {"double left solid right dashed", 0xFFFFC800},
    {"double (l dash r solid)", 0xFFFFC800},
    {"double (l solid r dash)", 0xFFFFC800},
    {"left dash/right solid", 0xFFFFC800},
    {"left solid/right dash", 0xFFFFC800},
    {"physical barrier", 0xFF3232C8},
    {"barrier", 0xFF3232C8},
    {"implicit", 0xFF00FFFF},
    {"hidden", 0xFF00FFFF},
    {"zigzag", 0xFF800080},
    {"zig zag", 0xFF800080},
    {"white", 0xFFFAFAFA},
    {"yellow", 0xFFFFD700},
    {"red", 0xFFFF3B30},
    {"other", 0xFF3B3B3B},
    {"other color", 0xFF3B3B3B},
    {"no color", 0xFF3B3B3B},
    {"not painted", 0xFF3B3B3B},
    {"not painted/no color", 0xFF3B3B3B},
    {"not painted no color", 0xFF3B3B3B},
    {"not edge", 0xFF3B3B3B},
    {"not edge of road", 0xFF3B3B3B},
    {"not edge of the road", 0xFF3B3B3B},
    {"false", 0xFF3B3B3B},
    {"neither", 0xFF3B3B3B},
    {"left edge", 0xFF18EAED},
    {"left road edge", 0xFF18EAED},
    {"right edge", 0xFF32FA64},
    {"right road edge", 0xFF32FA64},
};

QHash<QString, QRgb> buildLookup(std::span<const NamedColor> rows) {
  QHash<QString, QRgb> map;
  map.reserve(static_cast<qsizetype>(rows.size()));
  for (const auto& row : rows) {
    const QString key = QString::fromUtf8(row.name).toLower();
    if (!map.contains(key)) map.insert(key, row.color);  // the first row of a name wins
  }
  return map;
}

const QHash<QString, QRgb>& classNames() {
  static const QHash<QString, QRgb> map = buildLookup(kClassNames);
  return map;
}

const QHash<QString, QRgb>& quorvelLabels() {
  static const QHash<QString, QRgb> map = buildLookup(kQuorvelLabels);
  return map;
}

// First four MD5 bytes of the UTF-8 text, big-endian, modulo `count`.
std::size_t digestIndex(const QString& text, std::size_t count) {
  const QByteArray digest =
      QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
  const auto* d = reinterpret_cast<const unsigned char*>(digest.constData());
  const quint32 v = (quint32(d[0]) << 24) | (quint32(d[1]) << 16) | (quint32(d[2]) << 8) | d[3];
  return v % count;
}

}  // namespace

std::span<const NeonColorEntry> UIKitColorsForObjects::neonColors() { return kNeon; }

std::span<const NeonColorEntry> UIKitColorsForObjects::nonColorNameHashPalette() {
  static const std::vector<NeonColorEntry> palette = [] {
    std::vector<NeonColorEntry> out;
    for (const auto& e : kNeon) {
      if (!looksLikeReservedColorName(e.color)) out.push_back(e);
    }
    return out;
  }();
  return palette;
}

bool UIKitColorsForObjects::looksLikeReservedColorName(QRgb color) {
  const double r = qRed(color) / 255.0, g = qGreen(color) / 255.0, b = qBlue(color) / 255.0;
  const double maxC = std::max({r, g, b}), minC = std::min({r, g, b});
  const double delta = maxC - minC;
  double hue = 0;
  if (delta != 0) {
    if (maxC == r) {
      hue = 60 * std::fmod((g - b) / delta, 6);
    } else if (maxC == g) {
      hue = 60 * ((b - r) / delta + 2);
    } else {
      hue = 60 * ((r - g) / delta + 4);
    }
  }
  if (std::isnan(hue)) hue = 0;
  if (hue < 0) hue += 360;
  const double saturation = maxC == 0 ? 0 : delta / maxC;
  return saturation < 0.25 || hue <= 70 || hue >= 340;
}

QString UIKitColorsForObjects::normalizeColorKey(const QString& text) {
  // One pass instead of a regular expression: this runs for every value of a frame.
  const QString lower = text.toLower();
  QString key;
  key.reserve(lower.size());
  bool pendingSpace = false;
  for (QChar ch : lower) {
    if (ch == u'_' || ch == u'-' || ch.isSpace()) {
      pendingSpace = !key.isEmpty();
      continue;
    }
    if (pendingSpace) key.append(u' ');
    pendingSpace = false;
    key.append(ch);
  }
  return key;
}

QRgb UIKitColorsForObjects::fromName(const std::optional<QString>& name) {
  if (!name) return getRandomColorUsingHash(std::nullopt);
  const QString lower = name->toLower();
  const auto& map = classNames();
  auto it = map.constFind(lower);
  if (it != map.constEnd()) return it.value();
  return getRandomColorUsingHash(lower);
}

QRgb UIKitColorsForObjects::getRandomColorUsingHash(const std::optional<QString>& value) {
  const QString text = value ? value->toLower() : QString();
  if (text.isEmpty()) return fallbackColor;
  return kNeon[digestIndex(text, std::size(kNeon))].color;
}

QRgb UIKitColorsForObjects::colorForClassificationValue(const QString& name, const QString& value) {
  const QString key = normalizeColorKey(value);
  if (key == QLatin1String("white")) return 0xFFFFFFFF;
  if (key == QLatin1String("yellow")) return 0xFFFCFB51;
  if (key == QLatin1String("red")) return 0xFFD93636;
  const auto palette = nonColorNameHashPalette();
  const QString text = name.toLower() + QStringLiteral("::") + value.toLower();
  return palette[digestIndex(text, palette.size())].color;
}

std::optional<QRgb> UIKitColorsForObjects::colorForQuorvelLabel(const std::optional<QString>& label) {
  if (!label || label->isEmpty()) return std::nullopt;
  const QString key = normalizeColorKey(*label);
  if (key.isEmpty()) return 0xFF3B3B3B;  // only separators: the "no color" colour
  const auto& map = quorvelLabels();
  auto it = map.constFind(key);
  if (it == map.constEnd()) return std::nullopt;
  return it.value();
}

}  // namespace ostrel_ui_kit
