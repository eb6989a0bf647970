#include "platform/preferences/async_preference_store.h"

namespace platform {

AsyncPreferenceStore::AsyncPreferenceStore(std::shared_ptr<SyncPreferenceStore> backend)
    : backend_(std::move(backend)) {}

QCoro::Task<std::optional<PreferenceValue>> AsyncPreferenceStore::get(std::string key) const {
  co_return backend_->get(key);
}
QCoro::Task<std::optional<bool>> AsyncPreferenceStore::getBool(std::string key) const {
  co_return backend_->getBool(key);
}
QCoro::Task<std::optional<std::int64_t>> AsyncPreferenceStore::getInt(std::string key) const {
  co_return backend_->getInt(key);
}
QCoro::Task<std::optional<double>> AsyncPreferenceStore::getDouble(std::string key) const {
  co_return backend_->getDouble(key);
}
QCoro::Task<std::optional<std::string>> AsyncPreferenceStore::getString(std::string key) const {
  co_return backend_->getString(key);
}
QCoro::Task<std::optional<std::vector<std::string>>> AsyncPreferenceStore::getStringList(
    std::string key) const {
  co_return backend_->getStringList(key);
}
QCoro::Task<bool> AsyncPreferenceStore::containsKey(std::string key) const {
  co_return backend_->containsKey(key);
}
QCoro::Task<std::vector<std::string>> AsyncPreferenceStore::keys() const { co_return backend_->keys(); }

QCoro::Task<bool> AsyncPreferenceStore::set(std::string key, PreferenceValue value) {
  co_return backend_->set(key, std::move(value));
}
QCoro::Task<bool> AsyncPreferenceStore::setBool(std::string key, bool value) {
  co_return backend_->setBool(key, value);
}
QCoro::Task<bool> AsyncPreferenceStore::setInt(std::string key, std::int64_t value) {
  co_return backend_->setInt(key, value);
}
QCoro::Task<bool> AsyncPreferenceStore::setDouble(std::string key, double value) {
  co_return backend_->setDouble(key, value);
}
QCoro::Task<bool> AsyncPreferenceStore::setString(std::string key, std::string value) {
  co_return backend_->setString(key, std::move(value));
}
QCoro::Task<bool> AsyncPreferenceStore::setStringList(std::string key, std::vector<std::string> value) {
  co_return backend_->setStringList(key, std::move(value));
}
QCoro::Task<bool> AsyncPreferenceStore::remove(std::string key) { co_return backend_->remove(key); }
QCoro::Task<bool> AsyncPreferenceStore::clear() { co_return backend_->clear(); }

}  // namespace platform
