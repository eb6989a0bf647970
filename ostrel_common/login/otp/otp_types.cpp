#include "ostrel_common/login/otp/otp_types.h"

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <array>
#include <cctype>

namespace ostrel_common::login {

namespace {

std::string sendText(OtpFailureKind kind, const std::optional<int>& status, const std::optional<std::string>& body,
                     const std::optional<std::string>& detail) {
  std::string text = "OtpSendException(";
  text += otpFailureKindName(kind);
  text += ", status: " + (status ? std::to_string(*status) : std::string("-"));
  text += ", body: " + (body ? *body : detail ? *detail : std::string("-"));
  return text + ")";
}

constexpr std::size_t kMaxKeptBody = 512;

}  // namespace

const char* otpFailureKindName(OtpFailureKind kind) {
  switch (kind) {
    case OtpFailureKind::rateLimited: return "rateLimited";
    case OtpFailureKind::invalidRecipient: return "invalidRecipient";
    case OtpFailureKind::timeout: return "timeout";
    case OtpFailureKind::network: return "network";
    case OtpFailureKind::server: return "server";
    case OtpFailureKind::unknown: return "unknown";
  }
  return "unknown";
}

OtpSendException::OtpSendException(OtpFailureKind kind, std::optional<int> status, std::optional<std::string> body,
                                   std::optional<std::string> detail)
    : std::runtime_error(sendText(kind, status, body, detail)),
      kind(kind),
      status(status),
      body(std::move(body)),
      detail(std::move(detail)) {}

OtpValidateException::OtpValidateException(int statusCode, std::string message)
    : std::runtime_error("OtpValidateException(" + std::to_string(statusCode) + ", " + message + ")"),
      statusCode(statusCode),
      message(std::move(message)) {}

OtpSendException classifyOtpSendFailure(std::string_view body, int status) {
  // Cut by characters, not bytes, so a multi-byte character is never split.
  QString scrubbed = QString::fromStdString(scrubRecipients(body));
  if (scrubbed.size() > static_cast<qsizetype>(kMaxKeptBody)) {
    scrubbed = scrubbed.left(kMaxKeptBody) + QChar(0x2026);
  }
  const std::string kept = scrubbed.toStdString();
  OtpFailureKind kind = OtpFailureKind::unknown;
  if (status == 429) {
    kind = OtpFailureKind::rateLimited;
  } else if (status == 400 || status == 401 || status == 403) {
    const std::string lower = scrubbed.toLower().toStdString();
    static constexpr std::array<std::string_view, 6> kRecipientMarkers = {
        "bad.phone_number", "bad.email",   "invalid phone number",
        "invalid_phone_number", "unroutable", "format phone-number"};
    const bool recipient = std::any_of(kRecipientMarkers.begin(), kRecipientMarkers.end(),
                                       [&](std::string_view m) { return lower.find(m) != std::string::npos; });
    kind = recipient ? OtpFailureKind::invalidRecipient : OtpFailureKind::unknown;
  } else if (status >= 500) {
    kind = OtpFailureKind::server;
  }
  return OtpSendException(kind, status, kept, std::nullopt);
}

std::string scrubRecipients(std::string_view text) {
  static const QRegularExpression emailLike(QStringLiteral(R"([\w.+-]+@[\w-]+\.[\w.-]+)"));
  static const QRegularExpression phoneLike(QStringLiteral(R"(\+?\d(?:[\s\-().]*\d){6,})"));
  static const QRegularExpression isoDateLike(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
  static const QRegularExpression ipLike(QStringLiteral(R"(^\d{1,3}(?:\.\d{1,3}){3}$)"));
  QString value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  value.replace(emailLike, QStringLiteral("[email]"));
  QString out;
  qsizetype last = 0;
  auto it = phoneLike.globalMatch(value);
  while (it.hasNext()) {
    const auto match = it.next();
    const QString found = match.captured(0);
    out += value.mid(last, match.capturedStart() - last);
    const bool keep = isoDateLike.match(found).hasMatch() || ipLike.match(found).hasMatch();
    out += keep ? found : QStringLiteral("[phone]");
    last = match.capturedEnd();
  }
  out += value.mid(last);
  return out.toStdString();
}

std::string recipientHint(std::string_view recipient) {
  std::string digits;
  for (const char c : recipient) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  std::string hint = "len=" + std::to_string(digits.size());
  if (digits.size() >= 4) hint += ",last2=" + digits.substr(digits.size() - 2);
  return hint;
}

}  // namespace ostrel_common::login
