#include "varnook/common/uri_text.h"

namespace varnook::common {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUnreserved(char c) {
  return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelim(char c) {
  switch (c) {
    case '!': case '$': case '&': case '\'': case '(': case ')':
    case '*': case '+': case ',': case ';': case '=':
      return true;
    default:
      return false;
  }
}

void appendEscape(std::string& out, unsigned char c) {
  out.push_back('%');
  out.push_back(kHex[c >> 4]);
  out.push_back(kHex[c & 0xF]);
}

bool validHost(std::string_view host) {
  if (!host.empty() && host.front() == '[') {
    if (host.size() < 3 || host.back() != ']') return false;
    for (char c : host.substr(1, host.size() - 2)) {
      if (hexValue(c) < 0 && c != ':' && c != '.') return false;
    }
    return true;
  }
  for (std::size_t i = 0; i < host.size(); ++i) {
    const char c = host[i];
    if (isUnreserved(c) || isSubDelim(c)) continue;
    if (c == '%' && i + 2 < host.size() && hexValue(host[i + 1]) >= 0 &&
        hexValue(host[i + 2]) >= 0) {
      i += 2;
      continue;
    }
    if (static_cast<unsigned char>(c) >= 0x80) continue;  // international names
    return false;
  }
  return true;
}

bool validAuthority(std::string_view authority) {
  const std::size_t at = authority.rfind('@');
  std::string_view hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
  std::string_view host = hostPort;
  std::string_view port;
  const std::size_t closing = hostPort.rfind(']');
  const std::size_t colon = hostPort.rfind(':');
  if (colon != std::string_view::npos && (closing == std::string_view::npos || colon > closing)) {
    host = hostPort.substr(0, colon);
    port = hostPort.substr(colon + 1);
  }
  for (char c : port) {
    if (!isDigit(c)) return false;
  }
  return validHost(host);
}

}  // namespace

std::optional<UriReference> parseUriReference(std::string_view text) {
  UriReference result;
  if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) {
    result.fragment = std::string(text.substr(hash + 1));
    text = text.substr(0, hash);
  }
  if (const std::size_t question = text.find('?'); question != std::string_view::npos) {
    result.query = std::string(text.substr(question + 1));
    text = text.substr(0, question);
  }
  // A scheme is letters first, then letters, digits, "+", "-" or ".", up to a ":" that comes
  // before any "/".
  if (!text.empty() && isAlpha(text.front())) {
    for (std::size_t i = 1; i < text.size(); ++i) {
      const char c = text[i];
      if (c == ':') {
        result.scheme = std::string(text.substr(0, i));
        text = text.substr(i + 1);
        break;
      }
      if (!(isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.')) break;
    }
  }
  if (text.size() >= 2 && text[0] == '/' && text[1] == '/') {
    text = text.substr(2);
    const std::size_t slash = text.find('/');
    std::string_view authority = text.substr(0, slash);
    if (!validAuthority(authority)) return std::nullopt;
    result.authority = std::string(authority);
    text = slash == std::string_view::npos ? std::string_view{} : text.substr(slash);
  }
  result.path = std::string(text);
  return result;
}

std::string percentDecode(std::string_view text, bool plusAsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%' && i + 2 < text.size()) {
      const int high = hexValue(text[i + 1]);
      const int low = hexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(plusAsSpace && c == '+' ? ' ' : c);
  }
  return out;
}

std::vector<std::string> pathSegments(std::string_view path) {
  std::vector<std::string> segments;
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return segments;
  while (true) {
    const std::size_t slash = path.find('/');
    segments.push_back(percentDecode(path.substr(0, slash)));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return segments;
}

QueryParameters splitQuery(std::string_view query) {
  QueryParameters result;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (pair.empty()) continue;
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) {
      result.add(percentDecode(pair, true), std::string());
    } else {
      result.add(percentDecode(pair.substr(0, equals), true),
                 percentDecode(pair.substr(equals + 1), true));
    }
  }
  return result;
}

void appendQueryComponent(std::string& out, std::string_view text) {
  for (char c : text) {
    if (isUnreserved(c)) {
      out.push_back(c);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      appendEscape(out, static_cast<unsigned char>(c));
    }
  }
}

void appendPathSegment(std::string& out, std::string_view text) {
  for (char c : text) {
    if (isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@') {
      out.push_back(c);
    } else {
      appendEscape(out, static_cast<unsigned char>(c));
    }
  }
}

std::string encodePathSegment(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendPathSegment(out, text);
  return out;
}

void appendQuery(std::string& out, const QueryParameters& parameters) {
  bool first = true;
  for (const auto& [key, values] : parameters.entries()) {
    for (const auto& value : values) {
      out.push_back(first ? '?' : '&');
      first = false;
      appendQueryComponent(out, key);
      out.push_back('=');
      appendQueryComponent(out, value);
    }
  }
}

}  // namespace varnook::common
