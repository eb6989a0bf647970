#pragma once
// Cuts a stream of bytes into top-level JSON objects by brace depth, outside strings, as the
// bytes arrive. Text between objects (array brackets, commas, blanks) is dropped; between feeds
// only the unfinished object is kept.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel_api {

class JsonObjectSplitter {
 public:
  static constexpr std::size_t kDefaultMaxObjectBytes = 32u << 20;

  explicit JsonObjectSplitter(std::size_t maxObjectBytes = kDefaultMaxObjectBytes)
      : maxObjectBytes_(maxObjectBytes) {}

  // Hands each complete object to onObject (a view valid during the call). Answers false when
  // an object grows beyond the cap; the splitter is then unusable.
  template <class F>
  bool feed(std::string_view chunk, F&& onObject) {
    const std::size_t from = buffer_.size();
    buffer_.append(chunk);
    const char* data = buffer_.data();
    const std::size_t size = buffer_.size();
    for (std::size_t i = from; i < size; ++i) {
      const char c = data[i];
      if (inString_) {
        if (escape_) {
          escape_ = false;
        } else if (c == '\\') {
          escape_ = true;
        } else if (c == '"') {
          inString_ = false;
        }
        continue;
      }
      if (c == '"') {
        inString_ = true;
      } else if (c == '{') {
        if (depth_ == 0) start_ = i;
        ++depth_;
      } else if (c == '}') {
        if (depth_ == 0) continue;
        if (--depth_ == 0 && start_ != kNone) {
          if (i - start_ + 1 > maxObjectBytes_) return false;
          onObject(std::string_view(data + start_, i - start_ + 1));
          start_ = kNone;
        }
      }
    }
    if (start_ != kNone) {
      if (start_ > 0) buffer_.erase(0, start_);
      start_ = 0;
      if (buffer_.size() > maxObjectBytes_) return false;
    } else if (depth_ == 0) {
      buffer_.clear();
    }
    return true;
  }

  // The bytes ended inside an object or a string.
  bool truncated() const { return depth_ != 0 || inString_; }
  std::size_t bufferedBytes() const { return buffer_.size(); }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t maxObjectBytes_;
  std::string buffer_;
  bool inString_ = false;
  bool escape_ = false;
  std::uint64_t depth_ = 0;
  std::size_t start_ = kNone;
};

// Strict UTF-8 check across chunk borders: overlong forms, surrogates and values above
// U+10FFFF are malformed.
class Utf8Validator {
 public:
  bool feed(std::string_view bytes);
  // No sequence is left unfinished.
  bool complete() const { return needed_ == 0; }

 private:
  int needed_ = 0;
  unsigned char lower_ = 0x80;
  unsigned char upper_ = 0xBF;
};

}  // namespace ostrel_api
