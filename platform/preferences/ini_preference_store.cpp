#include "platform/preferences/ini_preference_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/number_text.h"

namespace platform {

namespace {

// QSettings reads '/' and '\' in keys as group separators; escape them (and the escape
// character) so any key round-trips unchanged.
QString encodeKey(std::string_view key) {
  QString text = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
  text.replace(QLatin1Char('%'), QLatin1String("%25"));
  text.replace(QLatin1Char('/'), QLatin1String("%2F"));
  text.replace(QLatin1Char('\\'), QLatin1String("%5C"));
  return text;
}

std::string decodeKey(QString text) {
  text.replace(QLatin1String("%2F"), QLatin1String("/"));
  text.replace(QLatin1String("%5C"), QLatin1String("\\"));
  text.replace(QLatin1String("%25"), QLatin1String("%"));
  return text.toStdString();
}

QString encodeValue(const PreferenceValue& value) {
  struct Encoder {
    QString operator()(bool v) const { return v ? QStringLiteral("b:true") : QStringLiteral("b:false"); }
    QString operator()(std::int64_t v) const { return QStringLiteral("i:") + QString::number(v); }
    QString operator()(double v) const { return QStringLiteral("d:") + QString::fromStdString(doubleToText(v)); }
    QString operator()(const std::string& v) const { return QStringLiteral("s:") + QString::fromStdString(v); }
    QString operator()(const std::vector<std::string>& v) const {
      return QStringLiteral("l:") + QString::fromStdString(nlohmann::json(v).dump());
    }
  };
  return std::visit(Encoder{}, value);
}

[[noreturn]] void unreadable(std::string_view key) {
  throw PreferenceError("preference \"" + std::string(key) + "\" holds an unreadable value");
}

PreferenceValue decodeValue(std::string_view key, const QVariant& stored) {
  // A value written by hand as a comma list comes back as a QStringList: not ours.
  if (stored.typeId() != QMetaType::QString) unreadable(key);
  const std::string text = stored.toString().toStdString();
  if (text.size() < 2 || text[1] != ':') unreadable(key);
  const std::string_view body = std::string_view(text).substr(2);
  switch (text[0]) {
    case 'b':
      if (body == "true") return true;
      if (body == "false") return false;
      break;
    case 'i': {
      std::int64_t v = 0;
      auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
      if (ec == std::errc() && end == body.data() + body.size() && !body.empty()) return v;
      break;
    }
    case 'd': {
      double v = 0;
      std::string_view digits = body;
      bool negative = false;
      if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
      }
      // from_chars is locale-independent and reads "Infinity" and "NaN" case-insensitively.
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
      if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty()) {
        return negative ? -v : v;
      }
      break;
    }
    case 's':
      return std::string(body);
    case 'l': {
      auto parsed = nlohmann::json::parse(body, nullptr, false);
      if (parsed.is_array()) {
        std::vector<std::string> items;
        items.reserve(parsed.size());
        for (const auto& item : parsed) {
          if (!item.is_string()) unreadable(key);
          items.push_back(item.get<std::string>());
        }
        return items;
      }
      break;
    }
    default:
      break;
  }
  unreadable(key);
}

// One QSettings per operation: each starts with a clean status, so every write reports its own
// outcome, and each sees what other instances wrote to the file.
bool syncOk(QSettings& settings) {
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace

IniPreferenceStore::IniPreferenceStore(QString filePath) : filePath_(std::move(filePath)) {}

QString IniPreferenceStore::defaultFilePath() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  QDir().mkpath(dir);
  return QDir(dir).filePath(QStringLiteral("preferences.ini"));
}

bool IniPreferenceStore::reload() {
  QSettings settings(filePath_, QSettings::IniFormat);
  return syncOk(settings);
}

std::optional<PreferenceValue> IniPreferenceStore::get(std::string_view key) const {
  if (key.empty()) return std::nullopt;
  QSettings settings(filePath_, QSettings::IniFormat);
  const QVariant stored = settings.value(encodeKey(key));
  if (!stored.isValid()) return std::nullopt;
  return decodeValue(key, stored);
}

bool IniPreferenceStore::set(std::string_view key, PreferenceValue value) {
  if (key.empty()) return false;
  QSettings settings(filePath_, QSettings::IniFormat);
  settings.setValue(encodeKey(key), encodeValue(value));
  return syncOk(settings);
}

bool IniPreferenceStore::remove(std::string_view key) {
  if (key.empty()) return true;
  QSettings settings(filePath_, QSettings::IniFormat);
  settings.remove(encodeKey(key));
  return syncOk(settings);
}

bool IniPreferenceStore::clear() {
  QSettings settings(filePath_, QSettings::IniFormat);
  settings.clear();
  return syncOk(settings);
}

std::vector<std::string> IniPreferenceStore::keys() const {
  QSettings settings(filePath_, QSettings::IniFormat);
  std::vector<std::string> result;
  for (const QString& key : settings.allKeys()) result.push_back(decodeKey(key));
  return result;
}

}  // namespace platform
