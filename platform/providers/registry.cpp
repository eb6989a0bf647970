#include "platform/providers/registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ostrel_telemetry/telemetry.h"

namespace platform {

ProviderNotFoundError::ProviderNotFoundError(std::string typeName)
    : ProviderError("no provider of " + typeName + " in this scope or its parents"),
      typeName_(std::move(typeName)) {}

Registry::~Registry() { dispose(); }

std::string Registry::demangle(const char* name) {
  int status = 0;
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = (status == 0 && readable) ? readable : name;
  std::free(readable);
  return result;
}

void Registry::add(std::type_index type, std::string typeName, Entry entry, bool created) {
  if (entries_.count(type)) {
    throw ProviderError(typeName + " is already provided in this scope");
  }
  entry.typeName = std::move(typeName);
  if (created) entry.createdSeq = ++nextSeq_;
  entries_.emplace(type, std::move(entry));
}

std::shared_ptr<void> Registry::find(std::type_index type) {
  auto it = entries_.find(type);
  if (it == entries_.end()) return parent_ ? parent_->find(type) : nullptr;
  if (it->second.instance) return it->second.instance;
  if (it->second.creating) {
    throw ProviderError("cyclic lazy provider of " + it->second.typeName);
  }
  it->second.creating = true;
  // A copy: the factory may add entries or dispose this scope while it runs.
  auto factory = it->second.factory;
  std::shared_ptr<void> made;
  try {
    made = factory(*this);
  } catch (...) {
    // The factory may have added entries, so look the entry up again.
    if (auto again = entries_.find(type); again != entries_.end()) again->second.creating = false;
    throw;
  }
  auto again = entries_.find(type);
  if (again == entries_.end()) return made;  // disposed while creating
  again->second.creating = false;
  if (!made) throw ProviderError("lazy provider of " + again->second.typeName + " returned no instance");
  again->second.instance = made;
  // Counted after the factory returns, so what it read is torn down after it.
  again->second.createdSeq = ++nextSeq_;
  return made;
}

bool Registry::containsType(std::type_index type) const {
  if (entries_.count(type)) return true;
  return parent_ && parent_->containsType(type);
}

void Registry::dispose() {
  std::vector<Entry> created;
  for (auto& [type, entry] : entries_) {
    if (entry.instance) created.push_back(std::move(entry));
  }
  entries_.clear();
  std::sort(created.begin(), created.end(),
            [](const Entry& a, const Entry& b) { return a.createdSeq > b.createdSeq; });
  for (auto& entry : created) {
    if (entry.dispose) {
      try {
        entry.dispose(entry.instance.get());
      } catch (...) {
        ostrel_telemetry::debugPrintAndCaptureException(std::current_exception());
      }
    }
    entry.instance.reset();
  }
}

}  // namespace platform
