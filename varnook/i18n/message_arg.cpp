#include "varnook/i18n/message_arg.h"

#include "platform/number_text.h"

namespace varnook::i18n {

QString MessageArg::textForm() const {
  struct Visitor {
    QString operator()(const NullValue&) const { return QStringLiteral("null"); }
    QString operator()(bool v) const { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    QString operator()(std::int64_t v) const { return QString::number(v); }
    QString operator()(double v) const { return QString::fromStdString(platform::doubleToText(v)); }
    QString operator()(const QString& v) const { return v; }
    QString operator()(const EnumValue& v) const { return v.typeName + QLatin1Char('.') + v.memberName; }
  };
  return std::visit(Visitor{}, value_);
}

}  // namespace varnook::i18n
