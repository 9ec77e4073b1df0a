// DriveObject over nlohmann_json.
#include "platform/headless/DriveObject.h"

#include <nlohmann/json.hpp>

#include "platform/headless/DriveObjectImpl.h"

namespace platform {

// Builds a JSON object behind a pointer, so users of the class need no JSON header. The setters
// end in Put, which writes one key and returns the object for chaining, and Dump turns the result
// into text. Copies are deep: two objects never share their JSON.
DriveObject::DriveObject() : impl_(std::make_unique<Impl>()) {}
// Defaulted here because unique_ptr can only delete Impl where its full definition is visible.
DriveObject::~DriveObject() = default;
DriveObject::DriveObject(DriveObject&&) noexcept = default;
DriveObject& DriveObject::operator=(DriveObject&&) noexcept = default;
DriveObject::DriveObject(const DriveObject& o) : impl_(std::make_unique<Impl>(*o.impl_)) {}
DriveObject& DriveObject::operator=(const DriveObject& o) {
    if (this != &o) *impl_ = *o.impl_;
    return *this;
}

namespace {
template <class T>
DriveObject& Put(DriveObject& self, std::string_view key, T&& value) {
    self.GetImpl().json[std::string(key)] = std::forward<T>(value);
    return self;
}
}  // namespace

DriveObject& DriveObject::Set(std::string_view k, bool v) { return Put(*this, k, v); }
DriveObject& DriveObject::Set(std::string_view k, int v) { return Put(*this, k, v); }
DriveObject& DriveObject::Set(std::string_view k, std::int64_t v) { return Put(*this, k, v); }
DriveObject& DriveObject::Set(std::string_view k, double v) { return Put(*this, k, v); }
DriveObject& DriveObject::Set(std::string_view k, std::string_view v) {
    return Put(*this, k, std::string(v));
}
// Without this overload a string literal would pick the bool one, since pointer to bool is a
// built-in conversion and beats the one to string_view; the key would hold true. The pointer must
// not be null.
DriveObject& DriveObject::Set(std::string_view k, const char* v) {
    return Put(*this, k, std::string(v));
}
DriveObject& DriveObject::Set(std::string_view k, const DriveObject& v) {
    return Put(*this, k, v.impl_->json);
}
DriveObject& DriveObject::Set(std::string_view k, const std::vector<DriveObject>& values) {
    // Starting from an explicit array makes an empty vector come out as [] and not as null.
    nlohmann::json arr = nlohmann::json::array();
    for (const auto& v : values) arr.push_back(v.impl_->json);
    return Put(*this, k, std::move(arr));
}
DriveObject& DriveObject::Set(std::string_view k, const std::vector<double>& values) {
    return Put(*this, k, nlohmann::json(values));
}
DriveObject& DriveObject::SetNull(std::string_view k) { return Put(*this, k, nullptr); }

std::string DriveObject::Dump() const {
    // Replacement keeps a stray byte in a name from throwing out of the layer.
    return impl_->json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
